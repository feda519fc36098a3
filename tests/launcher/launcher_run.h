#pragma once
// Runs tun_launcher.exe (or a fixture built from the same code) with launcher_child.exe as its child, for the
// tests and the benchmark. Every wait has a deadline; destructors end the processes a test left running.

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::wstring path(const std::wstring& name) const { return root_ + L"\\" + name; }

 private:
  std::wstring root_;
};

bool path_exists(const std::wstring& path);
void create_file(const std::wstring& path);

// For fixtures: writes the number in decimal to the file named by the environment variable, when it is set.
void report_number(const wchar_t* variable, unsigned long number);
// For tests: the number a fixture reported to the file; nullopt when there is none.
std::optional<unsigned long> reported_number(const std::wstring& path);

// What launcher_child.exe does once it runs (see launcher_child.cpp); handed down through the environment.
struct ChildBehaviour {
  ChildBehaviour(std::wstring record, std::wstring mode, DWORD exit_code = 0, std::wstring touch = {})
      : record(std::move(record)), mode(std::move(mode)), exit_code(exit_code), touch(std::move(touch)) {}

  std::wstring record;  // where the child writes its id and command line
  std::wstring mode;
  DWORD exit_code;
  std::wstring touch;  // created by the child just before it ends by itself
};

struct ChildRecord {
  DWORD pid = 0;
  std::wstring command_line;
};

// The record a child wrote at the path, once it is there; nullopt at the deadline.
std::optional<ChildRecord> wait_for_record(const std::wstring& path, std::chrono::milliseconds timeout = std::chrono::seconds(10));

class LauncherRun {
 public:
  // Starts the program from beside the test with the arguments, each quoted as the runtime expects, and the
  // child's behaviour in its environment. Standard output and error go to a pipe that output() reads.
  LauncherRun(const std::vector<std::wstring>& arguments, const ChildBehaviour& child,
              const std::wstring& program = L"tun_launcher.exe");
  ~LauncherRun();
  LauncherRun(const LauncherRun&) = delete;
  LauncherRun& operator=(const LauncherRun&) = delete;

  bool started() const { return process_.hProcess != nullptr; }
  // The system error code of a start that failed, for the failure message.
  DWORD start_error() const { return start_error_; }
  // The exit status, or nullopt when the process still runs at the deadline.
  std::optional<DWORD> wait_for_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Everything the process has written to its standard output and error so far.
  std::string output();
  void terminate();
  HANDLE process_handle() const { return process_.hProcess; }

 private:
  PROCESS_INFORMATION process_{};
  DWORD start_error_ = 0;
  HANDLE output_ = nullptr;
};

// A launcher_child.exe process found by its id, watched until it ends; the destructor ends it if it still runs.
// Ids are reused, so a process with the id that runs another program counts as gone.
class WatchedProcess {
 public:
  explicit WatchedProcess(DWORD pid);
  ~WatchedProcess();
  WatchedProcess(const WatchedProcess&) = delete;
  WatchedProcess& operator=(const WatchedProcess&) = delete;
  // True when the process has ended by the deadline (or was gone when it was looked up).
  bool ended_within(std::chrono::milliseconds timeout);

 private:
  HANDLE process_ = nullptr;
};
