#pragma once

#include <emscripten/html5.h>

#include <array>

#include "platform/keyboard_state.h"
#include "platform/keys.h"

// Turns a gamepad in the browser's standard layout into the game's keys, as the desktop maps
// its pads: the D-pad or the left stick turn; A, B, X or the right trigger fire; Start starts
// (a fire key); Back or Select is Escape; Y switches the music.
class GamepadKeys {
 public:
  // Presses and releases the keys whose state the pad changed since the last call; no pad
  // (nullptr) releases whatever it held.
  void update(const EmscriptenGamepadEvent* pad, KeyboardState& keys);

 private:
  // The game keys a pad drives, in the order of fHeld.
  static constexpr std::array<int, 5> KEYS{Key::SPACE, Key::LEFT, Key::RIGHT, Key::ESCAPE, Key::M};
  std::array<bool, KEYS.size()> fHeld{};
};
