// foreground_window and restore_foreground, on windows that this program creates, under a display.

#include "bridge_process.h"
#include "command_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The title text is inserted raw. Callers pass it already quoted and escaped, or as a non-string
// such as 42.
std::string foreground_request(const std::string& title_json) {
  return R"({"id":7,"cmd":"foreground_window","args":{"title":)" + title_json + "}}";
}

// Every successful foreground request with id 7 is answered with exactly this line.
const std::string ok_empty = wire_line(R"({"id":7,"ok":true,"result":{}})");

struct found_case {
  const char* what;
  std::wstring window_title;
  std::string title_json;  // the title as the host writes it, quotes and escapes included
};

TEST(ForegroundWindow, BringsTheWindowWithTheTitleToTheFront) {
  // The last case puts a NUL inside the quoted title, but the window's title is only the part
  // before it. That case passes only if the bridge searches with the text up to the NUL.
  const found_case cases[] = {
      {"ASCII title", L"Bridge test: plain title", R"("Bridge test: plain title")"},
      {"non-Latin title", L"Проба окна 窓", u8R"("Проба окна 窓")"},
      {"escaped quote", L"Bridge \"quoted\" title", R"("Bridge \"quoted\" title")"},
      {"NUL byte ends the search text", L"Bridge test: before NUL", "\"Bridge test: before NUL\0after\""s},
  };
  // All windows exist before the bridge starts. They are gathered into one list so they can be
  // closed together at the end.
  TestWindow other(L"Bridge test: the other window");
  std::vector<std::unique_ptr<TestWindow>> targets;
  std::vector<TestWindow*> all{&other};
  for (const found_case& c : cases) {
    targets.push_back(std::make_unique<TestWindow>(c.window_title));
    all.push_back(targets.back().get());
  }
  BridgeProcess bridge;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    // Another window goes in front first, so that the request has something to change.
    ASSERT_EQ(bridge.request(R"({"id":7,"cmd":"foreground_window","args":{"title":"Bridge test: the other window"}})"),
              ok_empty);
    ASSERT_EQ(wait_for_foreground(other.handle()), other.handle());

    // An ok answer alone does not show that the window moved, so the foreground is polled for the
    // target's handle.
    EXPECT_EQ(bridge.request(foreground_request(cases[i].title_json)), ok_empty);
    EXPECT_EQ(wait_for_foreground(targets[i]->handle()), targets[i]->handle());
  }
  // The bridge is expected to exit with code 0 once its input closes. The windows are closed only
  // after that.
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
  close_windows(all);
}

TEST(ForegroundWindow, AnswersErrorsForUnreadableTitlesAndUnknownWindows) {
  // The first four requests have no readable string title: no args, empty args, a number, and a
  // key with no colon. All four get the same error. The rest name no window, and the error repeats
  // the unescaped title, quoted again, under the request's own id.
  const struct {
    std::string request;
    std::string answer;
  } cases[] = {
      {R"({"id":7,"cmd":"foreground_window"})", R"({"id":7,"ok":false,"error":"missing 'title'"})"},
      {R"({"id":7,"cmd":"foreground_window","args":{}})", R"({"id":7,"ok":false,"error":"missing 'title'"})"},
      {foreground_request("42"), R"({"id":7,"ok":false,"error":"missing 'title'"})"},
      {R"({"id":7,"cmd":"foreground_window","args":{"title"}})", R"({"id":7,"ok":false,"error":"missing 'title'"})"},
      {R"({"id":5,"cmd":"foreground_window","args":{"title":"Report 7"}})",
       R"({"id":5,"ok":false,"error":"window not found: Report 7"})"},
      {foreground_request(R"("No \"such\" \\ window")"),
       R"({"id":7,"ok":false,"error":"window not found: No \"such\" \\ window"})"},
      {foreground_request(u8R"("Нет такого окна")"),
       u8R"({"id":7,"ok":false,"error":"window not found: Нет такого окна"})"},
      {foreground_request("\"No such\0window\""s),
       R"({"id":7,"ok":false,"error":"window not found: No such\u0000window"})"},
  };
  BridgeProcess bridge;
  // One bridge answers every case in turn, and the failing request text is printed with the
  // mismatch.
  for (const auto& c : cases) EXPECT_EQ(bridge.request(c.request), wire_line(c.answer)) << c.request;
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

