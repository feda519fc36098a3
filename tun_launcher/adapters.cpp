#include "adapters.h"

#include <windows.h>
// initguid.h first, so that devguid.h defines GUID_DEVCLASS_NET here instead of only declaring it.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cwctype>
#include <string>

namespace {

constexpr DWORD property_buffer_units = 512;  // 1024 bytes

// The friendly name, or the device description when the friendly name cannot be read; empty when neither can.
std::wstring read_adapter_name(HDEVINFO set, SP_DEVINFO_DATA& device) {
  wchar_t buffer[property_buffer_units] = {};
  auto* const bytes = reinterpret_cast<BYTE*>(buffer);
  // A friendly name that reads as empty is the name; only a failed read falls back to the description.
  if (!SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_FRIENDLYNAME, nullptr, bytes, sizeof buffer,
                                         nullptr)) {
    SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_DEVICEDESC, nullptr, bytes, sizeof buffer, nullptr);
  }
  return std::wstring(buffer, std::find(buffer, buffer + property_buffer_units, L'\0'));
}

std::wstring lower_case(std::wstring text) {
  for (wchar_t& unit : text) unit = static_cast<wchar_t>(std::towlower(unit));
  return text;
}

}  // namespace

void remove_tunnel_adapters() {
  const HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_NET, nullptr, nullptr, DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return;

  SP_DEVINFO_DATA device{};
  // A removed adapter keeps its place in the set, so the next index is the next adapter, also after a removal.
  for (DWORD index = 0;; ++index) {
    device.cbSize = sizeof device;
    if (!SetupDiEnumDeviceInfo(set, index, &device)) break;
    if (adapter_name_matches(lower_case(read_adapter_name(set, device)))) {
      SetupDiCallClassInstaller(DIF_REMOVE, set, &device);
    }
  }
  SetupDiDestroyDeviceInfoList(set);
}
