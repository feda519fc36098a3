/*
 * Finds a named field in request text with a plain substring search, then reads an integer,
 * boolean or string value after its colon. find_value_start gives the colon position that each
 * reader takes as its start. A reader given no_position fails at once. Readers skip spaces and
 * tabs after the colon, and the integer reader saturates instead of overflowing.
 */
#include "request_fields.h"

#include <limits>

namespace {

bool is_space_or_tab(char c) { return c == ' ' || c == '\t'; }

// The bytes that strtoimax passes over in the "C" locale.
bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_spaces_and_tabs(std::string_view text, std::size_t colon) {
  std::size_t p = colon + 1;
  while (p < text.size() && is_space_or_tab(text[p])) ++p;
  return p;
}

char unescape(char c) {
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;  // \" and \\ included: every other escaped byte stands for itself
  }
}

}  // namespace

// The search ignores JSON structure. In {"note":"title","x":5}, the pattern "title" first matches
// the value of note, so the colon returned is the one after "x", and title reads as 5.
std::size_t find_value_start(std::string_view text, std::string_view name) {
  std::string pattern;
  pattern.reserve(name.size() + 2);
  pattern += '"';
  pattern += name;
  pattern += '"';
  const std::size_t found = text.find(pattern);
  if (found == std::string_view::npos) return no_position;
  // A name that is found with no colon after it gives npos, which equals no_position.
  return text.find(':', found + pattern.size());
}

bool read_int_value(std::string_view text, std::size_t colon, std::int64_t& value) {
  if (colon == no_position) return false;
  std::size_t p = skip_spaces_and_tabs(text, colon);
  while (p < text.size() && is_c_space(text[p])) ++p;

  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }

  // The magnitude is gathered unsigned and clamped, so that every digit is consumed without overflow.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : std::uint64_t{std::numeric_limits<std::int64_t>::max()};
  std::uint64_t magnitude = 0;
  bool any_digit = false;
  for (; p < text.size() && is_digit(text[p]); ++p) {
    any_digit = true;
    const unsigned digit = static_cast<unsigned>(text[p] - '0');
    // Clamp check for a positive value: with limit 9223372036854775807 and digit 8, (limit-8)/10
    // is 922337203685477579. Any larger magnitude would overflow, so it sticks at limit, and every
    // later digit keeps it there.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }

  if (!any_digit) {
    value = 0;
    return false;
  }
  if (!negative) {
    value = static_cast<std::int64_t>(magnitude);
  } else if (magnitude == limit) {
    value = std::numeric_limits<std::int64_t>::min();
  } else {
    value = -static_cast<std::int64_t>(magnitude);
  }
  return true;
}

bool read_bool_value(std::string_view text, std::size_t colon, bool& value) {
  if (colon == no_position) return false;
  const std::string_view rest = text.substr(skip_spaces_and_tabs(text, colon));
  // Only a prefix is compared, so "trueish" reads as true. A quoted "true" fails on its opening
  // quote.
  if (rest.substr(0, 4) == "true") {
    value = true;
    return true;
  }
  if (rest.substr(0, 5) == "false") {
    value = false;
    return true;
  }
  return false;
}

bool read_string_value(std::string_view text, std::size_t colon, std::string& value) {
  if (colon == no_position) return false;
  const std::size_t p = skip_spaces_and_tabs(text, colon);
  if (p >= text.size() || text[p] != '"') return false;

  // value is cleared only after the opening quote is seen, so an earlier failure leaves it as it
  // was.
  value.clear();
  for (std::size_t i = p + 1; i < text.size();) {
    const char b = text[i];
    if (b == '"') break;
    // A backslash that is the last byte of the text has nothing to escape, so it is copied as
    // itself.
    if (b == '\\' && i + 1 < text.size()) {
      value += unescape(text[i + 1]);
      i += 2;
    } else {
      value += b;
      i += 1;
    }
  }
  return true;
}
