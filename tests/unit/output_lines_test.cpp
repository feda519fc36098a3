/*
 * Checks the wire text that the output helpers build: json_quote for strings, response_line for
 * command answers and event_line for events. Table rows compare whole lines byte for byte, and one
 * test walks every printable and high byte to show that it passes through unchanged. No line here
 * ends in CR LF, so these helpers add none.
 */
#include "output_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace std::string_literals;

namespace {

// A raw text and its expected JSON string form, quotes included.
struct quote_case {
  std::string text;
  std::string quoted;
};

class JsonQuote : public testing::TestWithParam<quote_case> {};

TEST_P(JsonQuote, EscapesOnlyQuoteBackslashAndControlBytes) { EXPECT_EQ(json_quote(GetParam().text), GetParam().quoted); }

INSTANTIATE_TEST_SUITE_P(Table, JsonQuote, testing::Values(
    quote_case{"", R"("")"},
    quote_case{"abc", R"("abc")"},
    quote_case{"\t\n\r\"\\", R"("\t\n\r\"\\")"},
    quote_case{"\x00\x01\x08\x0C\x1B\x1F"s, R"("\u0000\u0001\u0008\u000c\u001b\u001f")"},
    quote_case{" /\x7F", "\" /\x7F\""},
    quote_case{"\xC3\xA9", "\"\xC3\xA9\""},
    quote_case{"\x80\xFF", "\"\x80\xFF\""}));

// Starts at 0x20 because the bytes below it are escaped; quote and backslash are skipped for the
// same reason.
TEST(JsonQuote, KeepsEveryPrintableAndHighByte) {
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b == '"' || b == '\\') continue;
    const std::string text(1, static_cast<char>(b));
    EXPECT_EQ(json_quote(text), "\"" + text + "\"") << "byte " << b;
  }
}

// The inputs of response_line and the line it must give; result goes in as raw text, error is
// quoted.
struct response_case {
  std::int32_t id;
  bool ok;
  std::string result;
  std::string error;
  std::string line;
};

class ResponseLine : public testing::TestWithParam<response_case> {};

TEST_P(ResponseLine, HasTheExactWireForm) {
  const response_case& c = GetParam();
  EXPECT_EQ(response_line(c.id, c.ok, c.result, c.error), c.line);
}

// ok picks the field: true writes result as it stands, with no check that it is JSON, false writes
// error through json_quote, and the other field is dropped. An empty chosen field is left out
// entirely, as in {"id":9,"ok":true}. The id is written in decimal over the whole int32 range,
// both limits included.
INSTANTIATE_TEST_SUITE_P(Table, ResponseLine, testing::Values(
    response_case{7, true, R"({"x":640,"y":360})", "", R"({"id":7,"ok":true,"result":{"x":640,"y":360}})"},
    response_case{12, true, "{}", "", R"({"id":12,"ok":true,"result":{}})"},
    response_case{4, true, R"({"hotkey_id":2})", "", R"({"id":4,"ok":true,"result":{"hotkey_id":2}})"},
    response_case{0, false, "", "missing 'id'", R"({"id":0,"ok":false,"error":"missing 'id'"})"},
    response_case{-3, false, "", "unknown command: a\"b\\c\t",
                  R"({"id":-3,"ok":false,"error":"unknown command: a\"b\\c\t"})"},
    response_case{-5, true, "{}", "", R"({"id":-5,"ok":true,"result":{}})"},
    response_case{std::numeric_limits<std::int32_t>::min(), true, "{}", "",
                  R"({"id":-2147483648,"ok":true,"result":{}})"},
    response_case{std::numeric_limits<std::int32_t>::max(), true, "{}", "",
                  R"({"id":2147483647,"ok":true,"result":{}})"},
    response_case{1, false, "", "a\nb\rc", R"({"id":1,"ok":false,"error":"a\nb\rc"})"},
    response_case{9, true, "", "", R"({"id":9,"ok":true})"},
    response_case{9, false, "", "", R"({"id":9,"ok":false})"},
    response_case{1, true, "abc", "ignored", R"({"id":1,"ok":true,"result":abc})"},
    response_case{1, false, "ignored", "e", R"({"id":1,"ok":false,"error":"e"})"}));

// The event name goes through json_quote even when empty; a non-empty fields text follows a comma
// as it stands, and an empty one drops the comma too.
TEST(EventLine, HasTheExactWireForm) {
  EXPECT_EQ(event_line("hotkey_down", R"("hotkey_id":3,"key":"Ctrl+F5")"),
            R"({"event":"hotkey_down","hotkey_id":3,"key":"Ctrl+F5"})");
  EXPECT_EQ(event_line("hook_install_failed", R"("code":5)"), R"({"event":"hook_install_failed","code":5})");
  EXPECT_EQ(event_line("", R"("code":5)"), R"({"event":"","code":5})");
  EXPECT_EQ(event_line("hotkey_down", ""), R"({"event":"hotkey_down"})");
  EXPECT_EQ(event_line("a\x1b\"", ""), R"({"event":"a\u001b\""})");
}

}  // namespace
