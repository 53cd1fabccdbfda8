#include "platform/sdl/key_map.h"

#include "platform/toolkit/keyboard_codes.h"

namespace {

// SDL's key codes name the key by the character it types in the keyboard's layout.
constexpr KeyboardCodes SDL_KEYS{.letterA = SDLK_a,
                                 .escape = SDLK_ESCAPE,
                                 .space = SDLK_SPACE,
                                 .left = SDLK_LEFT,
                                 .up = SDLK_UP,
                                 .right = SDLK_RIGHT,
                                 .pause = SDLK_PAUSE};

}  // namespace

int gameKeyCode(SDL_Keycode key) { return SDL_KEYS.gameKey(key); }
