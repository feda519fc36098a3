// The launcher's run with a real child: its command line, the statuses, the stop path and the job.
#include "launcher_test.h"

#include <chrono>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

// Two empty fixtures, so that the child tests and the stop-path tests are listed as separate
// suites.
class LauncherChild : public LauncherTest {};
class LauncherStop : public LauncherTest {};

// The launcher gets the program, the stop path and any further arguments. The child must see only
// its own quoted path, with none of the rest.
TEST_F(LauncherChild, CommandLineIsTheQuotedPathAlone) {
  const std::wstring spaced_folder = temp.path(L"folder with spaces");
  ASSERT_TRUE(CreateDirectoryW(spaced_folder.c_str(), nullptr));
  // The space in the folder and in the file name makes the launcher quote the path.
  const std::wstring spaced_child = spaced_folder + L"\\launcher child.exe";
  ASSERT_TRUE(CopyFileW(child_program.c_str(), spaced_child.c_str(), FALSE));

  struct row {
    const char* name;
    std::wstring program;
    std::vector<std::wstring> further_arguments;
  };
  const row rows[] = {
      {"plain path", child_program, {}},
      {"spaces in the path", spaced_child, {}},
      {"a third argument ignored", child_program, {L"third"}},
      {"further arguments ignored", child_program, {L"third", L"fourth argument", L""}},
  };
  int serial = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::wstring record = temp.path(L"record-" + std::to_wstring(++serial));
    const std::wstring stop = temp.path(L"stop-" + std::to_wstring(serial));
    std::vector<std::wstring> arguments{r.program, stop};
    arguments.insert(arguments.end(), r.further_arguments.begin(), r.further_arguments.end());
    // The child creates the stop file on its way out: its deletion shows which argument is the stop path.
    LauncherRun run(arguments, {record, L"exit", 0, stop});
    ASSERT_TRUE(run.started()) << "system error " << run.start_error();
    EXPECT_EQ(finish(run), 0u);
    // The launcher has already ended, so the record must be there; a zero timeout checks that
    // without waiting.
    const auto child = wait_for_record(record, 0ms);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->command_line, L"\"" + r.program + L"\"");
    EXPECT_FALSE(path_exists(stop));
  }
}

// Each row gives a program argument that cannot start as a child. The launcher must still run,
// return 4 and leave the stop file alone.
TEST_F(LauncherChild, ChildThatCannotStartGivesStatusFourAndLeavesTheStopPath) {
  // A copy for the wildcard to match: expanded, the pattern would name a program that starts.
  ASSERT_TRUE(CopyFileW(child_program.c_str(), temp.path(L"child_copy.exe").c_str(), FALSE));
  struct row {
    const char* name;
    std::wstring program;
  };
  const row rows[] = {
      {"no such program", temp.path(L"missing.exe")},
      {"empty path", L""},
      {"program and options in one argument", child_program + L" --option"},
      {"wildcard not expanded", temp.path(L"child_c*.exe")},
  };
  const std::wstring stop = temp.path(L"stop");
  // The stop file exists before the run, so a launcher that deleted it on this path would fail the
  // last check.
  create_file(stop);
  int serial = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::wstring record = temp.path(L"record-" + std::to_wstring(++serial));
    // The child behaviour is set, but no child may run, so the record must stay absent.
    LauncherRun run({r.program, stop}, {record, L"exit"});
    ASSERT_TRUE(run.started()) << "system error " << run.start_error();
    EXPECT_EQ(finish(run), 4u);
    EXPECT_FALSE(path_exists(record)) << "a child ran";
    EXPECT_TRUE(path_exists(stop));
  }
}

TEST_F(LauncherChild, ChildEndingByItselfGivesStatusZeroWhateverItsExitCode) {
  // The launcher's status stays 0 even for 4, the status of a failed start, so a child's exit code
  // never shows through.
  const DWORD exit_codes[] = {0, 1, 4, 0xC0000005};
  int serial = 0;
  for (const DWORD exit_code : exit_codes) {
    SCOPED_TRACE(exit_code);
    const std::wstring record = temp.path(L"record-" + std::to_wstring(++serial));
    const std::wstring stop = temp.path(L"stop-" + std::to_wstring(serial));
    // The stop file appears only as the child ends, inside the first slice: the launcher never needs to look
    // at it, yet deletes it.
    LauncherRun run({child_program, stop}, {record, L"exit", exit_code, stop});
    ASSERT_TRUE(run.started()) << "system error " << run.start_error();
    EXPECT_EQ(finish(run), 0u);
    EXPECT_TRUE(path_exists(record));
    EXPECT_FALSE(path_exists(stop));
  }
}

