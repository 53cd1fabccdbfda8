/*
 * Turns the state of the world into key presses for one step at a time. Before a step, beforeStep
 * sends the queued taps and then has hold() bring the held keys in line with what the current
 * screen calls for, which during a game is the answer of aim(). After the step, afterStep counts
 * steps and notes why the gun blew up; those counts decide when the next beforeStep starts a game.
 */
#include "golden_pilot.h"

#include <cmath>
#include <limits>

#include "entities/bullet.h"
#include "entities/entity.h"
#include "entities/player.h"
#include "ground/jumper.h"
#include "platform/degrees.h"
#include "platform/keys.h"
#include "shell/game_mode.h"

namespace {

// Bombs first, then paratroopers by how low they are, then aircraft by distance.
float urgency(const TEntity& target, float timeToHit) {
  // aim() takes the smallest value. A jumper at height 400 with a time of 20 ranks at -8980, ahead
  // of one at 100 with the same time, at -5980.
  if ((target.kinds() & KIND_BOMB) != 0) return timeToHit - 10000.0f;
  if ((target.kinds() & KIND_JUMPER) != 0) return timeToHit - 5000.0f - 10.0f * target.fY;
  return timeToHit;
}

}  // namespace

std::set<int> GoldenPilot::aim() const {
  const TPlayer* gun = TGameMode::player.get();
  if (gun == nullptr || gun->fState != TPlayer::STATE_PLAYING) return {};

  const float bulletSpeed = TBullet::BASE_SPEED;
  float bestUrgency = std::numeric_limits<float>::max();
  float bestAngle = 0.0f;
  bool found = false;
  for (const auto& entity : TEntity::list()) {
    if ((entity->kinds() & fTargets) == 0 || entity->fActive == 0) continue;
    // Where the target will be when a bullet fired now reaches it, refined a few times.
    const float centreX = entity->fX + static_cast<float>(entity->fW / 2);
    const float centreY = entity->fY + static_cast<float>(entity->fH / 2);
    float x = centreX;
    float y = centreY;
    float time = 0.0f;
    // With a bullet speed of 10 and a target 300 straight above moving sideways at 5, the time
    // goes 30, 33.5, 34.4, 34.6, so four passes come close to settling.
    for (int pass = 0; pass < 4; ++pass) {
      time = std::hypot(x - gun->fBarrelX, y - gun->fBarrelY) / bulletSpeed;
      x = centreX + entity->fDX * time;
      y = centreY + entity->fDY * time;
    }
    if (x < 0.0f || x > 800.0f || y < 0.0f || y > gun->fBarrelY - 30.0f) continue;
    float angle = static_cast<float>(atan2Deg(y - gun->fBarrelY, x - gun->fBarrelX));
    // The y axis points down, so a target straight above gives -90, which becomes 270 on the scale
    // of the barrel's limits.
    if (angle < 0.0f) angle += 360.0f;
    if (angle < TPlayer::ANGLE_MIN || angle > TPlayer::ANGLE_MAX) continue;
    const float rank = urgency(*entity, time);
    if (rank < bestUrgency) {
      bestUrgency = rank;
      bestAngle = angle;
      found = true;
    }
  }
  if (!found) return {};
  const float difference = bestAngle - gun->fBarrelAngle;
  if (std::fabs(difference) <= AIM_TOLERANCE && gun->fReload == 0) return {Key::SPACE};
  // A difference of no more than one turn gets no key, as turning would carry the barrel past its
  // aim.
  if (difference < -TPlayer::ROTATION_SPEED) return {Key::LEFT};
  if (difference > TPlayer::ROTATION_SPEED) return {Key::RIGHT};
  return {};
}

void GoldenPilot::hold(HeadlessPlatform& platform, const std::set<int>& keys) {
  // Releases come before presses, and erase returns the next iterator, so the loop goes on after a
  // removal.
  for (auto key = fHeld.begin(); key != fHeld.end();) {
    if (keys.count(*key) == 0) {
      platform.releaseKey(*key);
      key = fHeld.erase(key);
    } else {
      ++key;
    }
  }
  for (const int key : keys) {
    if (fHeld.insert(key).second) platform.pressKey(key);
  }
}

void GoldenPilot::beforeStep(HeadlessPlatform& platform) {
  for (const int key : fTaps) {
    platform.pressKey(key);
    platform.releaseKey(key);
  }
  fTaps.clear();
  if (TGameMode::gameState == TGameMode::STATE_TITLE) {
    // Space is held only before the first game, so a pilot that comes back to the title does not
    // start another.
    hold(platform, fGamesStarted == 0 && fStepsInState >= TITLE_STEPS ? std::set<int>{Key::SPACE} : std::set<int>{});
  } else if (TGameMode::gameState == TGameMode::STATE_ACTION) {
    hold(platform, aim());
  } else {
    hold(platform, {});
  }
}

void GoldenPilot::afterStep() {
  if (TGameMode::gameState != fState) {
    if (TGameMode::gameState == TGameMode::STATE_ACTION) {
      ++fGamesStarted;
      fGunHit = false;
      fCause = GoldenCause::NONE;
    }
    fState = TGameMode::gameState;
    fStepsInState = 0;
  }
  // A change of state sets the count to 0 just above, so the first step in a state counts as 1.
  ++fStepsInState;
  if (TGameMode::wave != fWave) {
    fWave = TGameMode::wave;
    fStepsInWave = 0;
  }
  ++fStepsInWave;

  const TPlayer* gun = TGameMode::player.get();
  if (gun != nullptr && !fGunHit && gun->fState == TPlayer::STATE_EXPLODING) {
    fGunHit = true;
    // The cause is taken once, when the explosion is first seen. A complete pyramid is asked about
    // before a landing, and a bomb is what remains.
    if (TJumper::pyramidComplete() != 0) {
      fCause = GoldenCause::PYRAMID;
    } else if (TJumper::getJumperLandedOnBase() != 0) {
      fCause = GoldenCause::LANDED_ON_BASE;
    } else {
      fCause = GoldenCause::BOMB;
    }
  }
}
