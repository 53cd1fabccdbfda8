#pragma once

#include "entities/entity.h"
#include "entities/score.h"
#include "ground/jumper.h"
#include "shell/game_mode.h"
#include "sound/sound_player.h"

// Gives the game's class-level state a fresh program's values, each class clearing its own: the
// page plays one game after another in the same program, and each starts as the first did.
inline void clearForFreshGame() {
  TEntity::removeAll();
  TGameMode::clearState();
  TJumper::clearState();
  TScore::init();
  TSoundPlayer::clearState();
}
