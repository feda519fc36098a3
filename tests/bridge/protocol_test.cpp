#include "bridge_process.h"

#include <gtest/gtest.h>

TEST(Protocol, SmokeUnknownCommand) {
  BridgeProcess bridge;
  EXPECT_EQ(bridge.request(R"({"id":3,"cmd":"Get_Mouse_Pos"})"),
            wire_line(R"({"id":3,"ok":false,"error":"unknown command: Get_Mouse_Pos"})"));
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}
