#include "injected_keys.h"

#include <algorithm>

bool inject_key(WORD vk, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  return SendInput(1, &input, sizeof input) == 1;
}

held_keys::~held_keys() {
  for (auto key = held_.rbegin(); key != held_.rend(); ++key) inject_key(*key, false);
}

bool held_keys::press(WORD vk) {
  // Recorded before the injection, so that a key the system took after all is released all the same.
  if (std::find(held_.begin(), held_.end(), vk) == held_.end()) held_.push_back(vk);
  return inject_key(vk, true);
}

bool held_keys::release(WORD vk) {
  held_.erase(std::remove(held_.begin(), held_.end(), vk), held_.end());
  return inject_key(vk, false);
}
