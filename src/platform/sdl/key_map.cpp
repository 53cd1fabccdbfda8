#include "platform/sdl/key_map.h"

#include "platform/keys.h"

int gameKeyCode(SDL_Keycode key) {
  // Letters follow the keyboard layout, so Z and Y fire on both QWERTY and QWERTZ keyboards.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  switch (key) {
    case SDLK_ESCAPE:
      return Key::ESCAPE;
    case SDLK_SPACE:
      return Key::SPACE;
    case SDLK_LEFT:
      return Key::LEFT;
    case SDLK_UP:
      return Key::UP;
    case SDLK_RIGHT:
      return Key::RIGHT;
    default:
      return -1;
  }
}
