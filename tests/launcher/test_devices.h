#pragma once
// Throwaway network adapters for the clean-up tests: present Net-class devices under ROOT\LAUNCHER_TEST in the
// Wine prefix. Used under Wine only, so that no test ever touches a real machine's adapters.

#include <optional>
#include <string>
#include <vector>

// Creates and registers a device with the name properties given (absent ones are not set); returns its
// instance id, or an empty text when the system refused.
std::wstring create_test_device(const std::optional<std::wstring>& friendly_name,
                                const std::optional<std::wstring>& description);

// Instance ids of every present Net-class device, in the order of the system's enumeration.
std::vector<std::wstring> present_net_devices();

// The same, limited to the devices that the tests made.
std::vector<std::wstring> present_test_devices();

// Removes every device the tests made, for a clean start and on the way out.
class TestDeviceCleanup {
 public:
  TestDeviceCleanup();
  ~TestDeviceCleanup();
  TestDeviceCleanup(const TestDeviceCleanup&) = delete;
  TestDeviceCleanup& operator=(const TestDeviceCleanup&) = delete;
};
