#pragma once

#include <emscripten/html5.h>

#include "platform/toolkit/controls.h"

// Reads a gamepad in the browser's standard layout as the controls of the table of controls,
// and so as the keys they stand for.
class GamepadKeys {
 public:
  // Holds and lets go of the controls whose state the pad changed since the last call; no pad
  // (nullptr) lets go of whatever it held. True when a control was newly pressed.
  bool update(const EmscriptenGamepadEvent* pad, ControlKeys& controls);

 private:
  ControlKeys::Held fHeld{};
};
