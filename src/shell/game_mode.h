#pragma once

#include <memory>

#include "platform/platform.h"

class TPlayer;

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
  static int checkBulletJumperCollisions();
  static int checkBulletBombCollisions();
  static int checkBombPlayerCollisions();
  static int draw();
  static int drawGameBackgroundSky();
  static int drawGameBackgroundGround();

  static int gameState;
  // The turret of the running game; empty outside a game.
  static inline std::shared_ptr<TPlayer> player;

 private:
  static Image gfxBackground;
  static Image gfxGround;
};
