// Two figures of tun_launcher with launcher_child.exe as a child that never ends by itself:
// - stop latency: from the creation of the stop file to the launcher's exit, over ten runs, the file created at
//   moments spread over the one-second wait slice;
// - idle processor time: the launcher's user and kernel time over five seconds of waiting.
#include "launcher_run.h"
#include "test_paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr int latency_runs = 10;

double milliseconds(clock_type::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// User plus kernel time of the process so far, in milliseconds.
double processor_ms(HANDLE process) {
  FILETIME created, ended, kernel, user;
  if (!GetProcessTimes(process, &created, &ended, &kernel, &user)) return -1;
  const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// True once the launcher has started and its child runs.
bool start_and_see_child(LauncherRun& run, const std::wstring& record) {
  if (!run.started()) return false;
  return wait_for_record(record).has_value();
}

}  // namespace

int main() {
  TempFolder temp;
  const std::wstring child = sibling_program(L"launcher_child.exe");

  std::vector<double> latencies;
  for (int i = 0; i < latency_runs; ++i) {
    const std::wstring record = temp.path(L"record-" + std::to_wstring(i));
    const std::wstring stop = temp.path(L"stop-" + std::to_wstring(i));
    LauncherRun run({child, stop}, {record, L"wait"});
    if (!start_and_see_child(run, record)) {
      std::fprintf(stderr, "run %d: the child did not start\n", i);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + 97 * i));
    create_file(stop);
    const auto created = clock_type::now();
    if (run.wait_for_exit(5s) != 0u) {
      std::fprintf(stderr, "run %d: the launcher did not end with status 0 within 5 s\n", i);
      return 1;
    }
    latencies.push_back(milliseconds(clock_type::now() - created));
    std::printf("run %2d: stop file to exit %7.1f ms\n", i + 1, latencies.back());
  }
  std::sort(latencies.begin(), latencies.end());
  const double median = (latencies[latency_runs / 2 - 1] + latencies[latency_runs / 2]) / 2;
  std::printf("stop latency over %d runs: median %.1f ms, min %.1f ms, max %.1f ms (bound: median <= 1100 ms)\n",
              latency_runs, median, latencies.front(), latencies.back());

  const std::wstring record = temp.path(L"record-idle");
  const std::wstring stop = temp.path(L"stop-idle");
  LauncherRun run({child, stop}, {record, L"wait"});
  if (!start_and_see_child(run, record)) {
    std::fprintf(stderr, "idle run: the child did not start\n");
    return 1;
  }
  std::this_thread::sleep_for(500ms);
  const double before = processor_ms(run.process_handle());
  const auto window_start = clock_type::now();
  std::this_thread::sleep_for(5s);
  const double after = processor_ms(run.process_handle());
  const double window = milliseconds(clock_type::now() - window_start);
  create_file(stop);
  const bool ended = run.wait_for_exit(5s) == 0u;
  std::printf("idle run: launcher processor time %.1f ms at the start of the window, %.1f ms over the next %.0f ms"
              " of waiting\n",
              before, after - before, window);
  return ended ? 0 : 1;
}
