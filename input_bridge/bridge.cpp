// The bridge's frame: the reader thread that turns standard input into lines, the line queue, the main thread's
// message loop, the handling of one request up to its command handler, and the keyboard hook's installation.

#include "bridge.h"

#include "commands.h"
#include "keyboard_hook.h"
#include "output_lines.h"
#include "request_fields.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

decltype(&SetWindowsHookExW) set_windows_hook_ex = SetWindowsHookExW;

namespace {

constexpr UINT WM_LINE_READY = WM_APP + 1;
constexpr UINT WM_INPUT_CLOSED = WM_APP + 2;

constexpr std::string_view missing_id_error = "missing 'id'";
constexpr std::string_view missing_cmd_error = "missing 'cmd'";
constexpr std::string_view unknown_command_error = "unknown command: ";

DWORD main_thread_id = 0;
HHOOK keyboard_hook = nullptr;

// The reader thread is never joined. It is done with both objects before main returns after the end of input;
// when the loop ends any other way, run_bridge ends the process without destroying them (see there).
std::mutex line_queue_mutex;
std::deque<std::string> line_queue;

struct command_entry {
  std::string_view name;
  command_handler handler;
};

constexpr command_entry command_table[] = {
    {"register_hotkey", handle_register_hotkey},
    {"unregister_hotkey", handle_unregister_hotkey},
    {"send_key", handle_send_key},
    {"set_window_clickthrough", handle_set_window_clickthrough},
    {"get_mouse_pos", handle_get_mouse_pos},
    {"restore_foreground", handle_restore_foreground},
    {"foreground_window", handle_foreground_window},
};

void push_line(std::string line) {
  const std::lock_guard<std::mutex> lock(line_queue_mutex);
  line_queue.push_back(std::move(line));
}

std::string pop_line() {
  std::string line;
  const std::lock_guard<std::mutex> lock(line_queue_mutex);
  if (!line_queue.empty()) {
    line = std::move(line_queue.front());
    line_queue.pop_front();
  }
  return line;
}

// Every line must keep its message, or each later answer would come one line late. A post fails while the main
// thread's queue of posted messages is full (a host that writes without reading can get there), so it is retried
// until the main thread has made room. Only a main thread that is gone ends the retries: nobody is left to answer.
void post_to_main_thread(UINT message) {
  while (!PostThreadMessageA(main_thread_id, message, 0, 0)) {
    if (GetLastError() == ERROR_INVALID_THREAD_ID) return;
    Sleep(1);
  }
}

void stdin_reader() {
  std::string line;
  for (;;) {
    const int c = std::fgetc(stdin);
    if (c == EOF) break;  // end of input or a read error; a last line without a line feed is dropped
    if (c == '\n') {
      push_line(std::move(line));
      line.clear();
      post_to_main_thread(WM_LINE_READY);
    } else if (c != '\r') {
      line += static_cast<char>(c);
    }
  }
  post_to_main_thread(WM_INPUT_CLOSED);
}

void start_stdin_reader() { std::thread(stdin_reader).detach(); }

void install_keyboard_hook() {
  keyboard_hook = set_windows_hook_ex(WH_KEYBOARD_LL, keyboard_hook_proc, GetModuleHandleW(nullptr), 0);
  if (keyboard_hook == nullptr) {
    const DWORD code = GetLastError();
    emit_event("hook_install_failed", "\"code\":" + std::to_string(code));
  }
}

void remove_keyboard_hook() {
  if (keyboard_hook != nullptr) UnhookWindowsHookEx(keyboard_hook);
}

void dispatch_command(std::int32_t request_id, const std::string& cmd, std::string_view args) {
  for (const command_entry& command : command_table) {
    if (cmd == command.name) {
      command.handler(request_id, args);
      return;
    }
  }
  send_response(request_id, false, "", std::string(unknown_command_error) + cmd);
}

void process_request(std::string_view line) {
  std::int64_t id = 0;
  if (!read_int_value(line, find_value_start(line, "id"), id)) {
    send_response(0, false, "", missing_id_error);
    return;
  }
  // The low 32 bits, as two's complement: 4294967297 is echoed as 1, 2147483648 as -2147483648.
  const auto request_id = static_cast<std::int32_t>(static_cast<std::uint32_t>(id));

  std::string cmd;
  if (!read_string_value(line, find_value_start(line, "cmd"), cmd)) {
    send_response(request_id, false, "", missing_cmd_error);
    return;
  }

  // args stands for the whole rest of the line after its colon, closing braces and later fields included.
  const std::size_t args_colon = find_value_start(line, "args");
  const std::string_view args = args_colon == no_position ? EMPTY_OBJECT_TEXT : line.substr(args_colon + 1);
  dispatch_command(request_id, cmd, args);
}

// Returns true when the input ended, false when message retrieval itself ended the loop.
bool run_message_loop() {
  MSG msg;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) return false;
    if (msg.message == WM_INPUT_CLOSED) return true;
    if (msg.message == WM_LINE_READY) {
      const std::string line = pop_line();
      if (!line.empty()) process_request(line);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

int run_bridge() {
  main_thread_id = GetCurrentThreadId();
  // A thread gets its message queue at its first call into the window services; make that call before the reader
  // starts, so that its first post cannot fail for want of a queue.
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  start_stdin_reader();
  install_keyboard_hook();
  const bool input_ended = run_message_loop();
  remove_keyboard_hook();
  if (!input_ended) {
    // The loop ended while the reader thread may still wait inside fgetc, holding the lock of stdin, or be about
    // to push a line: the runtime's exit would wait for that lock to flush and close the streams, and would
    // destroy the queue under the reader. Every line is already flushed, so the process ends here, without the
    // runtime's clean-up and without the reader running again.
    std::_Exit(0);
  }
  return 0;
}
