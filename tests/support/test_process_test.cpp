// The start of a program under test: a start that cannot succeed fails at once and says why.

#include "bridge_process.h"
#include "test_paths.h"
#include "test_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// Startup information with only its size set, which is enough for CreateProcessW to accept it.
STARTUPINFOW plain_startup() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  return startup;
}

TEST(StartProgram, AMissingProgramFailsAtOnceWithItsErrorCode) {
  const std::wstring path = sibling_program(L"no_such_program.exe");
  PROCESS_INFORMATION process{};
  // A missing file is not ERROR_INTERNAL_ERROR, so start_program must give its code from the first
  // attempt.
  EXPECT_EQ(start_program(path, L"\"" + path + L"\"", plain_startup(), process), DWORD{ERROR_FILE_NOT_FOUND});
  EXPECT_EQ(process.hProcess, nullptr);
}

TEST(StartProgram, AFileThatIsNoProgramFailsAtOnceWithItsOwnErrorCode) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("not_a_program_" + std::to_string(GetCurrentProcessId()) + ".exe");
  std::ofstream(path) << "this is text, not a program\n";
  PROCESS_INFORMATION process{};
  const DWORD error = start_program(path.wstring(), L"\"" + path.wstring() + L"\"", plain_startup(), process);
  // Removed before the checks, so the file is gone whatever the expectations find.
  std::filesystem::remove(path);
  EXPECT_EQ(error, DWORD{ERROR_BAD_EXE_FORMAT});
  EXPECT_EQ(process.hProcess, nullptr);
}

TEST(StartProgram, ABridgeThatCannotStartNamesTheProgramAndTheErrorCode) {
  try {
    BridgeProcess bridge(L"no_such_program.exe");
    FAIL() << "a missing program started";
  } catch (const std::runtime_error& error) {
    // The message names the program as it was passed and the numeric system error; 2 is
    // ERROR_FILE_NOT_FOUND.
    EXPECT_STREQ(error.what(), "cannot start no_such_program.exe: system error 2");
  }
}

}  // namespace
