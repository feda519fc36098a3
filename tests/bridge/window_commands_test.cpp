// set_window_clickthrough and get_mouse_pos, on a window and a cursor that this program controls, under a display.

#include "bridge_process.h"
#include "command_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The system refuses WS_EX_TOPMOST through SetWindowLongPtrW, so only the other bits are compared.
constexpr LONG_PTR compared_bits = ~LONG_PTR{WS_EX_TOPMOST};
constexpr LONG_PTR enabled_bits = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;

LONG_PTR ex_style(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE) & compared_bits; }

std::string clickthrough_request(HWND window, const char* enabled) {
  return R"({"id":2,"cmd":"set_window_clickthrough","args":{"hwnd":)" +
         std::to_string(reinterpret_cast<std::intptr_t>(window)) + R"(,"enabled":)" + enabled + "}}";
}

const std::string ok_empty = wire_line(R"({"id":2,"ok":true,"result":{}})");

TEST(SetWindowClickthrough, EnablingSetsTheStylesAndDisablingClearsOnlyTransparent) {
  TestWindow window(L"Bridge test: click-through");
  BridgeProcess bridge;
  const LONG_PTR before = ex_style(window.handle());
  ASSERT_EQ(before & enabled_bits, 0) << "the test window starts with click-through styles";

  const struct {
    const char* enabled;
    LONG_PTR expected;
  } steps[] = {
      {"false", before},  // never transparent: written back unchanged
      {"true", before | enabled_bits},
      {"true", before | enabled_bits},
      {"false", before | WS_EX_LAYERED | WS_EX_TOOLWINDOW},
      {"false", before | WS_EX_LAYERED | WS_EX_TOOLWINDOW},
  };
  for (const auto& step : steps) {
    const std::string request = clickthrough_request(window.handle(), step.enabled);
    ASSERT_EQ(bridge.request(request), ok_empty);
    EXPECT_EQ(ex_style(window.handle()), step.expected) << request;
  }
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

TEST(SetWindowClickthrough, AnswersSuccessForHandlesThatNameNoWindow) {
  TestWindow closed(L"Bridge test: closed window");
  const HWND gone = closed.handle();
  closed.close();
  ASSERT_FALSE(IsWindow(gone));
  BridgeProcess bridge;
  EXPECT_EQ(bridge.request(clickthrough_request(gone, "true")), ok_empty);
  EXPECT_EQ(bridge.request(R"({"id":2,"cmd":"set_window_clickthrough","args":{"hwnd":0x4051E,"enabled":true}})"),
            ok_empty);
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

TEST(SetWindowClickthrough, TouchesNoWindowWhenAFieldCannotBeRead) {
  TestWindow window(L"Bridge test: click-through errors");
  const std::string handle = std::to_string(reinterpret_cast<std::intptr_t>(window.handle()));
  const std::string requests[] = {
      R"({"id":2,"cmd":"set_window_clickthrough"})",
      R"({"id":2,"cmd":"set_window_clickthrough","args":{"hwnd":)" + handle + "}}",
      R"({"id":2,"cmd":"set_window_clickthrough","args":{"enabled":true}})",
      R"({"id":2,"cmd":"set_window_clickthrough","args":{"hwnd":")" + handle + R"(","enabled":true}})",
      clickthrough_request(window.handle(), R"("true")"),
      clickthrough_request(window.handle(), "1"),
  };
  const LONG_PTR before = ex_style(window.handle());
  BridgeProcess bridge;
  for (const std::string& request : requests) {
    EXPECT_EQ(bridge.request(request), wire_line(R"({"id":2,"ok":false,"error":"missing 'hwnd' or 'enabled'"})"))
        << request;
    EXPECT_EQ(ex_style(window.handle()), before) << request;
  }
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

// Puts the cursor back where it was, so that later desktop tests start from the same place.
class CursorRestore {
 public:
  CursorRestore() { GetCursorPos(&saved_); }
  ~CursorRestore() { SetCursorPos(saved_.x, saved_.y); }
  CursorRestore(const CursorRestore&) = delete;
  CursorRestore& operator=(const CursorRestore&) = delete;

 private:
  POINT saved_{};
};

TEST(GetMousePos, ReportsTheCursorPositionWhateverTheArgs) {
  const int right = GetSystemMetrics(SM_CXSCREEN) - 1;
  const int bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
  const struct {
    POINT cursor;
    std::string request;
  } cases[] = {
      {{123, 456}, R"({"id":3,"cmd":"get_mouse_pos"})"},
      {{0, 0}, R"({"id":3,"cmd":"get_mouse_pos","args":{}})"},
      {{right, bottom}, R"({"id":3,"cmd":"get_mouse_pos","args":{"x":5,"y":-7}})"},
      {{640, 7}, R"({"id":3,"cmd":"get_mouse_pos","args":"anything at all)"},
  };
  const CursorRestore restore;
  BridgeProcess bridge;
  for (const auto& c : cases) {
    ASSERT_TRUE(SetCursorPos(c.cursor.x, c.cursor.y));
    const std::string answer = R"({"id":3,"ok":true,"result":{"x":)" + std::to_string(c.cursor.x) + R"(,"y":)" +
                               std::to_string(c.cursor.y) + "}}";
    EXPECT_EQ(bridge.request(c.request), wire_line(answer)) << c.request;
  }
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

}  // namespace
