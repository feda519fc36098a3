/*
 * Runs a program from beside the test with its standard input and output connected to pipes, while
 * its standard error shares the test's own. A reader thread moves output into buffer_. mutex_
 * guards buffer_, output_paused_ and output_ended_, and arrived_ wakes waiters on new bytes, on
 * the end of output and on a pause change. request writes one line and takes the next complete
 * line from the buffer; read_pending and read_to_end empty the buffer. The destructor lets the
 * program end by itself before joining the reader.
 */
#include "bridge_process.h"

#include "test_paths.h"
#include "test_process.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

BridgeProcess::BridgeProcess(const std::wstring& program) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE child_input = nullptr;
  HANDLE child_output = nullptr;
  if (!CreatePipe(&child_input, &input_, &inheritable, 0) || !CreatePipe(&output_, &child_output, &inheritable, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  // Only the child's ends may be inherited.
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = child_input;
  startup.hStdOutput = child_output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  const std::wstring path = sibling_program(program);
  // The command line is only the quoted path, with no arguments.
  const DWORD error = start_program(path, L"\"" + path + L"\"", startup, process_);
  // Once the parent closes the child's ends, the child holds the only write end of the output
  // pipe. When the child ends, the reader's ReadFile fails and the reader stops.
  CloseHandle(child_input);
  CloseHandle(child_output);
  if (error != 0) {
    CloseHandle(input_);
    CloseHandle(output_);
    const std::string name(program.begin(), program.end());
    throw std::runtime_error("cannot start " + name + ": system error " + std::to_string(error));
  }
  // The thread starts only after every throw above, so a failed start never leaves a joinable
  // thread behind.
  reader_ = std::thread(&BridgeProcess::read_output, this);
}

BridgeProcess::~BridgeProcess() {
  // Unpausing lets the reader reach ReadFile and see the pipe break. Otherwise the join below
  // would wait forever.
  pause_output(false);
  close_input();
  // A bridge ends by itself once its input is closed, and removes its keyboard hook on the way. Let it: under Wine,
  // a process killed while it holds a low-level keyboard hook cuts off every hook installed before it, so the
  // hotkey events of other bridges still running would stop.
  if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, 10000);
  }
  reader_.join();
  CloseHandle(output_);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

void BridgeProcess::read_output() {
  char chunk[65536];
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // While paused nothing is read, so the program's output stays in the pipe and, once the pipe
      // is full, its writes block.
      arrived_.wait(lock, [&] { return !output_paused_; });
    }
    DWORD got = 0;
    // A failed read or a zero-byte read, as after the child's write end closes, marks the end of
    // output.
    if (!ReadFile(output_, chunk, sizeof chunk, &got, nullptr) || got == 0) break;
    const std::lock_guard<std::mutex> lock(mutex_);
    buffer_.append(chunk, got);
    arrived_.notify_all();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  output_ended_ = true;
  arrived_.notify_all();
}

bool BridgeProcess::write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    // Each write is capped at 1 MiB. A partial write only removes what was written, and the loop
    // goes on with the rest.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    // After close_input the handle is null, and every write fails.
    if (input_ == nullptr || !WriteFile(input_, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::optional<std::string> BridgeProcess::request(std::string_view line) {
  if (!write(std::string(line) + "\n")) return std::nullopt;
  return read_line();
}

// The line returned includes its line feed. At the deadline, or when output ends with an
// incomplete line, it returns nullopt and leaves those bytes in the buffer.
std::optional<std::string> BridgeProcess::read_line(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::size_t end = std::string::npos;
  arrived_.wait_for(lock, timeout, [&] {
    end = buffer_.find('\n');
    return end != std::string::npos || output_ended_;
  });
  if (end == std::string::npos) return std::nullopt;
  std::string line = buffer_.substr(0, end + 1);
  buffer_.erase(0, end + 1);
  return line;
}

// Returns once no bytes have arrived for quiet_for, and each arrival restarts the wait. With 100
// ms and bytes at 50 ms and 120 ms, it returns at about 220 ms. It returns at once when output has
// ended.
std::string BridgeProcess::read_pending(std::chrono::milliseconds quiet_for) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (std::size_t seen = buffer_.size();;) {
    arrived_.wait_for(lock, quiet_for, [&] { return buffer_.size() != seen || output_ended_; });
    if (buffer_.size() == seen || output_ended_) break;
    seen = buffer_.size();
  }
  return std::exchange(buffer_, std::string());
}

void BridgeProcess::pause_output(bool paused) {
  const std::lock_guard<std::mutex> lock(mutex_);
  output_paused_ = paused;
  arrived_.notify_all();
}

void BridgeProcess::close_input() {
  // Closing a second time does nothing, so the destructor can call this after a test already did.
  if (input_ != nullptr) {
    CloseHandle(input_);
    input_ = nullptr;
  }
}

std::optional<DWORD> BridgeProcess::wait_for_exit(std::chrono::milliseconds timeout) {
  if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD status = 0;
  GetExitCodeProcess(process_.hProcess, &status);
  return status;
}

std::optional<std::string> BridgeProcess::read_to_end(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits until all write ends of the output pipe are closed. At the deadline it returns nullopt
  // and leaves the buffer as it was.
  if (!arrived_.wait_for(lock, timeout, [&] { return output_ended_; })) return std::nullopt;
  return std::exchange(buffer_, std::string());
}
