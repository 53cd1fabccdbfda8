#pragma once

#include <array>

#include "platform/keys.h"

// Held keys and counted presses, fed by the platform's key events and read by the game.
class KeyboardState {
 public:
  // A repeat is the keyboard's auto-repeat of a held key: it is not a new press.
  void press(int key, bool repeat = false);
  void release(int key);
  bool down(int key) const;
  // Presses since the last call for this key; the call clears them.
  int hit(int key);
  // Drops pending presses; a held key reads up until it is released and pressed again.
  void flush();

 private:
  static bool valid(int key) { return key >= 0 && key < Key::COUNT; }
  std::array<bool, Key::COUNT> fHeld{};
  std::array<bool, Key::COUNT> fSuppressed{};
  std::array<int, Key::COUNT> fHits{};
};
