// Bringing a window to the front for the host: back to the window of the latest hotkey press, or to a window found
// by its title.

#include "commands.h"
#include "keyboard_hook.h"
#include "output_lines.h"
#include "request_fields.h"

#include <windows.h>

#include <string>

namespace {

constexpr std::string_view missing_title_error = "missing 'title'";
constexpr std::string_view window_not_found_error = "window not found: ";

// Length -1 converts up to the first NUL byte, so a title holding a NUL is searched by its part before it. Without
// MB_ERR_INVALID_CHARS, bytes that are not UTF-8 become U+FFFD instead of failing the search.
std::wstring utf8_to_wide(const std::string& text) {
  const int needed = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), needed);
  if (!wide.empty() && wide.back() == L'\0') wide.pop_back();
  return wide;
}

// The system lets a thread move the foreground only while it shares input with the foreground window's thread, so
// the main thread borrows the input of both the foreground's and the target's threads for the three focus calls.
void force_foreground(HWND target) {
  const DWORD own_thread = GetCurrentThreadId();
  const HWND foreground = GetForegroundWindow();
  const DWORD foreground_thread = foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  const DWORD target_thread = GetWindowThreadProcessId(target, nullptr);

  const bool attach_foreground = foreground_thread != 0 && foreground_thread != own_thread;
  const bool attach_target = target_thread != 0 && target_thread != own_thread && target_thread != foreground_thread;
  if (attach_foreground) AttachThreadInput(own_thread, foreground_thread, TRUE);
  if (attach_target) AttachThreadInput(own_thread, target_thread, TRUE);

  SetForegroundWindow(target);
  BringWindowToTop(target);
  SetActiveWindow(target);

  if (attach_target) AttachThreadInput(own_thread, target_thread, FALSE);
  if (attach_foreground) AttachThreadInput(own_thread, foreground_thread, FALSE);
}

}  // namespace

void handle_restore_foreground(std::int32_t request_id, std::string_view) {
  const HWND remembered = last_hotkey_window;
  if (remembered != nullptr && IsWindow(remembered)) force_foreground(remembered);
  send_response(request_id, true, EMPTY_OBJECT_TEXT, "");
}

void handle_foreground_window(std::int32_t request_id, std::string_view args) {
  std::string title;
  if (!read_string_value(args, find_value_start(args, "title"), title)) {
    send_response(request_id, false, "", missing_title_error);
    return;
  }
  const HWND window = FindWindowW(nullptr, utf8_to_wide(title).c_str());
  if (window == nullptr) {
    send_response(request_id, false, "", std::string(window_not_found_error) + title);
    return;
  }
  // The window may have closed since the search.
  if (IsWindow(window)) force_foreground(window);
  send_response(request_id, true, EMPTY_OBJECT_TEXT, "");
}
