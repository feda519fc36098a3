#include "keyboard_hook.h"

HWND last_hotkey_window = nullptr;

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM message, LPARAM event) {
  return CallNextHookEx(nullptr, code, message, event);
}
