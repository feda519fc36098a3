#pragma once
// The clean-up of tunnel network adapters that runs before the child starts.

#include <string_view>

// Asks the system to remove every present network adapter whose lower-cased name matches adapter_name_matches.
// The name is the friendly name, or the device description where the friendly name cannot be read. Silent:
// a refused removal or an unreadable device list goes unnoticed.
void remove_tunnel_adapters();

// True when the lower-cased adapter name is one a tunnel driver gives its adapters.
bool adapter_name_matches(std::wstring_view lower_name);
