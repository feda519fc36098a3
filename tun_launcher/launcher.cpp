#include "launcher.h"

#include "adapters.h"

decltype(&CreateJobObjectW) create_job_object = CreateJobObjectW;
decltype(&AssignProcessToJobObject) assign_process_to_job_object = AssignProcessToJobObject;

namespace {

constexpr DWORD wait_slice_ms = 1000;

// The job handle is the only one there is, so closing it last ends every process still in the job.
void close_child_and_job(const PROCESS_INFORMATION& child, HANDLE job) {
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  CloseHandle(job);
}

bool stop_path_exists(const std::wstring& stop_file_path) {
  return GetFileAttributesW(stop_file_path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int run_launcher(int argc, wchar_t** argv) {
  if (argc <= 2) return exit_usage;
  const std::wstring program_path = argv[1];
  const std::wstring stop_file_path = argv[2];
  remove_tunnel_adapters();
  return run_child_in_job(program_path, stop_file_path);
}

int run_child_in_job(const std::wstring& program_path, const std::wstring& stop_file_path) {
  const HANDLE job = create_job_object(nullptr, nullptr);
  if (job == nullptr) return exit_job_failed;

  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  // The whole path is the program's name, and the child gets no arguments. CreateProcessW may write into the
  // command line, so it lives in a buffer of our own.
  std::wstring command_line = L"\"" + program_path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // Suspended, so that the child cannot start a process of its own before it belongs to the job.
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &child)) {
    CloseHandle(job);
    return exit_start_failed;
  }

  if (!assign_process_to_job_object(job, child.hProcess)) {
    // Outside the job nothing could end the child at the stop file, and it would outlive the launcher. It is
    // still suspended and has not run yet, so ending it now is the same as never having started it.
    TerminateProcess(child.hProcess, exit_start_failed);
    close_child_and_job(child, job);
    return exit_start_failed;
  }
  ResumeThread(child.hThread);

  // Blocking in whole slices keeps the launcher idle; the stop path is looked at once per slice that passes
  // without the child's end.
  while (WaitForSingleObject(child.hProcess, wait_slice_ms) != WAIT_OBJECT_0 && !stop_path_exists(stop_file_path)) {
  }

  close_child_and_job(child, job);
  DeleteFileW(stop_file_path.c_str());
  return exit_ok;
}
