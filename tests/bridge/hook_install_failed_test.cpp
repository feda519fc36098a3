// A bridge whose keyboard hook could not be installed reports it first and goes on serving every command.

#include "bridge_process.h"
#include "injected_keys.h"
#include "hotkey_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HookInstallFailed, EventComesFirstAndRequestsAreStillAnswered) {
  BridgeProcess bridge(L"hook_fails.exe");
  // Requests waiting before start-up has finished are answered after the event all the same.
  bridge.write(register_request(1, R"("K")") + "\n" + register_request(2, R"("k")") + "\n");
  EXPECT_EQ(bridge.read_line(), wire_line(R"({"event":"hook_install_failed","code":1428})"));
  EXPECT_EQ(bridge.read_line(), registered_answer(1, 1));
  EXPECT_EQ(bridge.read_line(), error_answer(2, R"("unsupported key: k")"));

  // Without the hook no hotkey event is ever written.
  {
    held_keys keys;
    EXPECT_TRUE(keys.press('K'));
    EXPECT_TRUE(keys.release('K'));
  }
  EXPECT_EQ(bridge.request(unregister_request(3, "1")), empty_answer(3));
  EXPECT_EQ(bridge.request(sync_request(4)), sync_answer(4));
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
  EXPECT_EQ(bridge.read_to_end(), "");
}

}  // namespace
