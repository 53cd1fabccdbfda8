#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "platform/keys.h"
#include "platform/toolkit/pause_state.h"

// Every control of a gamepad or of the touch screen that the game reads. Pads are read in the
// standard layout that SDL's controllers and the browser's gamepads share.
enum class Control {
  PAD_LEFT,
  PAD_RIGHT,
  STICK_LEFT,
  STICK_RIGHT,
  BUTTON_A,
  BUTTON_B,
  BUTTON_X,
  RIGHT_TRIGGER,
  START,
  BACK,
  BUTTON_Y,
  TOUCH_LEFT,
  TOUCH_RIGHT,
  TOUCH_FIRE,
  TOUCH_PICTURE,
  TOUCH_MUSIC,
  TOUCH_FULL_SCREEN,
  TOUCH_LEAVE,
  TOUCH_PAUSE,
  COUNT
};

// The one table from controls to the game's keys: the D-pad, the left stick and the touch
// arrows turn the gun; A, B, X, the right trigger, the fire button and a touch on the picture fire
// (and start a game); Start pauses a game, and elsewhere fires; Back and "Leave" are Escape; Y and
// "Music" switch the music; "Pause" pauses a game.
constexpr std::array<int, static_cast<size_t>(Control::COUNT)> CONTROL_KEYS = {
    Key::LEFT,       Key::RIGHT,  Key::LEFT, Key::RIGHT, Key::SPACE, Key::SPACE, Key::SPACE, Key::SPACE,
    PauseKey::START, Key::ESCAPE, Key::M,    Key::LEFT,  Key::RIGHT, Key::SPACE, Key::SPACE, Key::M,
    Key::F,          Key::ESCAPE, PauseKey::PAUSE};

// A stick or trigger counts as pressed from half its travel, so a resting stick never turns the gun.
constexpr double PRESSED_FROM = 0.5;

// Controls held on any number of devices, turned into the keys they stand for: a key is pressed by
// the first control that holds it and let go by the last one, whatever device each is on.
class ControlKeys {
 public:
  // Called when a key becomes held (down) or is let go by the controls.
  using KeyChange = std::function<void(int key, bool down)>;
  // What one device holds.
  using Held = std::array<bool, static_cast<size_t>(Control::COUNT)>;

  explicit ControlKeys(KeyChange change);

  // Holds or lets go of one control of a device; true when it was not held and now is.
  bool set(Held& device, Control control, bool down);
  // Lets go of everything the device held, as when it is unplugged.
  void releaseAll(Held& device);

 private:
  KeyChange fChange;
  std::array<int, Key::COUNT> fHolds{};
};
