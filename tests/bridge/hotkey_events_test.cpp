// Hotkey events of the real input_bridge.exe for keys injected with SendInput by this program. The key state is
// the prefix's, shared by every program in it, so these tests run one at a time and release what they press.

#include "bridge_process.h"
#include "injected_keys.h"
#include "hotkey_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr WORD VK_K = 'K';
constexpr WORD VK_J = 'J';
constexpr WORD VK_A = 'A';

// The keys these tests press; all are released before each test, in case an earlier run was killed holding one.
constexpr WORD used_keys[] = {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN,
                              VK_RWIN,   VK_SHIFT,  VK_CONTROL,  VK_MENU,     VK_K,     VK_J,    VK_A,
                              VK_F5};

// Wine caches the async key state per thread; a new thread asks the server afresh.
bool key_down_now(WORD vk) {
  bool down = false;
  std::thread([&] { down = (GetAsyncKeyState(vk) & 0x8000) != 0; }).join();
  return down;
}

class HotkeyEvents : public testing::Test {
 protected:
  void SetUp() override {
    for (const WORD vk : used_keys) inject_key(vk, false);
  }

  // The answer must carry the identifier the test expects: the events name it.
  void register_key(std::string_view key, int hotkey_id) {
    const int id = next_request_id_++;
    EXPECT_EQ(bridge_.request(register_request(id, "\"" + std::string(key) + "\"")), registered_answer(id, hotkey_id))
        << key;
  }

  void unregister(std::string_view hotkey_id_json) {
    const int id = next_request_id_++;
    EXPECT_EQ(bridge_.request(unregister_request(id, hotkey_id_json)), empty_answer(id));
  }

  void press(std::initializer_list<WORD> vks) {
    for (const WORD vk : vks) EXPECT_TRUE(keys_.press(vk)) << "key down " << vk;
  }

  void release(std::initializer_list<WORD> vks) {
    for (const WORD vk : vks) EXPECT_TRUE(keys_.release(vk)) << "key up " << vk;
  }

  void expect_lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) EXPECT_EQ(bridge_.read_line(std::chrono::seconds(10)), line);
  }

  // Nothing was written since the last expected line.
  void expect_nothing_written() {
    const int id = next_request_id_++;
    EXPECT_EQ(bridge_.request(sync_request(id)), sync_answer(id));
  }

  BridgeProcess bridge_;
  held_keys keys_;
  int next_request_id_ = 1;
};

TEST_F(HotkeyEvents, EmptyTableWritesNothingAndKeysPassOn) {
  expect_nothing_written();  // the hook is installed before the first answer
  press({VK_LCONTROL, VK_K});
  EXPECT_TRUE(key_down_now(VK_K));
  release({VK_K, VK_LCONTROL});
  expect_nothing_written();
}

TEST_F(HotkeyEvents, HeldKeyWritesOneDownAndOneUp) {
  register_key("Ctrl+Shift+K", 1);
  press({VK_LCONTROL, VK_LSHIFT, VK_K});
  expect_lines({down(1, "Ctrl+Shift+K")});
  // The key went on to the system: the hook never swallows it.
  EXPECT_TRUE(key_down_now(VK_K));
  press({VK_K, VK_K, VK_K});  // the repeats of a held key
  expect_nothing_written();
  release({VK_K});
  expect_lines({up(1, "Ctrl+Shift+K")});
  release({VK_LSHIFT, VK_LCONTROL});
  expect_nothing_written();
}

// F5 fires with extra modifiers held, Ctrl+F5 with its Ctrl and more; both in id order. With Alt held the system
// sends WM_SYSKEYDOWN and WM_SYSKEYUP, which are presses and releases all the same.
TEST_F(HotkeyEvents, ExtraModifiersStillMatch) {
  register_key("F5", 1);
  register_key("Ctrl+F5", 2);
  press({VK_RCONTROL, VK_LMENU, VK_RSHIFT, VK_F5});
  expect_lines({down(1, "F5"), down(2, "Ctrl+F5")});
  release({VK_F5});
  expect_lines({up(1, "F5"), up(2, "Ctrl+F5")});
  release({VK_RSHIFT, VK_LMENU, VK_RCONTROL});
  expect_nothing_written();
}

