#pragma once
// Reading request fields without a JSON parser: a field is the first quoted occurrence of its name, and its value
// starts after the next colon. No Windows header here; these are plain text functions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The colon position of a field that cannot be found.
inline constexpr std::size_t no_position = std::string_view::npos;

// Position of the first colon after the first occurrence of "name" (quotes included), or no_position.
std::size_t find_value_start(std::string_view text, std::string_view name);

// A decimal integer with optional sign, saturating at the 64-bit limits. Stores 0 when nothing is read, and leaves
// value untouched only when colon is no_position.
bool read_int_value(std::string_view text, std::size_t colon, std::int64_t& value);

// A value that begins with true or false. Stores only on success.
bool read_bool_value(std::string_view text, std::size_t colon, bool& value);

// A double-quoted string with the escapes \" \\ \n \r \t (any other escaped byte stands for itself); without a
// closing quote it runs to the end of the text. Stores only on success.
bool read_string_value(std::string_view text, std::size_t colon, std::string& value);
