/*
 * Keeps one bit per virtual-key code for each thread, set by SetKeyDown and read by GetKeyState.
 */
#include "platform/win32/keyboard.h"

#include <bitset>

namespace {

std::bitset<256>& KeysDown() {
  static thread_local std::bitset<256> keys;
  return keys;
}

}  // namespace

std::int16_t GetKeyState(int virtual_key) {
  if (virtual_key < 0 || virtual_key > 255) return 0;
  // As a signed 16-bit value this is negative, so callers can test the sign.
  return KeysDown()[static_cast<std::size_t>(virtual_key)] ? static_cast<std::int16_t>(0x8000) : 0;
}

namespace platform {

void SetKeyDown(int virtual_key, bool down) {
  if (virtual_key >= 0 && virtual_key <= 255)
    KeysDown()[static_cast<std::size_t>(virtual_key)] = down;
}

}  // namespace platform
