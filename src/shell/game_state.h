#pragma once

#include "entities/score.h"
#include "ground/jumper.h"
#include "shell/game_mode.h"

// Gives the game's class-level state a fresh program's values, each class clearing its own.
inline void clearGameState() {
  TGameMode::clearState();
  TJumper::clearState();
  TScore::init();
}
