// The adapter clean-up, seen through throwaway network devices in the Wine prefix, and the two statuses that
// only a refusing system gives.
#include "launcher_test.h"
#include "test_devices.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

class LauncherAdapters : public LauncherTest {
 protected:
  // Runs the launcher with a child that ends at once.
  void run_launcher_once() {
    LauncherRun run({child_program, temp.path(L"stop")}, {temp.path(L"record"), L"exit"});
    ASSERT_TRUE(run.started()) << "system error " << run.start_error();
    EXPECT_EQ(finish(run), 0u);
  }

  TestDeviceCleanup cleanup;
};

class LauncherSeams : public LauncherAdapters {};

bool is_present(const std::wstring& id) {
  const std::vector<std::wstring> present = present_test_devices();
  return std::find(present.begin(), present.end(), id) != present.end();
}

TEST_F(LauncherAdapters, RemovesExactlyThePresentAdaptersWhoseNameMatches) {
  struct row {
    const char* name;
    std::optional<std::wstring> friendly_name;
    std::optional<std::wstring> description;
    bool removed;
  };
  const row rows[] = {
      {"sing-tun anywhere", L"SING-TUN Adapter", std::nullopt, true},
      {"easytier anywhere", L"My EasyTier Virtual Ethernet", std::nullopt, true},
      {"et_ at the start", L"et_bridge", std::nullopt, true},
      {"ET_ at the start", L"ET_Tunnel", std::nullopt, true},
      {"et_ later on", L"my et_bridge", std::nullopt, false},
      {"et without the underscore", L"Ethernet", std::nullopt, false},
      {"shorter than et_", L"et", std::nullopt, false},
      {"kiv-tun0 exactly", L"kiv-tun0", std::nullopt, true},
      {"kiv-tun0 in capitals", L"KIV-Tun0", std::nullopt, true},
      {"kiv-tun0 and more", L"kiv-tun0 #2", std::nullopt, false},
      {"kiv-tun0 and a digit", L"kiv-tun01", std::nullopt, false},
      {"description without a friendly name", std::nullopt, L"EasyTier Adapter", true},
      {"friendly name first", L"Wired Connection", L"sing-tun", false},
      {"empty friendly name", L"", L"sing-tun", false},
      {"friendly name too long for the buffer", std::wstring(600, L'x'), L"et_long", true},
      {"no name at all", std::nullopt, std::nullopt, false},
  };
  std::map<std::wstring, const char*> names;
  std::vector<std::string> expected_to_stay;
  for (const row& r : rows) {
    const std::wstring id = create_test_device(r.friendly_name, r.description);
    ASSERT_FALSE(id.empty()) << r.name;
    names[id] = r.name;
    if (!r.removed) expected_to_stay.push_back(r.name);
  }
  ASSERT_EQ(present_test_devices().size(), std::size(rows));

  run_launcher_once();

  std::vector<std::string> stayed;
  for (const std::wstring& id : present_test_devices()) stayed.push_back(names[id]);
  std::sort(stayed.begin(), stayed.end());
  std::sort(expected_to_stay.begin(), expected_to_stay.end());
  EXPECT_EQ(stayed, expected_to_stay);
}

TEST_F(LauncherAdapters, RemovesMatchingAdaptersAtConsecutiveIndexes) {
  const std::wstring first = create_test_device(L"sing-tun 1", std::nullopt);
  const std::wstring second = create_test_device(L"sing-tun 2", std::nullopt);
  const std::vector<std::wstring> present = present_net_devices();
  const auto at_first = std::find(present.begin(), present.end(), first);
  ASSERT_NE(at_first, present.end());
  ASSERT_NE(at_first + 1, present.end());
  ASSERT_EQ(*(at_first + 1), second);

  run_launcher_once();

  EXPECT_FALSE(is_present(first));
  EXPECT_FALSE(is_present(second));
}

TEST_F(LauncherAdapters, TooFewArgumentsGiveStatusTwoAndTouchNothing) {
  const std::wstring device = create_test_device(L"sing-tun", std::nullopt);
  ASSERT_FALSE(device.empty());
  const std::wstring record = temp.path(L"record");
  const std::vector<std::wstring> argument_lists[] = {{}, {child_program}};
  for (const auto& arguments : argument_lists) {
    SCOPED_TRACE(arguments.size());
    LauncherRun run(arguments, {record, L"exit"});
    ASSERT_TRUE(run.started()) << "system error " << run.start_error();
    EXPECT_EQ(finish(run), 2u);
    EXPECT_TRUE(is_present(device));
    EXPECT_FALSE(path_exists(record));
  }
}

TEST_F(LauncherSeams, JobThatCannotBeCreatedGivesStatusThreeAfterTheCleanUp) {
  const std::wstring device = create_test_device(L"sing-tun", std::nullopt);
  ASSERT_FALSE(device.empty());
  const std::wstring record = temp.path(L"record");
  const std::wstring stop = temp.path(L"stop");
  const std::wstring devices_file = temp.path(L"devices");
  create_file(stop);
  SetEnvironmentVariableW(L"LAUNCHER_FIXTURE_DEVICES_FILE", devices_file.c_str());

  LauncherRun run({child_program, stop}, {record, L"exit"}, L"launcher_without_job.exe");
  ASSERT_TRUE(run.started()) << "system error " << run.start_error();
  EXPECT_EQ(finish(run), 3u);
  EXPECT_EQ(reported_number(devices_file), 0ul) << "test devices present when the job was asked for";
  EXPECT_FALSE(is_present(device));
  EXPECT_FALSE(path_exists(record));
  EXPECT_TRUE(path_exists(stop));
}

// Outside the job the child would outlive the launcher, so a refused assignment ends it before it runs.
TEST_F(LauncherSeams, RefusedAssignmentEndsTheChildUnrunWithStatusFour) {
  const std::wstring record = temp.path(L"record");
  const std::wstring stop = temp.path(L"stop");
  const std::wstring pid_file = temp.path(L"pid");
  create_file(stop);
  SetEnvironmentVariableW(L"LAUNCHER_FIXTURE_PID_FILE", pid_file.c_str());

  LauncherRun run({child_program, stop}, {record, L"wait"}, L"launcher_assign_refused.exe");
  ASSERT_TRUE(run.started()) << "system error " << run.start_error();
  const std::optional<DWORD> status = finish(run);
  const auto pid = reported_number(pid_file);
  ASSERT_TRUE(pid);
  WatchedProcess child(*pid);
  EXPECT_TRUE(child.ended_within(0ms)) << "the child outlived the launcher";
  EXPECT_EQ(status, 4u);
  EXPECT_FALSE(path_exists(record)) << "the child ran";
  EXPECT_TRUE(path_exists(stop));
}

}  // namespace