TEST_F(HotkeyEvents, ModifierReleasedFirstLeavesItsHotkeyDown) {
  register_key("F5", 1);
  register_key("Ctrl+F5", 2);
  press({VK_LCONTROL, VK_F5});
  expect_lines({down(1, "F5"), down(2, "Ctrl+F5")});
  release({VK_LCONTROL});
  release({VK_F5});
  expect_lines({up(1, "F5")});
  expect_nothing_written();
  // Ctrl+F5 is still down, so a new press with Ctrl fires F5 alone; its release with Ctrl ends both.
  press({VK_LCONTROL, VK_F5});
  expect_lines({down(1, "F5")});
  expect_nothing_written();
  release({VK_F5});
  expect_lines({up(1, "F5"), up(2, "Ctrl+F5")});
  release({VK_LCONTROL});
  expect_nothing_written();
}

TEST_F(HotkeyEvents, RequiredModifierReleasedBeforeTheMainKey) {
  register_key("Ctrl+Shift+K", 1);
  press({VK_LCONTROL, VK_LSHIFT, VK_K});
  expect_lines({down(1, "Ctrl+Shift+K")});
  release({VK_LSHIFT});
  release({VK_K});
  expect_nothing_written();
  // Still down: a new press writes nothing, and the release with both modifiers held ends it.
  press({VK_LSHIFT, VK_K});
  expect_nothing_written();
  release({VK_K});
  expect_lines({up(1, "Ctrl+Shift+K")});
  release({VK_LSHIFT, VK_LCONTROL});
  expect_nothing_written();
}

TEST_F(HotkeyEvents, ReleaseWithoutPressWritesNothing) {
  register_key("Ctrl+K", 1);
  press({VK_LCONTROL});
  release({VK_K});
  expect_nothing_written();
  press({VK_K});
  expect_lines({down(1, "Ctrl+K")});
  release({VK_K, VK_LCONTROL});
  expect_lines({up(1, "Ctrl+K")});
}

// A key-down of the main key counts whenever the modifiers are held, also when the key itself went down first:
// the modifiers are read at the moment of the event, right after they changed.
TEST_F(HotkeyEvents, MainKeyDownBeforeItsModifiersFiresOnTheNextKeyDown) {
  register_key("Ctrl+Shift+K", 1);
  press({VK_K});
  press({VK_LCONTROL, VK_LSHIFT});
  expect_nothing_written();
  press({VK_K});
  expect_lines({down(1, "Ctrl+Shift+K")});
  release({VK_K});
  expect_lines({up(1, "Ctrl+Shift+K")});
}

TEST_F(HotkeyEvents, ModifierHotkeyAbortedOnceByAnotherKey) {
  register_key("Ctrl+K", 1);
  register_key("ControlLeft", 2);
  press({VK_K});  // down before Ctrl: its release below aborts nothing and ends nothing
  press({VK_LCONTROL});
  expect_lines({down(2, "ControlLeft")});
  release({VK_K});
  expect_nothing_written();
  // The abort comes before the hotkeys that the same key-down fires.
  press({VK_K});
  expect_lines({aborted(2, "ControlLeft"), down(1, "Ctrl+K")});
  press({VK_K, VK_J});
  release({VK_J});
  expect_nothing_written();
  // Ctrl+K is not a modifier hotkey: it stays down through other keys and ends with its release.
  release({VK_K});
  expect_lines({up(1, "Ctrl+K")});
  release({VK_LCONTROL});
  expect_nothing_written();
  // Aborted presses leave no trace: the next press of left Ctrl fires again.
  press({VK_LCONTROL});
  expect_lines({down(2, "ControlLeft")});
  release({VK_LCONTROL});
  expect_lines({up(2, "ControlLeft")});
}

TEST_F(HotkeyEvents, ModifierKeysAbortNothing) {
  register_key("ControlLeft", 1);
  press({VK_LCONTROL});
  expect_lines({down(1, "ControlLeft")});
  for (const WORD vk : {VK_LSHIFT, VK_RSHIFT, VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN}) {
    press({vk});
    release({vk});
  }
  expect_nothing_written();
  press({VK_A});
  expect_lines({aborted(1, "ControlLeft")});
  release({VK_A, VK_LCONTROL});
  expect_nothing_written();
}

TEST_F(HotkeyEvents, AbortComesBeforeTheDownOfTheSameKeyEvent) {
  register_key("ShiftLeft", 1);
  register_key("Shift+K", 2);
  press({VK_LSHIFT});
  expect_lines({down(1, "ShiftLeft")});
  press({VK_K});
  expect_lines({aborted(1, "ShiftLeft"), down(2, "Shift+K")});
  release({VK_K});
  expect_lines({up(2, "Shift+K")});
  release({VK_LSHIFT});
  expect_nothing_written();
}

