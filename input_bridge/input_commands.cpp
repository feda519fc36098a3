#include "commands.h"
#include "output_lines.h"

void handle_send_key(std::int32_t request_id, std::string_view) {
  send_response(request_id, false, "", "unknown command: send_key");
}

void handle_set_window_clickthrough(std::int32_t request_id, std::string_view) {
  send_response(request_id, false, "", "unknown command: set_window_clickthrough");
}

void handle_get_mouse_pos(std::int32_t request_id, std::string_view) {
  send_response(request_id, false, "", "unknown command: get_mouse_pos");
}
