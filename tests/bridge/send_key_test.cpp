// send_key end to end: the transitions that reach a low-level keyboard hook of this program, the hotkey lines they
// raise in the bridge, and the error answers. Runs without a display, where injected keys stay held.

#include "bridge_process.h"
#include "command_support.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct key_event {
  DWORD vk;
  DWORD flags;
  ULONG_PTR extra;
};

// Records every key event on the desktop through a low-level hook on a thread that pumps messages.
class KeyRecorder {
 public:
  KeyRecorder() {
    instance = this;
    thread_ = std::thread([this] { run(); });
    if (WaitForSingleObject(ready_, 10000) != WAIT_OBJECT_0 || hook_ == nullptr) {
      ADD_FAILURE() << "the recording hook was not installed";
    }
  }

  ~KeyRecorder() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(ready_);
    instance = nullptr;
  }

  // Waits until count events were recorded, then gives all of them.
  std::vector<key_event> wait_for(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    recorded_.wait_for(lock, std::chrono::seconds(10), [&] { return events_.size() >= count; });
    return events_;
  }

  void clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }

 private:
  static LRESULT CALLBACK hook_proc(int code, WPARAM message, LPARAM event) {
    if (code == HC_ACTION) {
      const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
      const std::lock_guard<std::mutex> lock(instance->mutex_);
      instance->events_.push_back({info->vkCode, info->flags, info->dwExtraInfo});
      instance->recorded_.notify_all();
    }
    return CallNextHookEx(nullptr, code, message, event);
  }

  void run() {
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the queue must exist before WM_QUIT is posted
    thread_id_ = GetCurrentThreadId();
    hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, hook_proc, GetModuleHandleW(nullptr), 0);
    SetEvent(ready_);
    if (hook_ == nullptr) return;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    UnhookWindowsHookEx(hook_);
  }

  static inline KeyRecorder* instance = nullptr;
  HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD thread_id_ = 0;
  HHOOK hook_ = nullptr;
  std::mutex mutex_;
  std::condition_variable recorded_;
  std::vector<key_event> events_;
  std::thread thread_;
};

const std::string ok_empty = wire_line(R"({"id":1,"ok":true,"result":{}})");

TEST(SendKey, InjectsOneTransitionOfTheLow16BitsWithKeyUpAsTheOnlyFlag) {
  const struct {
    const char* request;
    DWORD vk;
    bool up;
  } cases[] = {
      {R"({"id":1,"cmd":"send_key","args":{"vk":65,"down":true}})", 65, false},
      {R"({"id":1,"cmd":"send_key","args":{"vk":65,"down":false}})", 65, true},
      {R"({"id":1,"cmd":"send_key","args":{"down":true,"vk":65}})", 65, false},
      {R"({"id":1,"cmd":"send_key","args":{"vk":65},"down":false})", 65, true},
      {R"({"id":1,"cmd":"send_key","args":{"vk":65601,"down":true}})", 65, false},
      {R"({"id":1,"cmd":"send_key","args":{"vk":65.9,"down":false}})", 65, true},
      {R"({"id":1,"cmd":"send_key","args":{"vk":-1,"down":true}})", 65535, false},
      {R"({"id":1,"cmd":"send_key","args":{"vk":-1,"down":false}})", 65535, true},
  };
  KeyRecorder recorder;
  const KeyRelease release{65, 65535};
  BridgeProcess bridge;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    recorder.clear();
    ASSERT_EQ(bridge.request(c.request), ok_empty);
    const std::vector<key_event> events = recorder.wait_for(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].vk, c.vk);
    EXPECT_EQ(events[0].flags, LLKHF_INJECTED | (c.up ? LLKHF_UP : 0u));
    EXPECT_EQ(events[0].extra, 0u);
  }
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

TEST(SendKey, InjectsNothingWhenAFieldCannotBeRead) {
  const char* const requests[] = {
      R"({"id":1,"cmd":"send_key"})",
      R"({"id":1,"cmd":"send_key","args":{}})",
      R"({"id":1,"cmd":"send_key","args":{"vk":65}})",
      R"({"id":1,"cmd":"send_key","args":{"down":true}})",
      R"({"id":1,"cmd":"send_key","args":{"vk":"65","down":true}})",
      R"({"id":1,"cmd":"send_key","args":{"vk":65,"down":1}})",
      R"({"id":1,"cmd":"send_key","args":{"vk":65,"down":"true"}})",
  };
  KeyRecorder recorder;
  const KeyRelease release{65, VK_F24};
  BridgeProcess bridge;
  for (const char* request : requests) {
    EXPECT_EQ(bridge.request(request), wire_line(R"({"id":1,"ok":false,"error":"missing 'vk' or 'down'"})"))
        << request;
  }
  // Events reach the hook in order, so a marker key proves that nothing came before it.
  ASSERT_EQ(bridge.request(R"({"id":1,"cmd":"send_key","args":{"vk":135,"down":true}})"), ok_empty);
  ASSERT_EQ(bridge.request(R"({"id":1,"cmd":"send_key","args":{"vk":135,"down":false}})"), ok_empty);
  const std::vector<key_event> events = recorder.wait_for(2);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].vk, static_cast<DWORD>(VK_F24));
  EXPECT_EQ(events[1].vk, static_cast<DWORD>(VK_F24));
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

TEST(SendKey, RaisesTheHotkeyLinesOfARegisteredKeyWithItsModifiersHeld) {
  const KeyRelease release{VK_LCONTROL, VK_LSHIFT, 'K'};
  BridgeProcess bridge;
  ASSERT_EQ(bridge.request(R"({"id":1,"cmd":"register_hotkey","args":{"key":"Ctrl+Shift+K"}})"),
            wire_line(R"({"id":1,"ok":true,"result":{"hotkey_id":1}})"));
  ASSERT_EQ(bridge.request(R"({"id":1,"cmd":"send_key","args":{"vk":162,"down":true}})"), ok_empty);
  ASSERT_EQ(bridge.request(R"({"id":1,"cmd":"send_key","args":{"vk":160,"down":true}})"), ok_empty);

  // The answer and the event line the injected key causes come in either order.
  bridge.write(R"({"id":1,"cmd":"send_key","args":{"vk":75,"down":true}})" "\n");
  EXPECT_EQ(read_sorted_lines(bridge, 2),
            sorted({ok_empty, wire_line(R"({"event":"hotkey_down","hotkey_id":1,"key":"Ctrl+Shift+K"})")}));
  bridge.write(R"({"id":1,"cmd":"send_key","args":{"vk":75,"down":false}})" "\n");
  EXPECT_EQ(read_sorted_lines(bridge, 2),
            sorted({ok_empty, wire_line(R"({"event":"hotkey_up","hotkey_id":1,"key":"Ctrl+Shift+K"})")}));

  EXPECT_EQ(bridge.request(R"({"id":1,"cmd":"send_key","args":{"vk":160,"down":false}})"), ok_empty);
  EXPECT_EQ(bridge.request(R"({"id":1,"cmd":"send_key","args":{"vk":162,"down":false}})"), ok_empty);
  EXPECT_EQ(bridge.read_pending(std::chrono::milliseconds(300)), "");
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

TEST(SendKey, ReportsTheErrorCodeOfAFailedInjection) {
  BridgeProcess bridge(L"send_input_fails.exe");
  EXPECT_EQ(bridge.request(R"({"id":5,"cmd":"send_key","args":{"vk":65,"down":true}})"),
            wire_line(R"({"id":5,"ok":false,"error":"SendInput failed: 5"})"));
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

}  // namespace
