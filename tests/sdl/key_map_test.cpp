// SDL's keys reach the game as its own key codes, letters by the character they type, and P and
// the Pause key as the platform's pause key.
#include <SDL_keycode.h>

#include "platform/keys.h"
#include "platform/sdl/key_map.h"
#include "platform/toolkit/pause_state.h"
#include "gtest/gtest.h"

namespace {

TEST(KeyMapTest, SdlKeysTheGameReadsAndNoOthers) {
  const struct {
    SDL_Keycode sdl;
    int key;
  } cases[] = {
      {SDLK_ESCAPE, Key::ESCAPE}, {SDLK_SPACE, Key::SPACE}, {SDLK_LEFT, Key::LEFT}, {SDLK_UP, Key::UP},
      {SDLK_RIGHT, Key::RIGHT},   {SDLK_a, 'A'},            {SDLK_f, Key::F},       {SDLK_m, Key::M},
      {SDLK_y, Key::Y},           {SDLK_z, Key::Z},         {SDLK_DOWN, -1},        {SDLK_RETURN, -1},
      {SDLK_0, -1},               {SDLK_LCTRL, -1},         {SDLK_F1, -1},
      {SDLK_p, PauseKey::PAUSE},  {SDLK_PAUSE, PauseKey::PAUSE},
  };
  for (const auto& c : cases) EXPECT_EQ(gameKeyCode(c.sdl), c.key) << "SDL key " << c.sdl;
}

}  // namespace
