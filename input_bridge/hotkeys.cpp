#include "commands.h"
#include "output_lines.h"

#include <string>

void handle_register_hotkey(std::int32_t request_id, std::string_view) {
  send_response(request_id, false, "", "unknown command: register_hotkey");
}

void handle_unregister_hotkey(std::int32_t request_id, std::string_view) {
  send_response(request_id, false, "", "unknown command: unregister_hotkey");
}
