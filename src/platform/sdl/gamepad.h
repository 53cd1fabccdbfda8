#pragma once

#include <SDL.h>

#include <map>

#include "platform/toolkit/controls.h"

// Game controllers that SDL's controller database knows, read as the keys they stand for through
// the table of controls. Controllers may come and go at any time; one that goes lets go of every
// key it held. The game, its rules and its replays only ever see keys.
class Gamepads {
 public:
  // Starts SDL's controller support; without it (no joystick support on this machine) no
  // controller ever appears and the keyboard alone plays. Needs SDL's event loop started.
  explicit Gamepads(ControlKeys::KeyChange change);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes one event from SDL's queue; events that are not about controllers are ignored.
  void handle(const SDL_Event& event);

 private:
  // How far a stick or trigger must move, of 32767, to count as pressed.
  static constexpr double AXIS_PRESSED = PRESSED_FROM * 32767;

  struct Pad {
    SDL_GameController* controller = nullptr;
    ControlKeys::Held held{};
  };

  void add(int deviceIndex);
  void remove(SDL_JoystickID id);
  void button(SDL_JoystickID id, Uint8 button, bool down);
  void axis(SDL_JoystickID id, Uint8 axis, Sint16 value);

  ControlKeys fControls;
  bool fStarted = false;
  std::map<SDL_JoystickID, Pad> fPads;
};
