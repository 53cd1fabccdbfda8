#pragma once

#include "entities/score.h"
#include "ground/jumper.h"
#include "shell/game_mode.h"

// The game's class-level state as a fresh program has it, each class clearing its own.
inline void clearGameState() {
  TGameMode::clearState();
  TJumper::clearState();
  TScore::init();
}
