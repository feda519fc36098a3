#pragma once
// The low-level keyboard hook that turns key events on the desktop into hotkey events.

#include <windows.h>

// The window in the foreground at the latest hotkey_down; null until the first one.
extern HWND last_hotkey_window;

// Observes only: every event is passed on unchanged and the next hook's result is returned.
LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM message, LPARAM event);
