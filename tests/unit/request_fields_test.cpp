#include "request_fields.h"
#include <gtest/gtest.h>
TEST(Fields, Placeholder) { EXPECT_EQ(find_value_start(R"({"id":1})", "id"), 5u); }
