// The request loop end to end: framing, request-level errors, ordering and shutdown, through the real program.
// Unknown commands serve as the probe wherever a response must echo what the bridge read.

#include "bridge_process.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

std::string unknown_request(int id) { return "{\"id\":" + std::to_string(id) + ",\"cmd\":\"x\"}\n"; }

std::string unknown_answer(int id) {
  return wire_line("{\"id\":" + std::to_string(id) + R"(,"ok":false,"error":"unknown command: x"})");
}

struct exchange {
  std::string request;  // written as it stands, line end included
  std::string answer;   // without its CR LF
};

class RequestErrors : public testing::TestWithParam<exchange> {};

TEST_P(RequestErrors, AreAnsweredWithOneLine) {
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.write(GetParam().request));
  EXPECT_EQ(bridge.read_line(), wire_line(GetParam().answer));
  // Nothing else came for that request: the next request's answer is the very next line.
  EXPECT_EQ(bridge.request(R"({"id":99,"cmd":"x"})"), unknown_answer(99));
}

INSTANTIATE_TEST_SUITE_P(Lines, RequestErrors, testing::Values(
    exchange{"{\"cmd\":\"get_mouse_pos\"}\n", R"({"id":0,"ok":false,"error":"missing 'id'"})"},
    exchange{"{\"id\":\"7\",\"cmd\":\"get_mouse_pos\"}\n", R"({"id":0,"ok":false,"error":"missing 'id'"})"},
    exchange{"    \n", R"({"id":0,"ok":false,"error":"missing 'id'"})"},
    exchange{"\0\n"s, R"({"id":0,"ok":false,"error":"missing 'id'"})"},
    exchange{"{\"id\":3}\n", R"({"id":3,"ok":false,"error":"missing 'cmd'"})"},
    exchange{"{\"id\":3,\"cmd\":5}\n", R"({"id":3,"ok":false,"error":"missing 'cmd'"})"},
    exchange{"{\"id\":4294967297,\"cmd\":\"x\"}\n", R"({"id":1,"ok":false,"error":"unknown command: x"})"},
    exchange{"{\"id\":2147483648,\"cmd\":\"x\"}\n", R"({"id":-2147483648,"ok":false,"error":"unknown command: x"})"},
    exchange{"{\"id\":-5,\"cmd\":\"x\"}\n", R"({"id":-5,"ok":false,"error":"unknown command: x"})"},
    exchange{"{\"id\":3,\"cmd\":\"Get_Mouse_Pos\"}\n",
             R"({"id":3,"ok":false,"error":"unknown command: Get_Mouse_Pos"})"},
    exchange{"{\"id\":3,\"cmd\":\"get_mouse_pos \"}\n",
             R"({"id":3,"ok":false,"error":"unknown command: get_mouse_pos "})"},
    exchange{"{\"id\":3,\"cmd\":\"\"}\n", R"({"id":3,"ok":false,"error":"unknown command: "})"},
    exchange{"{\"id\":6,\"args\":{\"cmd\":\"x\"},\"cmd\":\"get_mouse_pos\"}\n",
             R"({"id":6,"ok":false,"error":"unknown command: x"})"},
    exchange{"{\"id\":4,\"cmd\":\"nosuch\n", R"({"id":4,"ok":false,"error":"unknown command: nosuch"})"},
    exchange{"{\"id\":-3,\"cmd\":\"a\\\"b\\\\c\\t\\u0001\"}\n",
             R"({"id":-3,"ok":false,"error":"unknown command: a\"b\\c\tu0001"})"},
    exchange{"{\"id\":5,\"cmd\":\"\xC3\xA9\x01\"}\n", "{\"id\":5,\"ok\":false,\"error\":\"unknown command: \xC3\xA9\\u0001\"}"},
    exchange{"{\"id\":8,\r\"cmd\":\"x\"}\r\n", R"({"id":8,"ok":false,"error":"unknown command: x"})"},
    exchange{"{\"id\":8,\"cmd\":\"x\"}\r\n", R"({"id":8,"ok":false,"error":"unknown command: x"})"},
    exchange{"{\"id\":8,\"cmd\":\"x\"}\r\r\n", R"({"id":8,"ok":false,"error":"unknown command: x"})"}));

TEST(Framing, EmptyAndCarriageReturnOnlyLinesGetNoAnswer) {
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.write("\n\r\n\r\r\n\n" + unknown_request(1)));
  EXPECT_EQ(bridge.read_line(), unknown_answer(1));
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
  EXPECT_EQ(bridge.read_to_end(), "");
}

TEST(Framing, ManyLinesWrittenAtOnceAreAnsweredInOrder) {
  constexpr int count = 10000;
  BridgeProcess bridge;
  std::string requests;
  for (int id = 1; id <= count; ++id) requests += unknown_request(id);
  ASSERT_TRUE(bridge.write(requests));
  for (int id = 1; id <= count; ++id) {
    const auto line = bridge.read_line();
    ASSERT_EQ(line, unknown_answer(id));
  }
}

TEST(Framing, HostThatStopsReadingLosesNoAnswer) {
  // The bridge's output pipe fills and its main thread waits in a write while the reader thread keeps queueing
  // lines and posting their messages; no post may be lost.
  constexpr int count = 25000;
  BridgeProcess bridge;
  bridge.pause_output(true);
  std::string requests;
  for (int id = 1; id <= count; ++id) requests += unknown_request(id);
  ASSERT_TRUE(bridge.write(requests));
  Sleep(500);
  bridge.pause_output(false);
  for (int id = 1; id <= count; ++id) {
    const auto line = bridge.read_line();
    ASSERT_EQ(line, unknown_answer(id));
  }
}

TEST(Framing, LongLineIsAnsweredWhole) {
  const std::string name(1 << 20, 'a');
  BridgeProcess bridge;
  EXPECT_EQ(bridge.request(R"({"id":2,"cmd":")" + name + "\"}"),
            wire_line(R"({"id":2,"ok":false,"error":"unknown command: )" + name + "\"}"));
}

TEST(Shutdown, QueuedLinesAreAllAnsweredBeforeTheExit) {
  BridgeProcess bridge;
  std::string requests, answers;
  for (int id = 1; id <= 500; ++id) {
    requests += unknown_request(id);
    answers += unknown_answer(id);
  }
  ASSERT_TRUE(bridge.write(requests));
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
  EXPECT_EQ(bridge.read_to_end(), answers);
}

TEST(Shutdown, LastLineWithoutLineFeedIsDropped) {
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.write(unknown_request(1) + R"({"id":2,"cmd":"x"})"));
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
  EXPECT_EQ(bridge.read_to_end(), unknown_answer(1));
}

TEST(Shutdown, CtrlZEndsTheInput) {
  BridgeProcess bridge;
  ASSERT_TRUE(bridge.write(unknown_request(1) + "{\"id\":2,\x1a\"cmd\":\"x\"}\n" + unknown_request(3)));
  // The input is still open: the Ctrl+Z byte alone ends it.
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
  EXPECT_EQ(bridge.read_to_end(), unknown_answer(1));
}

TEST(Shutdown, QuitMessageEndsTheBridgeWhileTheReaderStillWaits) {
  BridgeProcess bridge;
  EXPECT_EQ(bridge.request(unknown_request(1)), unknown_answer(1));
  ASSERT_TRUE(PostThreadMessageW(bridge.main_thread_id(), WM_QUIT, 0, 0));
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
  EXPECT_EQ(bridge.read_to_end(), "");
}

}  // namespace
