#include "platform/sdl/gamepad.h"

#include <utility>

Gamepads::Control Gamepads::buttonControl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return DPAD_RIGHT;
    case SDL_CONTROLLER_BUTTON_A:
      return BUTTON_A;
    case SDL_CONTROLLER_BUTTON_B:
      return BUTTON_B;
    case SDL_CONTROLLER_BUTTON_X:
      return BUTTON_X;
    case SDL_CONTROLLER_BUTTON_Y:
      return BUTTON_Y;
    case SDL_CONTROLLER_BUTTON_START:
      return START;
    case SDL_CONTROLLER_BUTTON_BACK:
      return BACK;
    default:
      return CONTROL_COUNT;
  }
}

Gamepads::Gamepads(KeyChange change) : fChange(std::move(change)) {
  fStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
  for (auto& [id, pad] : fPads) SDL_GameControllerClose(pad.controller);
  fPads.clear();
  if (fStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      add(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      remove(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      axis(event.caxis.which, event.caxis.axis, event.caxis.value);
      break;
    default:
      break;
  }
}

void Gamepads::add(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // Controllers already plugged in at start may be announced twice; SDL counts the opens.
  if (!fPads.try_emplace(id, Pad{controller, {}}).second) SDL_GameControllerClose(controller);
}

void Gamepads::remove(SDL_JoystickID id) {
  const auto found = fPads.find(id);
  if (found == fPads.end()) return;
  for (int control = 0; control < CONTROL_COUNT; ++control) set(found->second, static_cast<Control>(control), false);
  SDL_GameControllerClose(found->second.controller);
  fPads.erase(found);
}

void Gamepads::button(SDL_JoystickID id, Uint8 button, bool down) {
  const auto found = fPads.find(id);
  const Control control = buttonControl(button);
  if (found != fPads.end() && control != CONTROL_COUNT) set(found->second, control, down);
}

void Gamepads::axis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
  const auto found = fPads.find(id);
  if (found == fPads.end()) return;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    set(found->second, STICK_LEFT, value <= -AXIS_THRESHOLD);
    set(found->second, STICK_RIGHT, value >= AXIS_THRESHOLD);
  } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    set(found->second, TRIGGER, value >= AXIS_THRESHOLD);
  }
}

void Gamepads::set(Pad& pad, Control control, bool down) {
  bool& held = pad.held[static_cast<size_t>(control)];
  if (held == down) return;
  held = down;
  const int key = KEY_OF[static_cast<size_t>(control)];
  int& holds = fHolds[static_cast<size_t>(key)];
  holds += down ? 1 : -1;
  // Only the first control to hold a key presses it, and only the last to let go releases it.
  if (down ? holds == 1 : holds == 0) fChange(key, down);
}
