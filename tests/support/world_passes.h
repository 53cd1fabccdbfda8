#pragma once

#include "entities/entity.h"

// Runs the world's update and removal passes n times, without the rest of a logic step.
inline void worldPasses(int n) {
  for (int i = 0; i < n; ++i) {
    TEntity::updateAll();
    TEntity::removeInactive();
  }
}
