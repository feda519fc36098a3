/*
 * Starts a program under test with CreateProcessW, repeating only a start that failed with
 * ERROR_INTERNAL_ERROR.
 */
#include "test_process.h"

#include <cstdio>

DWORD start_program(const std::wstring& path, std::wstring command_line, const STARTUPINFOW& startup,
                    PROCESS_INFORMATION& process) {
  constexpr int attempts = 3;
  for (int attempt = 1;; ++attempt) {
    // CreateProcessW takes a non-const pointer, so each attempt gets its own copy of the caller's
    // const startup information.
    STARTUPINFOW startup_copy = startup;
    if (CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup_copy,
                       &process)) {
      return 0;
    }
    const DWORD error = GetLastError();
    // Cleared so that a failed start leaves no handles in the caller's structure.
    process = {};
    if (error != ERROR_INTERNAL_ERROR || attempt == attempts) return error;
    std::fprintf(stderr, "test support: starting %ls failed with system error %lu; starting it again (%d of %d)\n",
                 path.c_str(), error, attempt + 1, attempts);
    std::fflush(stderr);
  }
}
