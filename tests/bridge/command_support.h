#pragma once
// What the command tests share: windows owned by threads that pump their messages, the foreground and key-state
// clean-up, and reading a group of lines whose order the bridge does not fix.

#include "bridge_process.h"
#include "injected_keys.h"

#include <windows.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A visible top-level window on a thread of its own that pumps its messages, so that the bridge can act on it
// while the test waits for an answer. The destructor destroys the window and joins the thread: under X, a
// window thread still on its way out when the program exits has crashed the program after its tests passed.
class TestWindow {
 public:
  explicit TestWindow(const std::wstring& title);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND handle() const;
  // Destroys the window now; its handle then names no window.
  void close();
  // Asks the window's thread to destroy it, without waiting.
  void begin_close();

  struct state;

 private:
  std::shared_ptr<state> state_;
  std::thread thread_;
  bool close_requested_ = false;
};

// Under X, Wine waits up to two seconds for a window manager (Xvfb has none) before a shown window goes away, so
// windows that a test is done with are closed together.
void close_windows(const std::vector<TestWindow*>& windows);

// Polls GetForegroundWindow until it is the window or the deadline passes; gives the last window seen.
HWND wait_for_foreground(HWND window, std::chrono::milliseconds deadline = std::chrono::seconds(5));

// Releases the keys when it goes out of scope, so that a failing test leaves no key held on the desktop.
class KeyRelease {
 public:
  KeyRelease(std::initializer_list<WORD> keys) : keys_(keys) {}
  ~KeyRelease();
  KeyRelease(const KeyRelease&) = delete;
  KeyRelease& operator=(const KeyRelease&) = delete;

 private:
  std::vector<WORD> keys_;
};

// The next count lines, sorted, for answers that may come in any order with the event lines they caused. Fewer
// lines when the deadline passes first.
std::vector<std::string> read_sorted_lines(BridgeProcess& bridge, std::size_t count);
std::vector<std::string> sorted(std::vector<std::string> lines);
