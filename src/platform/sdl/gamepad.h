#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <map>

#include "platform/keys.h"

// Game controllers that SDL's controller database knows, read as the keys they stand for: the
// D-pad or the left stick turn the gun, A, B, X or the right trigger fire, Start starts a game,
// Back is Escape and Y toggles the music. Controllers may come and go at any time; one that goes
// lets go of every key it held. The game, its rules and its replays only ever see keys.
class Gamepads {
 public:
  // Called when a key becomes held (down) or is let go by the controllers.
  using KeyChange = std::function<void(int key, bool down)>;

  // Starts SDL's controller support; without it (no joystick support on this machine) no
  // controller ever appears and the keyboard alone plays. Needs SDL's event loop started.
  explicit Gamepads(KeyChange change);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes one event from SDL's queue; events that are not about controllers are ignored.
  void handle(const SDL_Event& event);

 private:
  // Everything on a controller the game reads, each standing for one key.
  enum Control { DPAD_LEFT, DPAD_RIGHT, STICK_LEFT, STICK_RIGHT, BUTTON_A, BUTTON_B, BUTTON_X, TRIGGER, START, BACK,
                 BUTTON_Y, CONTROL_COUNT };
  static constexpr std::array<int, CONTROL_COUNT> KEY_OF = {Key::LEFT,  Key::RIGHT,  Key::LEFT,  Key::RIGHT,
                                                            Key::SPACE, Key::SPACE,  Key::SPACE, Key::SPACE,
                                                            Key::SPACE, Key::ESCAPE, Key::M};
  // How far a stick or trigger must move, of 32767, to count as pressed: half way.
  static constexpr int AXIS_THRESHOLD = 16384;

  struct Pad {
    SDL_GameController* controller = nullptr;
    std::array<bool, CONTROL_COUNT> held{};
  };

  // The control a button is, or CONTROL_COUNT for a button the game does not read.
  static Control buttonControl(Uint8 button);
  void add(int deviceIndex);
  void remove(SDL_JoystickID id);
  void button(SDL_JoystickID id, Uint8 button, bool down);
  void axis(SDL_JoystickID id, Uint8 axis, Sint16 value);
  void set(Pad& pad, Control control, bool down);

  KeyChange fChange;
  bool fStarted = false;
  std::map<SDL_JoystickID, Pad> fPads;
  // How many controls, over all controllers, hold each key: a key is let go when the last one does.
  std::array<int, Key::COUNT> fHolds{};
};
