#pragma once

#include <cstdint>
#include <set>

#include "platform/headless/headless_platform.h"

// What destroyed the gun.
enum class GoldenCause { NONE, PYRAMID, LANDED_ON_BASE, BOMB };

// Plays the golden games: starts a game from the title screen, then aims the gun at the nearest
// threat among the kinds it is told to shoot and fires when the barrel points where the target
// will be when the bullet gets there. It presses keys on the headless platform like a player,
// one press per change, so a key held across a change of state reads up as it would for a
// person. Every choice follows from the world, so a seed gives the same game every time.
class GoldenPilot {
 public:
  // Title steps before the pilot starts the first game.
  static constexpr int TITLE_STEPS = 200;
  // Within this many degrees of its aim the pilot fires.
  static constexpr float AIM_TOLERANCE = 1.0f;

  explicit GoldenPilot(uint32_t targets) : fTargets(targets) {}

  // Presses and releases keys for the coming step.
  void beforeStep(HeadlessPlatform& platform);
  // Follows the changes of state, wave and the gun that the step made.
  void afterStep();
  // The key is pressed and released before the next step.
  void tapNext(int key) { fTaps.insert(key); }

  int stepsInState() const { return fStepsInState; }
  int stepsInWave() const { return fStepsInWave; }
  int gamesStarted() const { return fGamesStarted; }
  GoldenCause cause() const { return fCause; }

 private:
  std::set<int> aim() const;
  void hold(HeadlessPlatform& platform, const std::set<int>& keys);

  uint32_t fTargets;
  std::set<int> fHeld;
  std::set<int> fTaps;
  int fState = -1;
  int fStepsInState = 0;
  int fWave = -1;
  int fStepsInWave = 0;
  int fGamesStarted = 0;
  bool fGunHit = false;
  GoldenCause fCause = GoldenCause::NONE;
};
