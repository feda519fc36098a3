/*
 * Checks the readers that take field values out of a request line without a JSON parser.
 * find_value_start gives the position of the colon after the first quoted occurrence of a name, or
 * no_position; read_int_value, read_bool_value and read_string_value start at that position. Tests
 * either chain the two calls on a whole line or build ":" plus the bytes to read, with the colon
 * at 0. The readers give false at no_position and leave the value untouched.
 */
#include "request_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

// The limits at which read_int_value saturates.
constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();

// Each reader row gives the bytes after a colon; the text under test is ":" followed by them, colon at 0.
constexpr std::size_t colon_at_start = 0;

// A line, the field name sought and the integer expected after that name.
struct locate_case {
  std::string text;
  std::string name;
  std::optional<std::int64_t> int_value;  // nullopt: the field is not found, or no integer follows
};

class FindValueStart : public testing::TestWithParam<locate_case> {};

// The position is checked through the integer that follows it, so each row shows which occurrence
// of the name was found.
TEST_P(FindValueStart, LocatesTheFirstQuotedNameAndTheNextColon) {
  const locate_case& c = GetParam();
  std::int64_t value = -1;
  const bool read = read_int_value(c.text, find_value_start(c.text, c.name), value);
  ASSERT_EQ(read, c.int_value.has_value()) << c.text;
  if (read) {
    EXPECT_EQ(value, *c.int_value) << c.text;
  }
}

// The search is for the quoted name anywhere in the text: of two ids the first wins, an id nested
// in args comes before the outer one, and a string value "id" counts too, so the next colon is the
// one after "x" and 9 is read. The quotes must enclose the whole name, so "hotkey_id" does not
// match id, and case counts. Without a colon right after the name the next colon anywhere is
// taken, so {"id" 5,"x":6} gives 6.
INSTANTIATE_TEST_SUITE_P(Lines, FindValueStart, testing::Values(
    locate_case{R"({"id" : 7})", "id", 7},
    locate_case{R"({"id":1,"id":2})", "id", 1},
    locate_case{R"({"cmd":"get_mouse_pos","args":{"id":3},"id":5})", "id", 3},
    locate_case{R"({"args":{"key":"id","x":9},"id":5})", "id", 9},
    locate_case{R"({"id" 5,"x":6})", "id", 6},
    locate_case{R"({"hotkey_id":4})", "id", std::nullopt},
    locate_case{R"({"hotkey_id":4})", "hotkey_id", 4},
    locate_case{R"({"ID":5})", "id", std::nullopt},
    locate_case{R"({"id"})", "id", std::nullopt},
    locate_case{"", "id", std::nullopt}));

// In {"key":"x"} the brace is at 0, the quoted name takes 1 to 5 and the colon is at 6.
TEST(FindValueStartPosition, IsTheColonAfterTheName) {
  EXPECT_EQ(find_value_start(R"({"key":"x"})", "key"), 6u);
  EXPECT_EQ(find_value_start(R"({"hotkey_id":4})", "key"), no_position);
  EXPECT_EQ(find_value_start(R"({"id"})", "id"), no_position);
  // A zero byte is an ordinary byte of the text.
  EXPECT_EQ(find_value_start("\0\"id\"\0:1"s, "id"), 6u);
}

struct int_case {
  std::string after_colon;
  bool read;
  std::int64_t value;
};

class ReadIntValue : public testing::TestWithParam<int_case> {};

// Each value starts at 12345, so the rows show that a read finding no integer still stores 0; only
// no_position leaves the value untouched.
TEST_P(ReadIntValue, ReadsLikeStrtoimaxAndSaturates) {
  const int_case& c = GetParam();
  std::int64_t value = 12345;
  EXPECT_EQ(read_int_value(":" + c.after_colon, colon_at_start, value), c.read) << c.after_colon;
  EXPECT_EQ(value, c.value) << c.after_colon;
}

// After the colon come the C whitespace bytes (space, tab, line feed, vertical tab, form feed,
// carriage return), an optional sign and decimal digits, up to the first other byte: 5.9 and 1e3
// stop at the dot and the e, and 0x10 stops at the x with 0. Beyond the int64 range the value
// saturates and the read still succeeds. Byte 0xA0, a zero byte, a quote or a second sign before
// the digits means nothing is read.
INSTANTIATE_TEST_SUITE_P(Table, ReadIntValue, testing::Values(
    int_case{"42,", true, 42},
    int_case{" \t-17", true, -17},
    int_case{"\v8", true, 8},
    int_case{"\f8", true, 8},
    int_case{" \n\r8", true, 8},
    int_case{"+7", true, 7},
    int_case{"-0", true, 0},
    int_case{"007", true, 7},
    int_case{"5.9", true, 5},
    int_case{"1e3", true, 1},
    int_case{"0x10", true, 0},
    int_case{"12abc", true, 12},
    int_case{"9223372036854775807", true, int64_max},
    int_case{"9223372036854775808", true, int64_max},
    int_case{"99999999999999999999999999", true, int64_max},
    int_case{"-9223372036854775807", true, int64_min + 1},
    int_case{"-9223372036854775808", true, int64_min},
    int_case{"-99999999999999999999", true, int64_min},
    int_case{"\"7\"", false, 0},
    int_case{"- 5", false, 0},
    int_case{"+-5", false, 0},
    int_case{"true", false, 0},
    int_case{"null", false, 0},
    int_case{"abc", false, 0},
    int_case{"\xA0" "5", false, 0},
    int_case{"", false, 0},
    int_case{" \t", false, 0},
    int_case{"\0" "5"s, false, 0}));

