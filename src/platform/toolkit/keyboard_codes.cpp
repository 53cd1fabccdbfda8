/*
 * Turns a backend's key code into the game's, trying P, then the letter range, then the named
 * keys.
 */
#include "platform/toolkit/keyboard_codes.h"

#include <utility>

#include "platform/keys.h"
#include "platform/toolkit/pause_state.h"

int KeyboardCodes::gameKey(int code) const {
  constexpr int LETTERS = 'Z' - 'A' + 1;
  // Tested before the letter range, which would otherwise return P as a plain letter.
  if (code == letterA + ('P' - 'A')) return PauseKey::PAUSE;
  if (code >= letterA && code < letterA + LETTERS) return 'A' + (code - letterA);
  const std::pair<int, int> named[] = {
      {escape, Key::ESCAPE}, {space, Key::SPACE}, {left, Key::LEFT},
      {up, Key::UP},         {right, Key::RIGHT}, {pause, PauseKey::PAUSE}};
  for (const auto& [own, key] : named) {
    if (code == own) return key;
  }
  return -1;
}
