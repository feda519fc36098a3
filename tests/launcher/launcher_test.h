#pragma once
// The frame of every test that runs the launcher: a temporary folder and the child program beside the test.

#include "launcher_run.h"
#include "test_paths.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

class LauncherTest : public ::testing::Test {
 protected:
  // Each run removes the matching network adapters of the machine, so the launcher runs under Wine only.
  void SetUp() override {
    if (!running_under_wine()) GTEST_SKIP() << "the launcher removes network adapters; it runs under Wine only";
  }

  // The exit status at the deadline (nullopt when the launcher still runs), after checking that the launcher
  // wrote nothing.
  static std::optional<DWORD> finish(LauncherRun& run, std::chrono::milliseconds timeout = 10s) {
    const std::optional<DWORD> status = run.wait_for_exit(timeout);
    EXPECT_EQ(run.output(), "");
    return status;
  }

  TempFolder temp;
  const std::wstring child_program = sibling_program(L"launcher_child.exe");
};
