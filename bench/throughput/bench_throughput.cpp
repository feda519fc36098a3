// Pipes the same request lines into input_bridge and into the two baselines, under the same Wine in one run, and
// prints the time each takes from its start until its output ends, with the ratios.
//   bench_throughput.exe [lines] [rounds]     (default 200000 lines, best of 3 rounds)

#include "bridge_process.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Seconds from the start of the program until it has answered every line and its output has ended; negative when
// it did not answer every line.
double timed_run(const wchar_t* program, const std::string& input, std::size_t lines) {
  const auto start = std::chrono::steady_clock::now();
  BridgeProcess process(program);
  if (!process.write(input)) return -1;
  process.close_input();
  const auto output = process.read_to_end(std::chrono::minutes(10));
  const auto end = std::chrono::steady_clock::now();
  if (!output || static_cast<std::size_t>(std::count(output->begin(), output->end(), '\n')) != lines) return -1;
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

  std::string input;
  for (std::size_t i = 1; i <= lines; ++i) input += "{\"id\":" + std::to_string(i) + ",\"cmd\":\"x\"}\n";

  const wchar_t* programs[] = {L"throughput_plain_baseline.exe", L"throughput_handoff_baseline.exe",
                               L"input_bridge.exe"};
  double best[3] = {1e9, 1e9, 1e9};
  for (int round = 0; round < rounds; ++round) {
    for (int p = 0; p < 3; ++p) {
      const double seconds = timed_run(programs[p], input, lines);
      if (seconds < 0) {
        std::printf("%ls did not answer every line\n", programs[p]);
        return 1;
      }
      best[p] = std::min(best[p], seconds);
    }
  }

  std::printf("%zu lines, best of %d rounds\n", lines, rounds);
  std::printf("  (a) plain stdio baseline   %8.3f s\n", best[0]);
  std::printf("  (b) hand-off baseline      %8.3f s   %.2fx (a)\n", best[1], best[1] / best[0]);
  std::printf("  input_bridge               %8.3f s   %.2fx (a)\n", best[2], best[2] / best[0]);
  std::printf("  bridge throughput / (b)    %8.2f   (must be at least 0.90)\n", best[1] / best[2]);
  return best[1] / best[2] >= 0.9 ? 0 : 2;
}
