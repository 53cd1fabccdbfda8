#include "shell/world_hash.h"

#include "entities/entity.h"
#include "shell/game_mode.h"
#include "shell/score.h"

uint64_t worldHash() {
  StateHasher hasher;
  hasher.add(static_cast<uint32_t>(TEntity::list().size()));
  for (const auto& entity : TEntity::list()) {
    hasher.add(entity->kinds());
    hasher.add(entity->fX);
    hasher.add(entity->fY);
    hasher.add(entity->fDX);
    hasher.add(entity->fDY);
    hasher.add(entity->fFrame);
    hasher.add(entity->fActive);
    hasher.add(entity->fW);
    hasher.add(entity->fH);
  }
  hasher.add(TGameMode::gameState);
  hasher.add(TGameMode::wave);
  hasher.add(TGameMode::wavePart);
  hasher.add(TGameMode::wavePartEndTime);
  hasher.add(TGameMode::aircraftCountdown);
  hasher.add(TGameMode::gameOverCountdown);
  hasher.add(TScore::getScore());
  hasher.add(TScore::getHiScore());
  return hasher.value();
}
