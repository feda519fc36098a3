// The hook stands in the path of every key on the desktop. This measures, against one running input_bridge, the
// time from SendInput of a registered hotkey's key to the arrival of its hotkey_down line, beside the round trip
// of one plain request, and prints the medians and their ratio.
//   bench_hotkey_latency.exe [samples]     (default 50; the hotkey path must stay within 1.2x the request)

#include "bridge_process.h"
#include "injected_keys.h"
#include "hotkey_lines.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr WORD hotkey_vk = VK_F24;  // a key nothing else on the desktop reacts to
constexpr int warm_up_rounds = 5;

double microseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::micro>(clock_type::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

  BridgeProcess bridge;
  if (bridge.request(register_request(1, "\"F24\"")) != registered_answer(1, 1)) {
    std::printf("the bridge did not register F24\n");
    return 1;
  }
  const std::string hotkey_down = down(1, "F24");
  const std::string hotkey_up = up(1, "F24");

  std::vector<double> request_us;
  std::vector<double> hotkey_us;
  held_keys keys;
  for (int round = 0; round < warm_up_rounds + samples; ++round) {
    const int id = round + 2;
    auto start = clock_type::now();
    const auto answer = bridge.request(sync_request(id));
    const double request_time = microseconds_since(start);
    if (answer != sync_answer(id)) {
      std::printf("unexpected answer to request %d\n", id);
      return 1;
    }

    start = clock_type::now();
    keys.press(hotkey_vk);
    const auto event = bridge.read_line(std::chrono::seconds(10));
    const double hotkey_time = microseconds_since(start);
    keys.release(hotkey_vk);
    if (event != hotkey_down || bridge.read_line(std::chrono::seconds(10)) != hotkey_up) {
      std::printf("the hotkey lines did not arrive in round %d\n", round);
      return 1;
    }

    if (round >= warm_up_rounds) {
      request_us.push_back(request_time);
      hotkey_us.push_back(hotkey_time);
    }
  }

  const double request_median = median(request_us);
  const double hotkey_median = median(hotkey_us);
  const double ratio = hotkey_median / request_median;
  std::printf("%d samples after %d warm-up rounds, medians\n", samples, warm_up_rounds);
  std::printf("  plain request round trip        %9.1f us\n", request_median);
  std::printf("  SendInput to hotkey_down line   %9.1f us\n", hotkey_median);
  std::printf("  hotkey / request                %9.2f   (must be at most 1.20)\n", ratio);
  return ratio <= 1.2 ? 0 : 2;
}
