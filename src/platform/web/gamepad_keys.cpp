#include "platform/web/gamepad_keys.h"


namespace {

// Buttons and axes of the browser's standard gamepad layout.
constexpr int BUTTON_A = 0;
constexpr int BUTTON_B = 1;
constexpr int BUTTON_X = 2;
constexpr int BUTTON_Y = 3;
constexpr int RIGHT_TRIGGER = 7;
constexpr int BUTTON_BACK = 8;
constexpr int BUTTON_START = 9;
constexpr int DPAD_LEFT = 14;
constexpr int DPAD_RIGHT = 15;
constexpr int LEFT_STICK_X = 0;
// A stick or trigger counts from half its travel, so a resting stick never turns the gun.
constexpr double THRESHOLD = 0.5;

bool pressed(const EmscriptenGamepadEvent& pad, int button) {
  if (button >= pad.numButtons) return false;
  return pad.digitalButton[button] != 0 || pad.analogButton[button] > THRESHOLD;
}

double axis(const EmscriptenGamepadEvent& pad, int index) { return index < pad.numAxes ? pad.axis[index] : 0.0; }

}  // namespace

void GamepadKeys::update(const EmscriptenGamepadEvent* pad, KeyboardState& keys) {
  std::array<bool, KEYS.size()> held{};
  if (pad != nullptr) {
    const EmscriptenGamepadEvent& p = *pad;
    held[0] = pressed(p, BUTTON_A) || pressed(p, BUTTON_B) || pressed(p, BUTTON_X) || pressed(p, RIGHT_TRIGGER) ||
              pressed(p, BUTTON_START);
    held[1] = pressed(p, DPAD_LEFT) || axis(p, LEFT_STICK_X) < -THRESHOLD;
    held[2] = pressed(p, DPAD_RIGHT) || axis(p, LEFT_STICK_X) > THRESHOLD;
    held[3] = pressed(p, BUTTON_BACK);
    held[4] = pressed(p, BUTTON_Y);
  }
  for (size_t index = 0; index < KEYS.size(); ++index) {
    if (held[index] == fHeld[index]) continue;
    if (held[index]) {
      keys.press(KEYS[index]);
    } else {
      keys.release(KEYS[index]);
    }
  }
  fHeld = held;
}
