/*
 * Turns SDL's controller events into control changes, which go out through the callback given at
 * construction. An added event opens the controller and files it under its instance id. Button and
 * axis events look that id up and report to fControls together with the pad's own held record, and
 * a removed event releases that record and closes the controller. An event whose id is not in the
 * map is dropped.
 */
#include "platform/sdl/gamepad.h"

#include <utility>

namespace {

// The controller's buttons that the game reads, and the controls they are.
constexpr std::pair<SDL_GameControllerButton, Control> BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Control::PAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Control::PAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_A, Control::BUTTON_A},
    {SDL_CONTROLLER_BUTTON_B, Control::BUTTON_B},
    {SDL_CONTROLLER_BUTTON_X, Control::BUTTON_X},
    {SDL_CONTROLLER_BUTTON_Y, Control::BUTTON_Y},
    {SDL_CONTROLLER_BUTTON_START, Control::START},
    {SDL_CONTROLLER_BUTTON_BACK, Control::BACK}};

}  // namespace

Gamepads::Gamepads(ControlKeys::KeyChange change) : fControls(std::move(change)) {
  // Remembered so that the destructor quits only a subsystem that did start; SDL counts starts and
  // quits.
  fStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
  // Controllers are closed while the subsystem that owns them still runs.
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
  // An added event carries a device index, which shifts as controllers come and go; the later
  // events carry this lasting id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // Controllers already plugged in at start may be announced twice; SDL counts the opens.
  if (!fPads.try_emplace(id, Pad{controller, {}}).second) SDL_GameControllerClose(controller);
}

void Gamepads::remove(SDL_JoystickID id) {
  const auto found = fPads.find(id);
  if (found == fPads.end()) return;
  // The release needs the held record, so it comes before the erase that destroys it.
  fControls.releaseAll(found->second.held);
  SDL_GameControllerClose(found->second.controller);
  fPads.erase(found);
}

void Gamepads::button(SDL_JoystickID id, Uint8 button, bool down) {
  const auto found = fPads.find(id);
  if (found == fPads.end()) return;
  for (const auto& [padButton, control] : BUTTONS) {
    if (padButton == button) fControls.set(found->second.held, control, down);
  }
}

void Gamepads::axis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
  const auto found = fPads.find(id);
  if (found == fPads.end()) return;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    // Both directions are set on every motion, so a stick back near its centre releases both, and
    // one thrown from left to right releases left before pressing right.
    fControls.set(found->second.held, Control::STICK_LEFT, value <= -AXIS_PRESSED);
    fControls.set(found->second.held, Control::STICK_RIGHT, value >= AXIS_PRESSED);
  } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    fControls.set(found->second.held, Control::RIGHT_TRIGGER, value >= AXIS_PRESSED);
  }
}
