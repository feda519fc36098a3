#pragma once
// Keys injected with SendInput, the way a user's typing reaches every low-level hook on the desktop, and a guard
// that releases whatever is still held when a test ends, failed or not.

#include <windows.h>

#include <vector>

// One key transition; false when the system did not take it.
bool inject_key(WORD vk, bool down);

class held_keys {
 public:
  held_keys() = default;
  held_keys(const held_keys&) = delete;
  held_keys& operator=(const held_keys&) = delete;
  // Releases every key still held, the last pressed first.
  ~held_keys();

  // A key-down; pressing a held key again is a repeat, as the system sends while a key is held. Both give false
  // when the system did not take the key.
  bool press(WORD vk);
  bool release(WORD vk);

 private:
  std::vector<WORD> held_;
};
