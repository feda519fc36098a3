#include "adapters.h"

#include <gtest/gtest.h>

TEST(LauncherAdapterNames, MatchesTheFourTunnelPatterns) {
  struct row {
    std::wstring_view lower_name;
    bool matches;
  };
  const row rows[] = {
      {L"sing-tun adapter", true},
      {L"tap sing-tun", true},
      {L"my easytier virtual ethernet", true},
      {L"easytier", true},
      {L"et_bridge", true},
      {L"et_", true},
      {L"my et_bridge", false},
      {L"ethernet", false},
      {L"et", false},
      {L"kiv-tun0", true},
      {L"kiv-tun0 #2", false},
      {L"kiv-tun01", false},
      {L"a kiv-tun0", false},
      {L"sing-tu", false},
      {L"", false},
      // Units are compared exactly: lower-casing the name is the walk's job, not the test's.
      {L"SING-TUN", false},
      {L"ET_bridge", false},
  };
  for (const row& r : rows) {
    EXPECT_EQ(adapter_name_matches(r.lower_name), r.matches) << std::wstring(r.lower_name);
  }
}
