// register_hotkey and unregister_hotkey through the real input_bridge.exe: identifiers, answers and error texts.

#include "bridge_process.h"
#include "hotkey_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HotkeyRegistration, AnswersAtTheStartOfARun) {
  BridgeProcess bridge;
  EXPECT_EQ(bridge.request(register_request(3, R"("Ctrl+Shift+K")")), registered_answer(3, 1));
  EXPECT_EQ(bridge.request(register_request(4, R"("ctrl+k")")), error_answer(4, R"("unsupported key: ctrl+k")"));
  EXPECT_EQ(bridge.request(R"({"id":5,"cmd":"register_hotkey","args":{}})"), error_answer(5, R"("missing 'key'")"));
  EXPECT_EQ(bridge.request(unregister_request(6, "1")), empty_answer(6));
  EXPECT_EQ(bridge.request(unregister_request(6, "1")), empty_answer(6));
  // \u is no escape of the field readers: it stands for the letter u.
  EXPECT_EQ(bridge.request(register_request(7, R"("Ctrl+\u0041")")),
            error_answer(7, R"("unsupported key: Ctrl+u0041")"));
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

TEST(HotkeyRegistration, IdentifiersAreNeverReusedAndFailuresTakeNone) {
  BridgeProcess bridge;
  EXPECT_EQ(bridge.request(register_request(1, R"("A")")), registered_answer(1, 1));
  EXPECT_EQ(bridge.request(register_request(2, R"("a")")), error_answer(2, R"("unsupported key: a")"));
  EXPECT_EQ(bridge.request(register_request(3, R"("B")")), registered_answer(3, 2));
  EXPECT_EQ(bridge.request(unregister_request(4, "2")), empty_answer(4));
  EXPECT_EQ(bridge.request(register_request(5, R"("B")")), registered_answer(5, 3));
  EXPECT_EQ(bridge.request(register_request(6, R"("B")")), registered_answer(6, 4));
  EXPECT_EQ(bridge.request(unregister_request(7, "4294967297")), empty_answer(7));
  EXPECT_EQ(bridge.request(unregister_request(8, "3")), empty_answer(8));
  EXPECT_EQ(bridge.request(unregister_request(9, "4")), empty_answer(9));
  // The table is empty now; the counter goes on all the same.
  EXPECT_EQ(bridge.request(register_request(10, R"("A")")), registered_answer(10, 5));
}

TEST(HotkeyRegistration, ErrorNamesTheWholeKeyTextQuoted) {
  BridgeProcess bridge;
  EXPECT_EQ(bridge.request(register_request(1, R"("Ctrl+A+B")")), error_answer(1, R"("unsupported key: Ctrl+A+B")"));
  EXPECT_EQ(bridge.request(register_request(2, R"("")")), error_answer(2, R"("unsupported key: ")"));
  EXPECT_EQ(bridge.request(register_request(3, R"("Ctrl+\"\\\t")")),
            error_answer(3, R"("unsupported key: Ctrl+\"\\\t")"));
  EXPECT_EQ(bridge.request(register_request(4, R"("F4294967297")")),
            error_answer(4, R"("unsupported key: F4294967297")"));
  EXPECT_EQ(bridge.request(register_request(5, R"(  "Ctrl+Shift+K")")), registered_answer(5, 1));
}

struct refused_request {
  std::string line;
  std::string error_json;
};

class MissingField : public testing::TestWithParam<refused_request> {};

TEST_P(MissingField, IsRefusedAndTakesNoIdentifier) {
  BridgeProcess bridge;
  EXPECT_EQ(bridge.request(GetParam().line), error_answer(1, GetParam().error_json));
  EXPECT_EQ(bridge.request(register_request(2, R"("A")")), registered_answer(2, 1));
}

INSTANTIATE_TEST_SUITE_P(Table, MissingField, testing::Values(
    refused_request{R"({"id":1,"cmd":"register_hotkey"})", R"("missing 'key'")"},
    refused_request{R"({"id":1,"cmd":"register_hotkey","args":{"other":"A"}})", R"("missing 'key'")"},
    refused_request{register_request(1, "5"), R"("missing 'key'")"},
    refused_request{register_request(1, "null"), R"("missing 'key'")"},
    refused_request{register_request(1, "'A'"), R"("missing 'key'")"},
    refused_request{R"({"id":1,"cmd":"register_hotkey","args":{"key" "A"}})", R"("missing 'key'")"},
    // A command reads its fields from the args text only.
    refused_request{R"({"id":1,"key":"A","cmd":"register_hotkey","args":{}})", R"("missing 'key'")"},
    refused_request{R"({"id":1,"cmd":"unregister_hotkey"})", R"("missing 'hotkey_id'")"},
    refused_request{R"({"id":1,"cmd":"unregister_hotkey","args":{}})", R"("missing 'hotkey_id'")"},
    refused_request{unregister_request(1, R"("1")"), R"("missing 'hotkey_id'")"},
    refused_request{unregister_request(1, "null"), R"("missing 'hotkey_id'")"},
    refused_request{unregister_request(1, "true"), R"("missing 'hotkey_id'")"},
    refused_request{unregister_request(1, "-"), R"("missing 'hotkey_id'")"}));

// The fixture starts the counter two short of the largest identifier.
TEST(HotkeyRegistration, LastIdentifierIsHandedOutOnceThenRegistrationIsRefused) {
  BridgeProcess bridge(L"hotkey_ids_near_end.exe");
  EXPECT_EQ(bridge.request(register_request(1, R"("A")")), registered_answer(1, 2147483646));
  EXPECT_EQ(bridge.request(register_request(2, R"("B")")), registered_answer(2, 2147483647));
  EXPECT_EQ(bridge.request(register_request(3, R"("C")")), error_answer(3, R"("no hotkey identifiers left")"));
  EXPECT_EQ(bridge.request(register_request(4, R"("c")")), error_answer(4, R"("unsupported key: c")"));
  EXPECT_EQ(bridge.request(unregister_request(5, "2147483647")), empty_answer(5));
  EXPECT_EQ(bridge.request(register_request(6, R"("C")")), error_answer(6, R"("no hotkey identifiers left")"));
  EXPECT_EQ(bridge.request(unregister_request(7, "-2")), empty_answer(7));
  bridge.close_input();
  EXPECT_EQ(bridge.wait_for_exit(), 0u);
}

}  // namespace
