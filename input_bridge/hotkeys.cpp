// The hotkey table, the key-text grammar and the two commands that change the table.

#include "hotkeys.h"

#include "commands.h"
#include "output_lines.h"
#include "request_fields.h"

#include <limits>
#include <utility>

std::map<std::int32_t, hotkey_entry> hotkey_table;
std::int32_t next_hotkey_id = 1;

namespace {

constexpr std::string_view missing_key_error = "missing 'key'";
constexpr std::string_view unsupported_key_error = "unsupported key: ";
constexpr std::string_view missing_hotkey_id_error = "missing 'hotkey_id'";
constexpr std::string_view ids_exhausted_error = "no hotkey identifiers left";

// The identifier counter is a signed 32-bit number that never repeats a value. Once 2147483647 has been handed out
// there is no next one: further registrations are refused with ids_exhausted_error (the table and every
// registered hotkey stay as they are), rather than overflowing or reusing an identifier.
bool hotkey_ids_exhausted = false;

struct key_name {
  std::string_view name;
  std::uint32_t value;
};

constexpr key_name modifier_names[] = {
    {"Ctrl", modifier_ctrl}, {"Control", modifier_ctrl}, {"Alt", modifier_alt}, {"Menu", modifier_alt},
    {"Shift", modifier_shift}, {"Win", modifier_win},     {"Meta", modifier_win},
};

constexpr key_name main_key_names[] = {
    {"CapsLock", 0x14},    {"Tab", 0x09},         {"Space", 0x20},      {"Escape", 0x1B},
    {"Enter", 0x0D},       {"Backquote", 0xC0},   {"`", 0xC0},          {"AltLeft", 0xA4},
    {"AltRight", 0xA5},    {"ShiftLeft", 0xA0},   {"ShiftRight", 0xA1}, {"ControlLeft", 0xA2},
    {"ControlRight", 0xA3},
};

constexpr std::uint32_t vk_f1 = 0x70;
constexpr int f_key_count = 24;

template <std::size_t N>
bool find_name(const key_name (&names)[N], std::string_view text, std::uint32_t& value) {
  for (const key_name& entry : names) {
    if (entry.name == text) {
      value = entry.value;
      return true;
    }
  }
  return false;
}

bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The number after the "F", read the way atoi reads it (white space, one sign, digits up to the first non-digit,
// no digits reading as 0). atoi has no defined result beyond the int range; here the value stops growing once it
// is past the F keys, so "F4294967297" or "F00000000000000000005x" can never wrap into 1 to 24.
bool read_f_key_number(std::string_view text, int& number) {
  std::size_t p = 0;
  while (p < text.size() && is_c_space(text[p])) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }
  int n = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
    if (n <= f_key_count) n = n * 10 + (text[p] - '0');
  }
  if (negative || n < 1 || n > f_key_count) return false;
  number = n;
  return true;
}

}  // namespace

bool lookup_main_key(std::string_view text, std::uint32_t& vk) {
  if (find_name(main_key_names, text, vk)) return true;
  if (text.size() == 1) {
    if (text[0] < 'A' || text[0] > 'Z') return false;
    vk = static_cast<std::uint32_t>(text[0]);  // a capital letter is its own key code
    return true;
  }
  if (text.empty() || text[0] != 'F') return false;
  int number = 0;
  if (!read_f_key_number(text.substr(1), number)) return false;
  vk = vk_f1 + static_cast<std::uint32_t>(number - 1);
  return true;
}

bool parse_key_text(std::string_view text, std::uint32_t& modifiers, std::uint32_t& vk) {
  std::uint32_t bits = 0;
  std::string_view rest = text;
  for (std::size_t plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
    std::uint32_t bit = 0;
    if (!find_name(modifier_names, rest.substr(0, plus), bit)) return false;
    bits |= bit;
    rest.remove_prefix(plus + 1);
  }
  if (!lookup_main_key(rest, vk)) return false;
  modifiers = bits;
  return true;
}

void handle_register_hotkey(std::int32_t request_id, std::string_view args) {
  std::string key_text;
  if (!read_string_value(args, find_value_start(args, "key"), key_text)) {
    send_response(request_id, false, "", missing_key_error);
    return;
  }
  std::uint32_t modifiers = 0;
  std::uint32_t vk = 0;
  if (!parse_key_text(key_text, modifiers, vk)) {
    send_response(request_id, false, "", std::string(unsupported_key_error) + key_text);
    return;
  }
  if (hotkey_ids_exhausted) {
    send_response(request_id, false, "", ids_exhausted_error);
    return;
  }

  const std::int32_t id = next_hotkey_id;
  if (id == std::numeric_limits<std::int32_t>::max()) {
    hotkey_ids_exhausted = true;
  } else {
    next_hotkey_id = id + 1;
  }
  hotkey_table[id] = hotkey_entry{id, modifiers, vk, std::move(key_text), false, false};
  send_response(request_id, true, "{\"hotkey_id\":" + std::to_string(id) + "}", "");
}

void handle_unregister_hotkey(std::int32_t request_id, std::string_view args) {
  std::int64_t value = 0;
  if (!read_int_value(args, find_value_start(args, "hotkey_id"), value)) {
    send_response(request_id, false, "", missing_hotkey_id_error);
    return;
  }
  // The low 32 bits, as two's complement, like the request id: 4294967297 names identifier 1.
  hotkey_table.erase(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
  send_response(request_id, true, EMPTY_OBJECT_TEXT, "");
}
