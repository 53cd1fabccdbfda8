/*
 * Feeds the entities and then three classes' static state into one hasher.
 */
#include "shell/world_hash.h"

#include "entities/entity.h"
#include "entities/score.h"
#include "ground/jumper.h"
#include "shell/game_mode.h"

uint64_t worldHash() {
  StateHasher hasher;
  // With the count first, the hash also covers how many entities follow.
  hasher.add(static_cast<uint32_t>(TEntity::list().size()));
  for (const auto& entity : TEntity::list()) entity->hashFields(hasher);
  TJumper::hashState(hasher);
  TGameMode::hashState(hasher);
  TScore::hashState(hasher);
  return hasher.value();
}
