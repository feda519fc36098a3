/*
 * Creates, lists and removes network-class devices through SetupAPI. Devices made here are
 * registered with DICD_GENERATE_ID under the name LAUNCHER_TEST, so their instance ids start with
 * ROOT\LAUNCHER_TEST\, and made_by_tests picks them out by that prefix. for_each_present_device
 * lists only present Net-class devices and passes each one's instance id to a callback. Removal
 * and both listing functions are built on it. TestDeviceCleanup removes the test devices both when
 * it is built and when it is destroyed.
 */
#include "test_devices.h"

#include <windows.h>
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

namespace {

constexpr std::wstring_view test_device_prefix = L"ROOT\\LAUNCHER_TEST\\";
constexpr DWORD device_id_units = 200;  // MAX_DEVICE_ID_LEN of cfgmgr32.h

void set_text_property(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property, const std::wstring& text) {
  // The size includes the terminating null. Failures are ignored, so the device is registered
  // without the name.
  SetupDiSetDeviceRegistryPropertyW(set, &device, property, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

std::wstring instance_id(HDEVINFO set, SP_DEVINFO_DATA& device) {
  wchar_t id[device_id_units] = {};
  // An id that cannot be read becomes empty text. It never matches the prefix, so such a device is
  // never removed.
  if (!SetupDiGetDeviceInstanceIdW(set, &device, id, device_id_units, nullptr)) return {};
  return id;
}

// Using rfind from position 0 is a prefix test: it only looks for a match at the start.
bool made_by_tests(const std::wstring& id) { return id.rfind(test_device_prefix, 0) == 0; }

// Calls visit(set, device, instance id) for every present Net-class device.
template <typename Visit>
void for_each_present_device(Visit visit) {
  const HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_NET, nullptr, nullptr, DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  // The loop ends at the first index that SetupDiEnumDeviceInfo cannot fill, which is the end of
  // the list.
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
    visit(set, device, instance_id(set, device));
  }
  SetupDiDestroyDeviceInfoList(set);
}

void remove_test_devices() {
  for_each_present_device([](HDEVINFO set, SP_DEVINFO_DATA& device, const std::wstring& id) {
    // A removal that fails is ignored. Devices before and after it are still visited.
    if (made_by_tests(id)) SetupDiRemoveDevice(set, &device);
  });
}

}  // namespace

std::wstring create_test_device(const std::optional<std::wstring>& friendly_name,
                                const std::optional<std::wstring>& description) {
  const HDEVINFO set = SetupDiCreateDeviceInfoList(&GUID_DEVCLASS_NET, nullptr);
  if (set == INVALID_HANDLE_VALUE) return {};
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  std::wstring id;
  if (SetupDiCreateDeviceInfoW(set, L"LAUNCHER_TEST", &GUID_DEVCLASS_NET, nullptr, nullptr, DICD_GENERATE_ID,
                               &device)) {
    if (friendly_name) set_text_property(set, device, SPDRP_FRIENDLYNAME, *friendly_name);
    if (description) set_text_property(set, device, SPDRP_DEVICEDESC, *description);
    // An id is returned only for a registered device. An unregistered element goes away with the
    // list below.
    if (SetupDiRegisterDeviceInfo(set, &device, 0, nullptr, nullptr, nullptr)) id = instance_id(set, device);
  }
  SetupDiDestroyDeviceInfoList(set);
  return id;
}

std::vector<std::wstring> present_net_devices() {
  std::vector<std::wstring> ids;
  for_each_present_device([&](HDEVINFO, SP_DEVINFO_DATA&, const std::wstring& id) { ids.push_back(id); });
  return ids;
}

std::vector<std::wstring> present_test_devices() {
  std::vector<std::wstring> ids;
  for (const std::wstring& id : present_net_devices()) {
    if (made_by_tests(id)) ids.push_back(id);
  }
  return ids;
}

TestDeviceCleanup::TestDeviceCleanup() { remove_test_devices(); }

TestDeviceCleanup::~TestDeviceCleanup() { remove_test_devices(); }