// The generic codes are not left or right modifier keys: a key-down that carries one aborts like any other key.
class GenericModifierCode : public HotkeyEvents, public testing::WithParamInterface<WORD> {};

TEST_P(GenericModifierCode, Aborts) {
  register_key("ControlLeft", 1);
  press({VK_LCONTROL});
  expect_lines({down(1, "ControlLeft")});
  press({GetParam()});
  expect_lines({aborted(1, "ControlLeft")});
  release({GetParam(), VK_LCONTROL});
  expect_nothing_written();
}

INSTANTIATE_TEST_SUITE_P(Codes, GenericModifierCode, testing::Values(VK_SHIFT, VK_CONTROL, VK_MENU));

TEST_F(HotkeyEvents, SameKeyTextTwiceFiresTwiceInIdOrder) {
  register_key("Ctrl+K", 1);
  register_key("Ctrl+K", 2);
  press({VK_LCONTROL, VK_K});
  expect_lines({down(1, "Ctrl+K"), down(2, "Ctrl+K")});
  release({VK_K});
  expect_lines({up(1, "Ctrl+K"), up(2, "Ctrl+K")});
}

TEST_F(HotkeyEvents, EntryUnregisteredWhileDownStaysSilent) {
  register_key("K", 1);
  register_key("Ctrl+K", 2);
  press({VK_LCONTROL, VK_K});
  expect_lines({down(1, "K"), down(2, "Ctrl+K")});
  unregister("1");
  release({VK_K});
  expect_lines({up(2, "Ctrl+K")});
  press({VK_K});
  release({VK_K});
  expect_lines({down(2, "Ctrl+K"), up(2, "Ctrl+K")});
}

TEST_F(HotkeyEvents, UnregisterTakesTheLow32BitsAndIgnoresUnknownIds) {
  register_key("K", 1);
  register_key("J", 2);
  for (const char* unknown : {"3", "0", "-1", "2147483648", "-4294967296"}) unregister(unknown);
  unregister("4294967297");  // identifier 1
  press({VK_K, VK_J});
  release({VK_J, VK_K});
  expect_lines({down(2, "J"), up(2, "J")});
  expect_nothing_written();
}

TEST_F(HotkeyEvents, KeyIsReportedAsRegistered) {
  register_key("Shift+Ctrl+A", 1);
  register_key("Ctrl+Ctrl+A", 2);
  register_key("Control+Shift+A", 3);
  press({VK_RSHIFT, VK_RCONTROL, VK_A});
  expect_lines({down(1, "Shift+Ctrl+A"), down(2, "Ctrl+Ctrl+A"), down(3, "Control+Shift+A")});
  release({VK_A});
  expect_lines({up(1, "Shift+Ctrl+A"), up(2, "Ctrl+Ctrl+A"), up(3, "Control+Shift+A")});
}

// Each required modifier is satisfied by its left or its right key, and a missing one prevents the match.
struct modifier_case {
  const char* key;
  std::vector<WORD> held;
  bool fires;
};

class RequiredModifiers : public HotkeyEvents, public testing::WithParamInterface<modifier_case> {};

TEST_P(RequiredModifiers, DecideTheMatch) {
  const modifier_case& c = GetParam();
  register_key(c.key, 1);
  for (const WORD vk : c.held) press({vk});
  press({VK_K});
  release({VK_K});
  if (c.fires) expect_lines({down(1, c.key), up(1, c.key)});
  expect_nothing_written();
}

INSTANTIATE_TEST_SUITE_P(Table, RequiredModifiers, testing::Values(
    modifier_case{"Ctrl+K", {VK_RCONTROL}, true},
    modifier_case{"Shift+K", {VK_RSHIFT}, true},
    modifier_case{"Alt+K", {VK_RMENU}, true},
    modifier_case{"Alt+K", {VK_LMENU}, true},
    modifier_case{"Win+K", {VK_LWIN}, true},
    modifier_case{"Meta+K", {VK_RWIN}, true},
    modifier_case{"Ctrl+Alt+Shift+Win+K", {VK_LCONTROL, VK_RMENU, VK_LSHIFT, VK_RWIN}, true},
    modifier_case{"Ctrl+K", {}, false},
    modifier_case{"Ctrl+K", {VK_LSHIFT, VK_LMENU, VK_LWIN}, false},
    modifier_case{"Ctrl+Shift+K", {VK_LCONTROL}, false},
    modifier_case{"Win+K", {VK_LCONTROL, VK_LSHIFT, VK_LMENU}, false}));

}  // namespace
