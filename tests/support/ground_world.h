#pragma once

#include <functional>
#include <memory>
#include <string>

#include "aircraft/heli.h"
#include "entities/base.h"
#include "entities/bullet.h"
#include "entities/constants.h"
#include "entities/particle.h"
#include "entities/player.h"
#include "entities/score.h"
#include "ground/dog.h"
#include "ground/jumper.h"
#include "platform/clock.h"
#include "shell/game_mode.h"
#include "sound/sound_player.h"
#include "support/game_fixture.h"

// A headless program right after start-up, its game mode put in the middle of a game whose world
// the test builds: no turret and no dogs until the test makes them, the paratroopers' bookkeeping
// clear for a base between BASE_LEFT_X and BASE_RIGHT_X, no audio calls recorded yet, and no
// aircraft or wave change to come. step() is the game's own logic step, TGameMode::update.
class GroundTest : public GameTest {
 protected:
  static constexpr int BASE_LEFT_X = 370;
  static constexpr int BASE_RIGHT_X = 430;
  static constexpr int BASE_TOP_Y = 520;

  GroundTest() {
    fAudio.clearCalls();
    freshWorld();
  }

  // An empty world in the middle of a game: no turret, no dogs, and the paratroopers' bookkeeping
  // clear for a base between BASE_LEFT_X and BASE_RIGHT_X.
  void freshWorld() {
    TGameMode::removeAllGameObjects();
    TGameMode::gameState = TGameMode::STATE_ACTION;
    TGameMode::wavePart = 1;
    TJumper::clearState();
    TJumper::setBasePosition(BASE_LEFT_X, BASE_RIGHT_X, BASE_TOP_Y);
  }

  // One logic step of the game. The spawner and the wave clock run as in any step, but they are
  // held where no aircraft comes and the helicopters' part does not end.
  int step() override {
    TGameMode::aircraftCountdown = TGameMode::FIRST_HELI_PAUSE;
    TGameMode::wavePartEndTime = clockAdd(fPlatform.millisecs(), TGameMode::WAVE_PART_ONE_LENGTH);
    return GameTest::step();
  }

  // The gun of a game: the base, the turret on it, and the paratroopers told where the base stands.
  void buildGun() {
    TGameMode::base = TBase::Create();
    TGameMode::player = TPlayer::Create(static_cast<float>(TGameMode::base->getY()));
    TJumper::setBasePosition(TGameMode::base->getLeftX(), TGameMode::base->getRightX(), TGameMode::base->getY());
  }

  // A helicopter flying right from the left edge at height y, carrying a paratrooper that will
  // jump at jumpX.
  std::shared_ptr<TJumper> carriedJumper(int jumpX, int y = 50, int dir = 1) {
    fPlatform.scriptInts({jumpX});
    auto heli = THeli::Create(dir == 1 ? -68 : 800, y, dir);
    return TJumper::Create(heli);
  }

  // A paratrooper that has just landed with its left edge at x; its helicopter is gone.
  std::shared_ptr<TJumper> landedJumper(float x) {
    auto jumper = carriedJumper(static_cast<int>(x));
    jumper->fHeli->fActive = 0;
    jumper->fX = x;
    jumper->switchToState(TJumper::STATE_LANDED);
    return jumper;
  }

  // A paratrooper sinking under its open parachute with its top-left corner at (x, y).
  std::shared_ptr<TJumper> parachutingJumper(float x, float y) {
    auto jumper = carriedJumper(static_cast<int>(x));
    jumper->fHeli->fActive = 0;
    jumper->fX = x;
    jumper->fY = y;
    jumper->switchToState(TJumper::STATE_LEAVING_HELI);
    jumper->switchToState(TJumper::STATE_OPENING_PARACHUTE);
    jumper->fDY = TJumper::MAX_PARA_DY;
    jumper->switchToState(TJumper::STATE_ON_PARACHUTE);
    return jumper;
  }

  // A still bullet with its box's top-left corner at (x, y).
  std::shared_ptr<TBullet> stillBullet(float x, float y, int visible = 1) {
    auto bullet = TBullet::Create(x, y, 0.0f, 0.0f, -1, visible);
    return bullet;
  }

  int played(int soundId) const {
    int count = 0;
    for (const AudioCall& call : fAudio.calls()) {
      if (call.kind == AudioCall::CUE && call.sound == TSoundPlayer::sounds[static_cast<size_t>(soundId)]) ++count;
    }
    return count;
  }
  int playedHurt() const {
    int count = 0;
    for (int id = TSoundPlayer::SOUND_JUMPER_HURT_1; id <= TSoundPlayer::SOUND_JUMPER_HURT_5; ++id) count += played(id);
    return count;
  }

  template <class T>
  static int countOf(const std::function<bool(T&)>& fits = [](T&) { return true; }) {
    int count = 0;
    TEntity::forEach<T>([&](T& entity) {
      if (fits(entity)) ++count;
    });
    return count;
  }
  // Particles whose picture is the given file, such as "parachute_particle.png".
  int particlesOf(const std::string& file) const {
    return countOf<TParticle>([&](TParticle& particle) { return showsFile(particle, file); });
  }
  bool showsFile(const TEntity& entity, const std::string& file) const {
    const std::string& path = fPlatform.imageRecord(entity.fGfx).path;
    return path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
  }

  // The game mode's dogs: a dog the test puts here is offered paratroopers by the step.
  std::shared_ptr<TDog>& fLeftDog = TGameMode::leftDog;
  std::shared_ptr<TDog>& fRightDog = TGameMode::rightDog;
};
