#pragma once
// A running input_bridge (or a fixture built from the same code) with its standard input and output on pipes.
// Every wait has a deadline; the destructor ends the process if a test left it running. Free of GoogleTest, so
// that the benchmarks drive the bridge with the same code.

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

class BridgeProcess {
 public:
  explicit BridgeProcess(const std::wstring& program = L"input_bridge.exe");
  ~BridgeProcess();
  BridgeProcess(const BridgeProcess&) = delete;
  BridgeProcess& operator=(const BridgeProcess&) = delete;

  // Writes the bytes to the bridge's standard input as they are; false when the pipe refused them.
  bool write(std::string_view bytes);
  // Writes one request line (a line feed is added) and reads the next output line.
  std::optional<std::string> request(std::string_view line);
  // The next output line, its CR LF included; nullopt when none arrives in time or the output ended.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Every byte that arrived and was not read yet, after waiting until the output stays quiet for quiet_for.
  std::string read_pending(std::chrono::milliseconds quiet_for);
  void close_input();
  // The exit status, or nullopt when the process is still running at the deadline.
  std::optional<DWORD> wait_for_exit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Everything written after the last line read, once the output has ended (the process closed it).
  std::optional<std::string> read_to_end(std::chrono::milliseconds timeout = std::chrono::seconds(20));

  // While paused the test reads nothing from the bridge, as a host that stops reading would; the bridge's output
  // pipe then fills and its writes wait.
  void pause_output(bool paused);

  DWORD main_thread_id() const { return process_.dwThreadId; }
  HANDLE process_handle() const { return process_.hProcess; }

 private:
  void read_output();

  PROCESS_INFORMATION process_{};
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string buffer_;
  bool output_ended_ = false;
  bool output_paused_ = false;
};

// "text" followed by the CR LF that ends every line on the wire.
inline std::string wire_line(std::string_view text) { return std::string(text) + "\r\n"; }
