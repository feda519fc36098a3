#pragma once

#include <windows.h>

// The window in the foreground at the latest hotkey_down; null until the first one.
extern HWND last_hotkey_window;

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM message, LPARAM event);
