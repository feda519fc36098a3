#pragma once
// The command handlers. Each reads its fields from the args text only, does its work and writes exactly one
// response line with request_id before it returns.

#include <cstdint>
#include <string_view>

using command_handler = void (*)(std::int32_t request_id, std::string_view args);

void handle_register_hotkey(std::int32_t request_id, std::string_view args);
void handle_unregister_hotkey(std::int32_t request_id, std::string_view args);
void handle_send_key(std::int32_t request_id, std::string_view args);
void handle_set_window_clickthrough(std::int32_t request_id, std::string_view args);
void handle_get_mouse_pos(std::int32_t request_id, std::string_view args);
void handle_restore_foreground(std::int32_t request_id, std::string_view args);
void handle_foreground_window(std::int32_t request_id, std::string_view args);
