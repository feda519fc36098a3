#include "commands.h"
#include "output_lines.h"

void handle_restore_foreground(std::int32_t request_id, std::string_view) {
  send_response(request_id, false, "", "unknown command: restore_foreground");
}

void handle_foreground_window(std::int32_t request_id, std::string_view) {
  send_response(request_id, false, "", "unknown command: foreground_window");
}
