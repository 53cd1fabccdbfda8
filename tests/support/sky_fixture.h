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
#include "support/headless_fixture.h"
#include "support/sound_player_support.h"

// A headless world with the gun's, the bullets', the particles' and the aircraft's pictures
// loaded, a sound player on synthetic sounds and the score at 0.
class SkyTest : public HeadlessTest {
 protected:
  SkyTest() {
    TParticle::loadGraphics();
    TBullet::loadGraphics();
    TBase::loadGraphics();
    TPlayer::loadGraphics();
    THeli::loadGraphics();
    TJet::loadGraphics();
    TBomb::loadGraphics();
    resetSoundPlayer();
    provideSyntheticSounds(fAudio);
    TSoundPlayer::init();
    fAudio.clearCalls();
    TScore::init();
  }
  ~SkyTest() override { resetSoundPlayer(); }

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
