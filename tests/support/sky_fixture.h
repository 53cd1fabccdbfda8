#pragma once

#include <string>
#include <vector>

#include "aircraft/bomb.h"
#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "entities/base.h"
#include "entities/bullet.h"
#include "entities/particle.h"
#include "entities/player.h"
#include "entities/score.h"
#include "sound/sound_player.h"
#include "support/game_fixture.h"
#include "support/world_passes.h"

// A headless program right after start-up whose world the test builds, with no audio calls
// recorded yet. worldPasses() runs the world alone, without the game mode's step.
class SkyTest : public GameTest {
 protected:
  SkyTest() { fAudio.clearCalls(); }

  // The effects started since the last clearCalls(), by id, in order.
  std::vector<int> playedSounds() const {
    std::vector<int> ids;
    for (const AudioCall& call : fAudio.calls()) {
      if (call.kind != AudioCall::CUE) continue;
      const std::string& path = fAudio.soundPath(call.sound);
      for (int id = 0; id < TSoundPlayer::SOUND_COUNT; ++id) {
        if (path == TSoundPlayer::SOUND_FILES[id]) ids.push_back(id);
      }
    }
    return ids;
  }

  // Every entity of class T in the world list, in list order.
  template <class T>
  static std::vector<T*> all() {
    std::vector<T*> found;
    TEntity::forEach<T>([&](T& entity) { found.push_back(&entity); });
    return found;
  }

  // The particles of one kind in the world list, in list order.
  static std::vector<TParticle*> particles(int kind) {
    std::vector<TParticle*> found;
    for (TParticle* particle : all<TParticle>()) {
      if (particle->fGfx && particle->fGfx == TParticle::image(kind)) found.push_back(particle);
    }
    return found;
  }
};