// In spawn_exit mode the child starts a grandchild in wait mode, sees its record, then ends by
// itself. Only the launcher's job can end the grandchild, which otherwise waits forever.
TEST_F(LauncherChild, GrandchildEndsWithTheJobWhenTheChildEndsByItself) {
  const std::wstring record = temp.path(L"record");
  LauncherRun run({child_program, temp.path(L"stop")}, {record, L"spawn_exit"});
  ASSERT_TRUE(run.started()) << "system error " << run.start_error();
  const auto grandchild_record = wait_for_record(record + L"-grandchild");
  ASSERT_TRUE(grandchild_record);
  // The grandchild is opened before the launcher finishes. The open handle keeps its id from being
  // reused while it is watched.
  WatchedProcess grandchild(grandchild_record->pid);
  EXPECT_EQ(finish(run), 0u);
  EXPECT_TRUE(grandchild.ended_within(5s));
}

TEST_F(LauncherStop, StopFileEndsTheRunWithinASliceAndEndsTheJob) {
  struct row {
    const char* name;
    const wchar_t* mode;
    bool grandchild;
  };
  const row rows[] = {
      {"child", L"wait", false},
      {"child with a grandchild", L"spawn_wait", true},
  };
  int serial = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::wstring record = temp.path(L"record-" + std::to_wstring(++serial));
    const std::wstring stop = temp.path(L"stop-" + std::to_wstring(serial));
    LauncherRun run({child_program, stop}, {record, r.mode});
    ASSERT_TRUE(run.started()) << "system error " << run.start_error();
    const auto child_record = wait_for_record(record);
    ASSERT_TRUE(child_record);
    WatchedProcess child(child_record->pid);
    // Only one row has a grandchild, and WatchedProcess cannot be copied, so it is built in place
    // with emplace.
    std::optional<WatchedProcess> grandchild;
    if (r.grandchild) {
      const auto grandchild_record = wait_for_record(record + L"-grandchild");
      ASSERT_TRUE(grandchild_record);
      grandchild.emplace(grandchild_record->pid);
    }
    // More than a slice without a stop path: the run goes on.
    ASSERT_FALSE(run.wait_for_exit(1200ms));

    create_file(stop);
    const auto created = clock_type::now();
    EXPECT_EQ(finish(run, 5s), 0u);
    // The limit is measured from when the stop file was created, so it covers the launcher's wait
    // for its next look plus its clean-up.
    EXPECT_LT(clock_type::now() - created, 2000ms);
    EXPECT_TRUE(child.ended_within(5s));
    if (grandchild) {
      EXPECT_TRUE(grandchild->ended_within(5s));
    }
    // The launcher deletes the stop file on its way out.
    EXPECT_FALSE(path_exists(stop));
  }
}

TEST_F(LauncherStop, StopPathPresentAtTheStartLetsTheChildRunOneSlice) {
  struct row {
    const char* name;
    bool directory;
  };
  const row rows[] = {{"file", false}, {"directory", true}};
  int serial = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::wstring record = temp.path(L"record-" + std::to_wstring(++serial));
    const std::wstring stop = temp.path(L"stop-" + std::to_wstring(serial));
    if (r.directory) {
      ASSERT_TRUE(CreateDirectoryW(stop.c_str(), nullptr));
    } else {
      create_file(stop);
    }
    // The clock starts before the launcher starts. The run must last at least about one slice (950
    // ms) and end well before three.
    const auto started = clock_type::now();
    LauncherRun run({child_program, stop}, {record, L"wait"});
    ASSERT_TRUE(run.started()) << "system error " << run.start_error();
    const auto child_record = wait_for_record(record);
    ASSERT_TRUE(child_record);
    WatchedProcess child(child_record->pid);
    EXPECT_EQ(finish(run, 5s), 0u);
    const auto ran_for = clock_type::now() - started;
    EXPECT_GE(ran_for, 950ms);
    EXPECT_LT(ran_for, 3000ms);
    EXPECT_TRUE(child.ended_within(5s));
    // A directory stops the run like a file, but DeleteFileW cannot remove it.
    EXPECT_EQ(path_exists(stop), r.directory);
  }
}

TEST_F(LauncherStop, KillingTheLauncherEndsTheJob) {
  const std::wstring record = temp.path(L"record");
  const std::wstring stop = temp.path(L"stop");
  LauncherRun run({child_program, stop}, {record, L"spawn_wait"});
  ASSERT_TRUE(run.started()) << "system error " << run.start_error();
  const auto child_record = wait_for_record(record);
  const auto grandchild_record = wait_for_record(record + L"-grandchild");
  ASSERT_TRUE(child_record);
  ASSERT_TRUE(grandchild_record);
  WatchedProcess child(child_record->pid);
  WatchedProcess grandchild(grandchild_record->pid);

  // terminate() kills only the launcher, with TerminateProcess. The child and grandchild must
  // still end, which shows they belong to a job that ends with the launcher.
  run.terminate();
  EXPECT_TRUE(child.ended_within(5s));
  EXPECT_TRUE(grandchild.ended_within(5s));
}

}  // namespace
