// The commands that act on the desktop directly: one injected key transition, a window's click-through styles and
// the cursor position.

#include "input_commands.h"

#include "commands.h"
#include "output_lines.h"
#include "request_fields.h"

#include <string>

decltype(&SendInput) send_input = SendInput;

namespace {

constexpr std::string_view missing_key_fields_error = "missing 'vk' or 'down'";
constexpr std::string_view send_input_failed_error = "SendInput failed: ";
constexpr std::string_view missing_clickthrough_fields_error = "missing 'hwnd' or 'enabled'";

constexpr LONG_PTR CLICKTHROUGH_EX_STYLE_BITS = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST;

// The boolean is looked up only once the integer was read.
bool read_int_then_bool(std::string_view args, std::string_view int_name, std::int64_t& int_value,
                        std::string_view bool_name, bool& bool_value) {
  return read_int_value(args, find_value_start(args, int_name), int_value) &&
         read_bool_value(args, find_value_start(args, bool_name), bool_value);
}

}  // namespace

void handle_send_key(std::int32_t request_id, std::string_view args) {
  std::int64_t vk = 0;
  bool down = false;
  if (!read_int_then_bool(args, "vk", vk, "down", down)) {
    send_response(request_id, false, "", missing_key_fields_error);
    return;
  }

  // dwExtraInfo stays 0: an injected key must look like a typed one, to the hotkey hook as to everyone else.
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(static_cast<std::uint64_t>(vk) & 0xFFFF);
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  if (send_input(1, &input, sizeof input) == 0) {
    const DWORD code = GetLastError();
    send_response(request_id, false, "", std::string(send_input_failed_error) + std::to_string(code));
    return;
  }
  send_response(request_id, true, EMPTY_OBJECT_TEXT, "");
}

void handle_set_window_clickthrough(std::int32_t request_id, std::string_view args) {
  std::int64_t handle_value = 0;
  bool enabled = false;
  if (!read_int_then_bool(args, "hwnd", handle_value, "enabled", enabled)) {
    send_response(request_id, false, "", missing_clickthrough_fields_error);
    return;
  }

  // No IsWindow test: the answer says only that the request was well formed. A handle that names no window makes
  // both calls fail quietly.
  const HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle_value));
  const LONG_PTR old_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  // Disabling only lets the mouse stop at the window again; the other three styles stay as enabling left them.
  const LONG_PTR new_style =
      enabled ? old_style | CLICKTHROUGH_EX_STYLE_BITS : old_style & ~LONG_PTR{WS_EX_TRANSPARENT};
  SetWindowLongPtrW(window, GWL_EXSTYLE, new_style);
  send_response(request_id, true, EMPTY_OBJECT_TEXT, "");
}

void handle_get_mouse_pos(std::int32_t request_id, std::string_view) {
  // When GetCursorPos fails the answer is the zero point of this zero-initialised POINT, never stack garbage.
  POINT point{};
  GetCursorPos(&point);
  const std::string result = "{\"x\":" + std::to_string(point.x) + ",\"y\":" + std::to_string(point.y) + "}";
  send_response(request_id, true, result, "");
}
