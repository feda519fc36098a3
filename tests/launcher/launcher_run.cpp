/*
 * Starts a program from beside the test with its standard output and error going to a pipe, and
 * hands launcher_child's behaviour down through environment variables set in this process just
 * before the start, so the started program and anything it starts inherit them. The test and the
 * processes it starts talk through small UTF-16 files: read_file reads a child's record or a
 * fixture's reported number, and report_number writes that number. TempFolder gives each instance
 * its own folder and removes it on destruction. LauncherRun and WatchedProcess wait on process
 * handles with deadlines, and their destructors end a process that still runs.
 */
#include "launcher_run.h"

#include "test_paths.h"
#include "test_process.h"

#include <filesystem>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The quoting that the runtime's argument splitting undoes: backslashes are literal except before a quote.
std::wstring quote_argument(const std::wstring& argument) {
  // A non-empty argument with no space, tab or quote goes through as it is, even with backslashes,
  // because they are literal there. An empty argument becomes a pair of quotes, so it still counts
  // as an argument.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t unit : argument) {
    if (unit == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and one more escapes the quote, so a\"b becomes
    // "a\\\"b". Before any other unit they stay as they were.
    quoted.append(unit == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += unit;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// An empty value removes the variable instead of setting it to empty text, so a child never sees a
// touch path left over from an earlier run.
void set_variable(const wchar_t* name, const std::wstring& value) {
  SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
}

std::optional<std::wstring> read_file(const std::wstring& path) {
  // The sharing flags let this read succeed while another process still has the file open for
  // writing or is moving it into place.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // The byte size is divided by two, so an odd trailing byte is dropped.
  std::wstring text(GetFileSize(file, nullptr) / sizeof(wchar_t), L'\0');
  DWORD read = 0;
  const bool ok = ReadFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  text.resize(read / sizeof(wchar_t));
  return text;
}

}  // namespace

TempFolder::TempFolder() {
  // The counter is shared by all instances in the process and the process id is part of the name,
  // so two folders never collide, even with test processes running side by side. For example, the
  // second folder in process 1234 ends in launcher-test-1234-2.
  static unsigned serial = 0;
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  root_ = std::wstring(temp) + L"launcher-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(++serial);
  std::filesystem::create_directories(root_);
}

TempFolder::~TempFolder() {
  // Errors are ignored so that the destructor never throws, for example when a process that was
  // not ended still holds a file in the folder open.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

bool path_exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void create_file(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void report_number(const wchar_t* variable, unsigned long number) {
  wchar_t path[MAX_PATH] = {};
  // With the variable unset the fixture reports nothing, and reported_number later gives nullopt
  // for the missing file.
  if (GetEnvironmentVariableW(variable, path, MAX_PATH) == 0) return;
  const std::wstring text = std::to_wstring(number);
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
}

std::optional<unsigned long> reported_number(const std::wstring& path) {
  const auto text = read_file(path);
  if (!text || text->empty()) return std::nullopt;
  return std::stoul(*text);
}

// Polls every 5 ms until the file holds a line feed. With a zero timeout it reads once and gives
// up at once, which is how a test checks a record that must already be there.
std::optional<ChildRecord> wait_for_record(const std::wstring& path, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const auto text = read_file(path)) {
      const size_t line_end = text->find(L'\n');
      if (line_end != std::wstring::npos) {
        // The text before the first line feed is the process id. Everything after it is the
        // command line.
        return ChildRecord{static_cast<DWORD>(std::stoul(text->substr(0, line_end))), text->substr(line_end + 1)};
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(5ms);
  }
}

LauncherRun::LauncherRun(const std::vector<std::wstring>& arguments, const ChildBehaviour& child,
                         const std::wstring& program) {
  // These stay set in the test process afterwards; the next run overwrites them.
  set_variable(L"LAUNCHER_CHILD_RECORD", child.record);
  set_variable(L"LAUNCHER_CHILD_MODE", child.mode);
  set_variable(L"LAUNCHER_CHILD_EXIT_CODE", std::to_wstring(child.exit_code));
  set_variable(L"LAUNCHER_CHILD_TOUCH", child.touch);

  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE output_end = nullptr;
  // If the pipe cannot be made, nothing starts: started() is false and start_error() stays 0.
  if (!CreatePipe(&output_, &output_end, &inheritable, 1 << 16)) return;
  // Only the write end may be inherited. Otherwise the started program would also hold the read
  // end.
  SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);

  const std::wstring program_path = sibling_program(program);
  std::wstring command_line = quote_argument(program_path);
  for (const std::wstring& argument : arguments) command_line += L" " + quote_argument(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output_end;
  startup.hStdError = output_end;
  start_error_ = start_program(program_path, command_line, startup, process_);
  // After this close, only the started process and whatever inherits from it hold the write end.
  CloseHandle(output_end);
}

LauncherRun::~LauncherRun() {
  // The process is ended and waited for before its handles are closed.
  terminate();
  if (process_.hProcess != nullptr) {
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  if (output_ != nullptr) CloseHandle(output_);
}

std::optional<DWORD> LauncherRun::wait_for_exit(std::chrono::milliseconds timeout) {
  if (process_.hProcess == nullptr) return std::nullopt;
  if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD status = 0;
  GetExitCodeProcess(process_.hProcess, &status);
  return status;
}

std::string LauncherRun::output() {
  std::string bytes;
  DWORD available = 0;
  // PeekNamedPipe reports how many bytes are waiting, and only that many are read, so the call
  // never blocks. It returns what has arrived so far and can be called again later.
  while (output_ != nullptr && PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    std::string chunk(available, '\0');
    DWORD read = 0;
    if (!ReadFile(output_, chunk.data(), available, &read, nullptr)) break;
    bytes.append(chunk, 0, read);
  }
  return bytes;
}

void LauncherRun::terminate() {
  // A zero wait that times out means the process still runs. After TerminateProcess the code waits
  // up to 5 s, so the process is gone before the caller goes on.
  if (process_.hProcess != nullptr && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
}

WatchedProcess::WatchedProcess(DWORD pid)
    : process_(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
  if (process_ == nullptr) return;
  std::wstring image(MAX_PATH, L'\0');
  DWORD length = MAX_PATH;
  // A failed query leaves an empty image name, which fails the suffix check below.
  if (!QueryFullProcessImageNameW(process_, 0, image.data(), &length)) length = 0;
  image.resize(length);
  // The match is a case-insensitive suffix that includes the backslash, so a program such as
  // xlauncher_child.exe, or the copy named launcher child.exe, is not matched.
  constexpr std::wstring_view child_name = L"\\launcher_child.exe";
  if (image.size() < child_name.size() ||
      _wcsicmp(image.c_str() + image.size() - child_name.size(), child_name.data()) != 0) {
    CloseHandle(process_);
    process_ = nullptr;
  }
}

WatchedProcess::~WatchedProcess() {
  if (process_ == nullptr) return;
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

bool WatchedProcess::ended_within(std::chrono::milliseconds timeout) {
  // A process that was not found reports as ended at once, without waiting.
  return process_ == nullptr || WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}
