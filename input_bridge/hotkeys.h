#pragma once
// The hotkey table and the grammar of key texts such as "Ctrl+Shift+K". No Windows header here: virtual-key codes
// are plain numbers, so the parser is tested as a plain function.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Bits of hotkey_entry::modifiers; the values of the system's MOD_ALT, MOD_CONTROL, MOD_SHIFT and MOD_WIN.
inline constexpr std::uint32_t modifier_alt = 1;
inline constexpr std::uint32_t modifier_ctrl = 2;
inline constexpr std::uint32_t modifier_shift = 4;
inline constexpr std::uint32_t modifier_win = 8;

struct hotkey_entry {
  std::int32_t id;
  std::uint32_t modifiers;
  std::uint32_t vk;
  std::string key_text;  // exactly as the request gave it; the events report it in this form
  bool is_down;          // the marks belong to the keyboard hook: it alone changes them
  bool is_aborted;
};

// Walked in ascending id order; the hook writes its lines in that order.
extern std::map<std::int32_t, hotkey_entry> hotkey_table;
extern std::int32_t next_hotkey_id;

// Modifier names, each before a plus sign, then one main key. Exact and case-sensitive, nothing trimmed.
bool parse_key_text(std::string_view text, std::uint32_t& modifiers, std::uint32_t& vk);
bool lookup_main_key(std::string_view text, std::uint32_t& vk);
