#pragma once

#include <cstdint>
#include <memory>

#include "aircraft/aircraft.h"

// The jet: crosses the sky faster than a helicopter, bobbing more strongly with its nose along
// its path, and releases one bomb in the half of the screen it enters.
class TJet : public TAircraft {
 public:
  static constexpr uint32_t KIND = KIND_JET | TAircraft::KIND;

  static constexpr int STATE_FLYING = 0;
  static constexpr float SPEED = 0.6f;
  static constexpr float MIN_BOUNCE_SPEED = 0.1f;
  static constexpr float MAX_BOUNCE_SPEED = 0.5f;
  static constexpr float MIN_BOUNCE_EFFECT = 0.1f;
  static constexpr float MAX_BOUNCE_EFFECT = 0.24f;

  int fState = 0;
  int fDir = 0;
  float fBounce = 0.0f;
  float fBounceSpeed = 0.0f;
  float fBounceEffect = 0.0f;
  int fDropBombX = 0;
  int fDroppedBomb = 0;
  void hashFields(StateHasher& hasher) const override;

  TJet() : TAircraft(KIND) {}

  static void loadGraphics();
  // A jet with the top-left corner of its box at (x, y), flying right for dir 1 and left for -1.
  static std::shared_ptr<TJet> Create(int x, int y, int dir);

  void update() override;
  void think() override;
  void animate() override {}
  void getHit() override;
  void explode() override;
  void draw() override;
  virtual void switchToState(int state);

  static Image gfxJet;
};
