/*
 * Turns one state of a pad into held and released controls. update() passes the table's buttons
 * and the left stick's two directions to ControlKeys::set() together with fHeld, which carries
 * what this pad holds from call to call.
 */
#include "platform/web/gamepad_keys.h"

#include <utility>

namespace {

// Buttons and axes of the browser's standard gamepad layout.
constexpr int LEFT_STICK_X = 0;
constexpr std::pair<int, Control> BUTTONS[] = {
    {0, Control::BUTTON_A},      {1, Control::BUTTON_B}, {2, Control::BUTTON_X},  {3, Control::BUTTON_Y},
    {7, Control::RIGHT_TRIGGER}, {8, Control::BACK},     {9, Control::START},     {14, Control::PAD_LEFT},
    {15, Control::PAD_RIGHT}};

bool pressed(const EmscriptenGamepadEvent& pad, int button) {
  if (button >= pad.numButtons) return false;
  return pad.digitalButton[button] != 0 || pad.analogButton[button] > PRESSED_FROM;
}

double axis(const EmscriptenGamepadEvent& pad, int index) { return index < pad.numAxes ? pad.axis[index] : 0.0; }

}  // namespace

bool GamepadKeys::update(const EmscriptenGamepadEvent* pad, ControlKeys& controls) {
  if (pad == nullptr) {
    controls.releaseAll(fHeld);
    return false;
  }
  bool newlyPressed = false;
  // The |= evaluates its right side even when newlyPressed is already true; a short-circuiting ||
  // would leave the later controls unset.
  for (const auto& [button, control] : BUTTONS) newlyPressed |= controls.set(fHeld, control, pressed(*pad, button));
  const double stick = axis(*pad, LEFT_STICK_X);
  // Both directions are set on each call, so a stick swung from left to right also lets go of
  // left.
  newlyPressed |= controls.set(fHeld, Control::STICK_LEFT, stick < -PRESSED_FROM);
  newlyPressed |= controls.set(fHeld, Control::STICK_RIGHT, stick > PRESSED_FROM);
  return newlyPressed;
}
