#pragma once

#include "platform/platform.h"

// The game's conductor: its states, the per-step order and the frame's drawing.
class TGameMode {
 public:
  TGameMode() = delete;

  static constexpr int STATE_TITLE = 0;
  static constexpr int STATE_ACTION = 1;
  static constexpr int STATE_GAME_OVER = 2;

  static void loadGraphics();
  static int init();
  static int switchToState(int state);
  static int update();
  static int draw();
  static int drawGameBackgroundSky();
  static int drawGameBackgroundGround();

  static int gameState;

 private:
  static Image gfxBackground;
  static Image gfxGround;
};
