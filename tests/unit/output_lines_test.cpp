#include "output_lines.h"
#include <gtest/gtest.h>
TEST(Lines, Placeholder) { EXPECT_EQ(json_quote("a"), "\"a\""); }
