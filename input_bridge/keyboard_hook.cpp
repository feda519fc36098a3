// Matches every key event on the desktop against the hotkey table, keeps the entries' down and aborted marks and
// writes hotkey_down, hotkey_up and hotkey_abort. The system calls the hook on the main thread while it waits for
// messages, so the table, the marks and standard output need no lock.

#include "keyboard_hook.h"

#include "hotkeys.h"
#include "output_lines.h"

#include <cstdint>
#include <string>
#include <string_view>

HWND last_hotkey_window = nullptr;

namespace {

enum class key_transition { press, release, neither };

key_transition transition_of(WPARAM message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return key_transition::press;  // the repeats of a held key included
    case WM_KEYUP:
    case WM_SYSKEYUP: return key_transition::release;
    default: return key_transition::neither;
  }
}

// The left and right keys only: a generic VK_SHIFT, VK_CONTROL or VK_MENU event aborts like any other key.
bool is_modifier_key(std::uint32_t code) {
  switch (code) {
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN: return true;
    default: return false;
  }
}

bool key_held(int code) { return (GetAsyncKeyState(code) & 0x8000) != 0; }

// A subset test: modifiers held beyond the required ones never prevent a match. The generic codes let either the
// left or the right key count; the key being handled is not in the async state yet, so it never counts as held.
bool required_modifiers_held(std::uint32_t modifiers) {
  if ((modifiers & modifier_ctrl) != 0 && !key_held(VK_CONTROL)) return false;
  if ((modifiers & modifier_shift) != 0 && !key_held(VK_SHIFT)) return false;
  if ((modifiers & modifier_alt) != 0 && !key_held(VK_MENU)) return false;
  if ((modifiers & modifier_win) != 0 && !key_held(VK_LWIN) && !key_held(VK_RWIN)) return false;
  return true;
}

// The line is written and flushed before the key event is passed on, with no time-out: a host that stops reading
// holds the key event with it. Queueing the lines elsewhere would break the promise that each event is on the wire
// before its key moves on, so the write stays synchronous and the host is expected to keep reading.
void emit_hotkey_event(std::string_view name, const hotkey_entry& entry) {
  emit_event(name, "\"hotkey_id\":" + std::to_string(entry.id) + ",\"key\":" + json_quote(entry.key_text));
}

void abort_modifier_hotkeys() {
  for (auto& [id, entry] : hotkey_table) {
    if (is_modifier_key(entry.vk) && entry.is_down && !entry.is_aborted) {
      entry.is_aborted = true;
      emit_hotkey_event("hotkey_abort", entry);
    }
  }
}

void match_hotkeys(std::uint32_t vk, key_transition transition) {
  if (transition == key_transition::neither) return;
  for (auto& [id, entry] : hotkey_table) {
    if (entry.vk != vk || !required_modifiers_held(entry.modifiers)) continue;
    if (transition == key_transition::press) {
      if (entry.is_down) continue;  // a repeat of a held (or aborted) hotkey
      entry.is_down = true;
      entry.is_aborted = false;
      last_hotkey_window = GetForegroundWindow();
      emit_hotkey_event("hotkey_down", entry);
    } else if (entry.is_down) {
      const bool was_aborted = entry.is_aborted;
      entry.is_down = false;
      entry.is_aborted = false;
      if (!was_aborted) emit_hotkey_event("hotkey_up", entry);
    }
  }
}

// noexcept: nothing may unwind into the system's frames; a failure to allocate a line ends the process here.
void handle_key_event(std::uint32_t vk, key_transition transition) noexcept {
  if (transition == key_transition::press && !is_modifier_key(vk)) abort_modifier_hotkeys();
  match_hotkeys(vk, transition);
}

}  // namespace

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM message, LPARAM event) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
    handle_key_event(key->vkCode, transition_of(message));
  }
  return CallNextHookEx(nullptr, code, message, event);
}
