/*
 * Decides from a lower-cased adapter name whether a tunnel driver gave it, by testing a fixed list
 * of name patterns in turn.
 */
#include "adapters.h"

namespace {

enum class match_kind { contains, equals, begins_with };

struct name_pattern {
  std::wstring_view text;
  match_kind kind;
};

// The patterns are lower case and compared unit for unit, so the name must already be lower case;
// any one match is enough.
constexpr name_pattern tunnel_name_patterns[] = {
    {L"sing-tun", match_kind::contains},
    {L"kiv-tun0", match_kind::equals},
    {L"easytier", match_kind::contains},
    {L"et_", match_kind::begins_with},
};

bool pattern_matches(const name_pattern& pattern, std::wstring_view name) {
  switch (pattern.kind) {
    case match_kind::contains:
      return name.find(pattern.text) != std::wstring_view::npos;
    case match_kind::equals:
      return name == pattern.text;
    case match_kind::begins_with:
      // substr stops at the end of the name, so a name shorter than the pattern does not match.
      return name.substr(0, pattern.text.size()) == pattern.text;
  }
  return false;
}

}  // namespace

bool adapter_name_matches(std::wstring_view lower_name) {
  for (const name_pattern& pattern : tunnel_name_patterns) {
    if (pattern_matches(pattern, lower_name)) return true;
  }
  return false;
}
