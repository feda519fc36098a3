/*
 * Test helpers: windows created and pumped on threads of their own, a polling wait for the
 * foreground, a guard that releases injected keys, and reading a sorted group of bridge lines. A
 * TestWindow and its thread share one reference-counted state. Its events signal that creation is
 * done and that the message loop has ended. The constructor waits on the first event and close
 * waits on the second. Closing has two steps, so close_windows can ask every window first and then
 * wait for each.
 */
#include "command_support.h"

#include <gtest/gtest.h>

#include <algorithm>

struct TestWindow::state {
  std::wstring title;
  HWND window = nullptr;
  DWORD error = 0;
  // Manual-reset events stay set, so a waiter that arrives after SetEvent still sees the signal.
  HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~state() {
    CloseHandle(created);
    CloseHandle(finished);
  }
};

namespace {

constexpr wchar_t window_class_name[] = L"BridgeCommandTestWindow";

LRESULT CALLBACK test_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // PostQuitMessage posts to the window's own thread, which ends that thread's loop so it can set
  // finished.
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_window_class() {
  // The static initializer registers the class once per process, however many windows are made.
  static const ATOM atom = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = test_window_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = window_class_name;
    return RegisterClassW(&window_class);
  }();
  (void)atom;
}

// The thread holds its own reference to the state, so a thread that outlives a stuck destructor touches nothing freed.
void window_thread(std::shared_ptr<TestWindow::state> state) {
  state->window = CreateWindowExW(0, window_class_name, state->title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                  100, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The error is stored before SetEvent, so the waiting constructor can report it.
  if (state->window == nullptr) state->error = GetLastError();
  SetEvent(state->created);
  // Without a window no loop runs, and finished is set right after created.
  if (state->window != nullptr) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  SetEvent(state->finished);
}

}  // namespace

TestWindow::TestWindow(const std::wstring& title) : state_(std::make_shared<state>()) {
  register_window_class();
  state_->title = title;
  thread_ = std::thread(window_thread, state_);
  // On a timeout or failed creation the test is marked failed, but close still waits on finished
  // before joining.
  if (WaitForSingleObject(state_->created, 10000) != WAIT_OBJECT_0 || state_->window == nullptr) {
    ADD_FAILURE() << "the test window was not created, error " << state_->error;
  }
}

TestWindow::~TestWindow() { close(); }

HWND TestWindow::handle() const { return state_->window; }

void TestWindow::begin_close() {
  // Only the owning thread may destroy a window; WM_CLOSE makes it do so, and WM_DESTROY ends its loop.
  if (!close_requested_ && state_->window != nullptr) PostMessageW(state_->window, WM_CLOSE, 0, 0);
  // Marking the request even without a window stops a second call, from close_windows and then
  // close, from posting again.
  close_requested_ = true;
}

void TestWindow::close() {
  // A thread that is already joined or detached means close has run, so the destructor after an
  // explicit close does nothing.
  if (!thread_.joinable()) return;
  begin_close();
  if (WaitForSingleObject(state_->finished, 10000) == WAIT_OBJECT_0) {
    thread_.join();
  } else {
    ADD_FAILURE() << "the test window did not close";
    // Detaching stops the std::thread destructor from terminating the program on a joinable
    // thread.
    thread_.detach();
  }
}

void close_windows(const std::vector<TestWindow*>& windows) {
  for (TestWindow* window : windows) window->begin_close();
  for (TestWindow* window : windows) window->close();
}

HWND wait_for_foreground(HWND window, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const HWND foreground = GetForegroundWindow();
    // On timeout the last foreground window is returned, so a failed assertion shows which window
    // was in front.
    if (foreground == window || std::chrono::steady_clock::now() >= end) return foreground;
    Sleep(20);
  }
}

KeyRelease::~KeyRelease() {
  // Keys go up in reverse order, so KeyRelease{VK_LCONTROL, 'K'} releases K before Ctrl.
  for (auto key = keys_.rbegin(); key != keys_.rend(); ++key) inject_key(*key, false);
}

std::vector<std::string> sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> read_sorted_lines(BridgeProcess& bridge, std::size_t count) {
  std::vector<std::string> lines;
  while (lines.size() < count) {
    std::optional<std::string> line = bridge.read_line();
    // When read_line gives no line, the loop stops, and the shorter list is sorted and returned.
    if (!line) break;
    lines.push_back(std::move(*line));
  }
  return sorted(std::move(lines));
}
