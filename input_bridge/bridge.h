#pragma once
// The bridge's run, from start-up to shutdown. main() only calls it; test fixtures call it too, after replacing
// one of the seams below.

#include <windows.h>

int run_bridge();

// Seam: the hook installation, so that a test can reach the failure branch that Wine never takes.
extern decltype(&SetWindowsHookExW) set_windows_hook_ex;
