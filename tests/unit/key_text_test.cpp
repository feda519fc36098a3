// Key-text parsing tests.

#include "hotkeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

using namespace std::string_literals;

namespace {

// One table row: the text, whether parse_key_text accepts it, and for an accepted text the
// expected modifier bits and main key code. As the rows show, Alt is 1, Ctrl 2, Shift 4 and Win 8.
struct key_case {
  std::string text;
  bool ok;
  std::uint32_t modifiers;
  std::uint32_t vk;
};

// Prints only the text, so that a failed row is named by its input in the test output.
std::ostream& operator<<(std::ostream& out, const key_case& c) { return out << '"' << c.text << '"'; }

key_case accepted(std::string text, std::uint32_t modifiers, std::uint32_t vk) { return {std::move(text), true, modifiers, vk}; }
// The zeros of a refused row are never compared.
key_case refused(std::string text) { return {std::move(text), false, 0, 0}; }

class KeyText : public testing::TestWithParam<key_case> {};

TEST_P(KeyText, ParsesToModifiersAndMainKey) {
  const key_case& c = GetParam();
  // Sentinels show that a failure stores nothing.
  std::uint32_t modifiers = 0xDEAD;
  std::uint32_t vk = 0xBEEF;
  // ASSERT, so a row whose acceptance is wrong stops before its values are compared.
  ASSERT_EQ(parse_key_text(c.text, modifiers, vk), c.ok);
  if (c.ok) {
    EXPECT_EQ(modifiers, c.modifiers);
    EXPECT_EQ(vk, c.vk);
  } else {
    EXPECT_EQ(modifiers, 0xDEADu);
  }
}

// Modifiers combine as bits, whatever their order and however often they repeat: Ctrl+Shift+K and
// Shift+Ctrl+K both give 2 | 4 = 6, and Ctrl and Control set the same bit. The left and right
// modifier keys are main keys of their own, so Shift+AltLeft has the Shift bit with AltLeft as its
// main key.
INSTANTIATE_TEST_SUITE_P(Accepted, KeyText, testing::Values(
    accepted("Ctrl+Shift+K", 6, 0x4B),
    accepted("K", 0, 0x4B),
    accepted("Shift+Ctrl+K", 6, 0x4B),
    accepted("Ctrl+Control+Alt+Menu+A", 3, 0x41),
    accepted("Win+Meta+Tab", 8, 0x09),
    accepted("Shift+Shift+Shift+Z", 4, 0x5A),
    accepted("Meta+Alt+Shift+Control+A", 15, 0x41),
    accepted("A", 0, 0x41),
    accepted("CapsLock", 0, 0x14),
    accepted("Space", 0, 0x20),
    accepted("Escape", 0, 0x1B),
    accepted("Enter", 0, 0x0D),
    accepted("Backquote", 0, 0xC0),
    accepted("`", 0, 0xC0),
    accepted("Alt+Backquote", 1, 0xC0),
    accepted("Alt+`", 1, 0xC0),
    accepted("ControlLeft", 0, 0xA2),
    accepted("ControlRight", 0, 0xA3),
    accepted("ShiftLeft", 0, 0xA0),
    accepted("ShiftRight", 0, 0xA1),
    accepted("AltLeft", 0, 0xA4),
    accepted("AltRight", 0, 0xA5),
    accepted("Shift+AltLeft", 4, 0xA4),
    accepted("Ctrl+ControlLeft", 2, 0xA2)));

// The F keys as atoi reads the number after the "F"; a lone "F" is the letter.
INSTANTIATE_TEST_SUITE_P(FKeys, KeyText, testing::Values(
    accepted("F", 0, 0x46),
    accepted("Ctrl+F", 2, 0x46),
    accepted("F1", 0, 0x70),
    accepted("F01", 0, 0x70),
    accepted("F1x", 0, 0x70),
    accepted("F01x2", 0, 0x70),
    accepted("F 5", 0, 0x74),
    accepted("F\t\v\f\r\n5", 0, 0x74),
    accepted("F5 ", 0, 0x74),
    accepted("F12", 0, 0x7B),
    accepted("F24", 0, 0x87),
    accepted("Ctrl+F5", 2, 0x74),
    accepted("F0000000000000000000000024", 0, 0x87),
    refused("F0"),
    refused("F00"),
    refused("F25"),
    refused("F-1"),
    refused("F-0"),
    refused("F - 5"),
    refused("Fx"),
    refused("Ff1"),
    refused("F\0"s "5"),
    // Beyond the int range: no wrap-around into 1 to 24 at 32 or 64 bits.
    refused("F4294967296"),
    refused("F4294967297"),
    refused("F4294967301"),
    refused("F-4294967291"),
    refused("F18446744073709551621"),
    refused("F99999999999999999999999999999999999999")));

// The text must match exactly and in case: no spaces around or after a part, no empty part between
// plus signs, exactly one main key, and no modifier name used as the main key. A key outside the
// table, such as 1, Delete, Left or LWin, is refused even with a modifier.
INSTANTIATE_TEST_SUITE_P(Refused, KeyText, testing::Values(
    refused(""),
    refused("Ctrl"),
    refused("Shift"),
    refused("Win"),
    refused("Ctrl+Shift"),
    refused("Ctrl+"),
    refused("Ctrl++A"),
    refused("+A"),
    refused("+"),
    refused("Ctrl+A+B"),
    refused("F+A"),
    refused("F+5"),
    refused("ctrl+a"),
    refused("Ctrl+a"),
    refused("CTRL+A"),
    refused("tab"),
    refused("a"),
    refused(" Ctrl+A"),
    refused("Ctrl +A"),
    refused("Ctrl+ A"),
    refused("Ctrl+A "),
    refused("Backquote "),
    refused("Shift\0"s "+A"),
    refused("A\0"s),
    refused("Alt+``"),
    refused("Ctrl+1"),
    refused("Ctrl+Delete"),
    refused("Ctrl+Left"),
    refused("Ctrl+Control"),
    refused("LWin")));

// Walks all 256 byte values: only A to Z, each with a code equal to its byte, and the back tick,
// as 0xC0, are one-byte main keys, so lower case letters and digits are refused.
TEST(MainKey, SingleBytesAreCapitalLettersOrTheBackTick) {
  for (int b = 0; b <= 0xFF; ++b) {
    const std::string text(1, static_cast<char>(b));
    std::uint32_t vk = 0;
    const bool ok = lookup_main_key(text, vk);
    if (b >= 'A' && b <= 'Z') {
      EXPECT_TRUE(ok && vk == static_cast<std::uint32_t>(b)) << "byte " << b;
    } else if (b == '`') {
      EXPECT_TRUE(ok && vk == 0xC0u);
    } else {
      EXPECT_FALSE(ok) << "byte " << b;
    }
  }
}

// Fn maps to 0x6F + n, so F1 is 0x70 and F24 is 0x87, as in the F key rows.
TEST(MainKey, EveryFKeyFromOneTo24) {
  for (int n = 1; n <= 24; ++n) {
    std::uint32_t vk = 0;
    EXPECT_TRUE(lookup_main_key("F" + std::to_string(n), vk)) << n;
    EXPECT_EQ(vk, static_cast<std::uint32_t>(0x6F + n)) << n;
  }
}

}  // namespace