// A hotkey without modifiers, since a focus change under the display resets the key state Wine keeps.
constexpr WORD hotkey_vk = VK_F7;

// Members are built in declaration order, so both windows exist before the bridge starts, and the
// bridge is destroyed first. Each test begins with F7 registered as hotkey 1.
class RestoreForeground : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(bridge.request(R"({"id":1,"cmd":"register_hotkey","args":{"key":"F7"}})"),
              wire_line(R"({"id":1,"ok":true,"result":{"hotkey_id":1}})"));
  }

  // The title goes between quotes without escaping, so only titles without quotes or backslashes
  // fit.
  void bring_forward(const TestWindow& window, const std::string& title) {
    ASSERT_EQ(bridge.request(R"({"id":2,"cmd":"foreground_window","args":{"title":")" + title + R"("}})"),
              wire_line(R"({"id":2,"ok":true,"result":{}})"));
    ASSERT_EQ(wait_for_foreground(window.handle()), window.handle());
  }

  // One press and release of the hotkey, with the window in front that the bridge is to remember.
  void press_hotkey() {
    // The guard releases F7 even if an expectation fails before the release below.
    const KeyRelease release{hotkey_vk};
    inject_key(hotkey_vk, true);
    // The down event is read before the release, so the press has reached the hook while the
    // chosen window is in front.
    EXPECT_EQ(bridge.read_line(), wire_line(R"({"event":"hotkey_down","hotkey_id":1,"key":"F7"})"));
    inject_key(hotkey_vk, false);
    EXPECT_EQ(bridge.read_line(), wire_line(R"({"event":"hotkey_up","hotkey_id":1,"key":"F7"})"));
  }

  // Every restore request uses id 3, so a successful answer always equals restored.
  std::optional<std::string> restore() { return bridge.request(R"({"id":3,"cmd":"restore_foreground"})"); }

  void TearDown() override {
    bridge.close_input();
    EXPECT_EQ(bridge.wait_for_exit(), 0u);
    close_windows({&a, &b});
  }

  const std::string restored = wire_line(R"({"id":3,"ok":true,"result":{}})");
  TestWindow a{L"Bridge test: window A"};
  TestWindow b{L"Bridge test: window B"};
  BridgeProcess bridge;
};

TEST_F(RestoreForeground, DoesNothingBeforeAnyHotkey) {
  bring_forward(b, "Bridge test: window B");
  // No hotkey has been pressed, so nothing is remembered, and an hwnd argument changes nothing
  // either.
  EXPECT_EQ(restore(), restored);
  EXPECT_EQ(bridge.request(R"({"id":3,"cmd":"restore_foreground","args":{"hwnd":1}})"), restored);
  // A fixed wait, because the check is that the foreground does not change, which cannot be polled
  // for.
  Sleep(300);
  EXPECT_EQ(GetForegroundWindow(), b.handle());
}

TEST_F(RestoreForeground, BringsBackTheWindowOfTheLatestHotkeyPressEveryTime) {
  bring_forward(a, "Bridge test: window A");
  press_hotkey();
  // Two rounds show that restoring does not forget the remembered window.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    bring_forward(b, "Bridge test: window B");
    EXPECT_EQ(restore(), restored);
    EXPECT_EQ(wait_for_foreground(a.handle()), a.handle());
  }
}

TEST_F(RestoreForeground, IgnoresARememberedWindowThatWasClosed) {
  TestWindow closed(L"Bridge test: closed later");
  bring_forward(closed, "Bridge test: closed later");
  press_hotkey();
  // The remembered window is closed, and IsWindow confirms that its handle no longer names a
  // window before the restore.
  closed.close();
  ASSERT_FALSE(IsWindow(closed.handle()));
  bring_forward(b, "Bridge test: window B");
  EXPECT_EQ(restore(), restored);
  Sleep(300);
  EXPECT_EQ(GetForegroundWindow(), b.handle());
}

}  // namespace
