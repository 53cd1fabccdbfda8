#pragma once

#include <SDL_keycode.h>

// The game's key code (keys.h; letters by their upper-case character) for an SDL key, or -1 for
// a key the game does not read.
int gameKeyCode(SDL_Keycode key);
