#pragma once
// The launcher's run: the argument check, the adapter clean-up, then one child supervised in a kill-on-close job
// until it ends or something exists at the stop path. wmain only calls run_launcher; test fixtures call it too,
// after replacing one of the seams below.

#include <windows.h>

#include <string>

enum launcher_status : int {
  exit_ok = 0,            // a child ran; it ended by itself or the stop path was found
  exit_usage = 2,         // fewer than two arguments; nothing was done
  exit_job_failed = 3,    // no job object
  exit_start_failed = 4,  // the child could not be started under supervision
};

int run_launcher(int argc, wchar_t** argv);

int run_child_in_job(const std::wstring& program_path, const std::wstring& stop_file_path);

// Seams: job creation and assignment, so that tests can reach the failure branches that Wine never takes.
extern decltype(&CreateJobObjectW) create_job_object;
extern decltype(&AssignProcessToJobObject) assign_process_to_job_object;
