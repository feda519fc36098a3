// Baseline (b): the stdio pattern plus the bridge's hand-off. A reader thread queues each line under a mutex and
// posts one thread message for it; the main thread's message loop pops the line and answers with a fixed line.

#include <windows.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr UINT line_ready = WM_APP + 1;
constexpr UINT input_closed = WM_APP + 2;

DWORD main_thread = 0;
std::mutex queue_mutex;
std::deque<std::string> queue;

void post(UINT message) {
  while (!PostThreadMessageA(main_thread, message, 0, 0)) Sleep(1);
}

void read_lines() {
  std::string line;
  for (int c; (c = std::fgetc(stdin)) != EOF;) {
    if (c == '\n') {
      {
        const std::lock_guard<std::mutex> lock(queue_mutex);
        queue.push_back(std::move(line));
      }
      line.clear();
      post(line_ready);
    } else if (c != '\r') {
      line += static_cast<char>(c);
    }
  }
  post(input_closed);
}

}  // namespace

int main() {
  main_thread = GetCurrentThreadId();
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  std::thread(read_lines).detach();
  while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != input_closed) {
    if (msg.message != line_ready) continue;
    std::string line;
    {
      const std::lock_guard<std::mutex> lock(queue_mutex);
      line = std::move(queue.front());
      queue.pop_front();
    }
    std::fputs(R"({"id":0,"ok":false})", stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  // The reader may still hold the queue; end without running the destructors of its objects.
  std::fflush(stdout);
  ExitProcess(0);
}