// no_position stands for a name that was not found.
TEST(ReadIntValueNone, LeavesTheValueUntouched) {
  std::int64_t value = 77;
  EXPECT_FALSE(read_int_value("42", no_position, value));
  EXPECT_EQ(value, 77);
}

// substr(0, 3) leaves ":12", so only 12 may come out, not the 12345 of the whole string.
TEST(ReadIntValueBounds, StopsAtTheEndOfTheText) {
  // The digits after the view's end must not be read.
  const std::string line = ":12345";
  std::int64_t value = 0;
  EXPECT_TRUE(read_int_value(std::string_view(line).substr(0, 3), colon_at_start, value));
  EXPECT_EQ(value, 12);
}

struct bool_case {
  std::string after_colon;
  std::optional<bool> value;  // nullopt: nothing read
};

class ReadBoolValue : public testing::TestWithParam<bool_case> {};

// Each row runs with the value starting false and then true, so a read that leaves the value alone
// differs from one that stores false or true.
TEST_P(ReadBoolValue, ReadsTheLowerCaseLiteralAtTheStart) {
  const bool_case& c = GetParam();
  for (const bool before : {false, true}) {
    bool value = before;
    const bool read = read_bool_value(":" + c.after_colon, colon_at_start, value);
    ASSERT_EQ(read, c.value.has_value()) << c.after_colon;
    EXPECT_EQ(value, read ? *c.value : before) << c.after_colon;
  }
}

// Only lower-case true or false counts, after any spaces or tabs; what follows the literal is not
// looked at, so truex reads true. A vertical tab is not skipped, unlike in read_int_value.
INSTANTIATE_TEST_SUITE_P(Table, ReadBoolValue, testing::Values(
    bool_case{"true}", true},
    bool_case{" false", false},
    bool_case{"\tfalse", false},
    bool_case{"truex", true},
    bool_case{"true1", true},
    bool_case{"falsey", false},
    bool_case{"True", std::nullopt},
    bool_case{"TRUE", std::nullopt},
    bool_case{"1", std::nullopt},
    bool_case{"0", std::nullopt},
    bool_case{"\"true\"", std::nullopt},
    bool_case{"null", std::nullopt},
    bool_case{"tru", std::nullopt},
    bool_case{"fals", std::nullopt},
    bool_case{"\vtrue", std::nullopt},
    bool_case{"", std::nullopt}));

// Nothing is read at no_position, and the true already held stays.
TEST(ReadBoolValueNone, IsFalse) {
  bool value = true;
  EXPECT_FALSE(read_bool_value("true", no_position, value));
  EXPECT_TRUE(value);
}

struct string_case {
  std::string after_colon;
  std::optional<std::string> value;  // nullopt: nothing read
};

class ReadStringValue : public testing::TestWithParam<string_case> {};

// The value starts as "before", so a failed read can be seen to store nothing.
TEST_P(ReadStringValue, DecodesTheTwoByteEscapes) {
  const string_case& c = GetParam();
  std::string value = "before";
  const bool read = read_string_value(":" + c.after_colon, colon_at_start, value);
  ASSERT_EQ(read, c.value.has_value()) << c.after_colon;
  EXPECT_EQ(value, read ? *c.value : "before") << c.after_colon;
}

INSTANTIATE_TEST_SUITE_P(Table, ReadStringValue, testing::Values(
    string_case{R"("abc"})", "abc"},
    string_case{R"("")", ""},
    string_case{R"( "abc")", "abc"},
    string_case{"\t\"abc\"", "abc"},
    string_case{R"("a\"b")", "a\"b"},
    string_case{R"("a\\b")", "a\\b"},
    string_case{R"("a\nb")", "a\nb"},
    string_case{R"("a\rb")", "a\rb"},
    string_case{R"("a\tb")", "a\tb"},
    string_case{R"("\u0041")", "u0041"},
    string_case{R"("\/")", "/"},
    string_case{R"("\b")", "b"},
    string_case{R"("abc"def)", "abc"},
    string_case{R"("ab\)", "ab\\"},
    string_case{R"("abc\"})", "abc\"}"},
    string_case{R"(")", ""},
    string_case{"\"a\0b\""s, "a\0b"s},
    string_case{"\"\xC3\xA9\xFF\"", "\xC3\xA9\xFF"},
    string_case{"abc", std::nullopt},
    string_case{"'abc'", std::nullopt},
    string_case{"123", std::nullopt},
    string_case{"null", std::nullopt},
    string_case{"", std::nullopt},
    string_case{" \t ", std::nullopt},
    string_case{"\v\"abc\"", std::nullopt}));

TEST(ReadStringValueNone, IsFalse) {
  std::string value = "kept";
  EXPECT_FALSE(read_string_value(R"("abc")", no_position, value));
  EXPECT_EQ(value, "kept");
}

// find_value_start gives the colon after "title"; with no closing quote the read still succeeds
// and keeps both closing braces.
TEST(ReadStringValueUnterminated, TakesTheRestOfTheArgsText) {
  const std::string args = R"({"title":"abc}})";
  std::string title;
  ASSERT_TRUE(read_string_value(args, find_value_start(args, "title"), title));
  EXPECT_EQ(title, "abc}}");
}

}  // namespace
