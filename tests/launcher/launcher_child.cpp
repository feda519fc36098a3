// The program the launcher runs in the tests, configured through the environment it inherits:
//   LAUNCHER_CHILD_RECORD     file that receives this process's id, a line feed and its command line (UTF-16)
//   LAUNCHER_CHILD_MODE       "exit": end at once; "wait": wait until ended from outside; "spawn_wait" and
//                             "spawn_exit": first start a grandchild (this program in "wait" mode, recording to
//                             the record path followed by "-grandchild") and see it running, then wait or end
//   LAUNCHER_CHILD_EXIT_CODE  exit code when ending by itself (decimal, default 0)
//   LAUNCHER_CHILD_TOUCH      file created just before ending by itself, when set
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

std::wstring variable(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  value.resize(length < value.size() ? length : 0);
  return value;
}

void write_file(const std::wstring& path, const std::wstring& text) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
}

// Written aside and moved into place, so that a test never reads half a record.
void write_record(const std::wstring& path) {
  if (path.empty()) return;
  const std::wstring partial = path + L".partial";
  write_file(partial, std::to_wstring(GetCurrentProcessId()) + L"\n" + GetCommandLineW());
  MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Returns once the grandchild has written its record (or after ten seconds), so that it surely runs by the time
// this process writes its own record or ends.
void start_grandchild(const std::wstring& record) {
  const std::wstring grandchild_record = record + L"-grandchild";
  SetEnvironmentVariableW(L"LAUNCHER_CHILD_MODE", L"wait");
  SetEnvironmentVariableW(L"LAUNCHER_CHILD_RECORD", grandchild_record.c_str());
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
  std::wstring command_line = L"\"" + self + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION grandchild{};
  if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                     &startup, &grandchild)) {
    CloseHandle(grandchild.hThread);
    CloseHandle(grandchild.hProcess);
  }
  for (int i = 0; i < 1000 && GetFileAttributesW(grandchild_record.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) {
    Sleep(10);
  }
}

}  // namespace

int main() {
  const std::wstring record = variable(L"LAUNCHER_CHILD_RECORD");
  const std::wstring mode = variable(L"LAUNCHER_CHILD_MODE");
  const std::wstring exit_code = variable(L"LAUNCHER_CHILD_EXIT_CODE");
  const std::wstring touch = variable(L"LAUNCHER_CHILD_TOUCH");

  if (mode == L"spawn_wait" || mode == L"spawn_exit") start_grandchild(record);
  write_record(record);
  if (mode == L"wait" || mode == L"spawn_wait") {
    for (;;) Sleep(INFINITE);
  }
  if (!touch.empty()) write_file(touch, L"");
  ExitProcess(static_cast<UINT>(std::wcstoul(exit_code.c_str(), nullptr, 10)));
}
