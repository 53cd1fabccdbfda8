#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "entities/entity.h"

// A short-lived picture that takes no part in collisions: muzzle flashes, growing explosions,
// sparks, debris and the Z's over a sleeping dog. The kind chosen at creation sets the picture,
// speed, lifetime, growth, turning and sway.
class TParticle : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_PARTICLE;

  static constexpr int TYPE_MUZZLE_FLASH = 0;
  static constexpr int TYPE_HELI_EXPLOSION = 1;
  static constexpr int TYPE_JUMPER_EXPLOSION = 2;
  static constexpr int TYPE_PARACHUTE_EXPLOSION = 3;
  static constexpr int TYPE_CANNON_EXPLOSION = 4;
  static constexpr int TYPE_BULLET_EXPLOSION = 5;
  static constexpr int TYPE_BOMB_AIR_EXPLOSION = 6;
  static constexpr int TYPE_DOG_ATTACK_EXPLOSION = 7;
  static constexpr int TYPE_SLEEPING_Z = 8;
  static constexpr int TYPE_HELI_PARTICLE = 9;
  static constexpr int TYPE_JET_PARTICLE = 10;
  static constexpr int TYPE_PARACHUTE_PARTICLE = 11;
  static constexpr int TYPE_PLAYER_PARTICLE = 12;
  static constexpr int TYPE_COUNT = 13;

  float fAngle = 0.0f;
  float fSpeed = 0.0f;
  int fDuration = 0;
  int fRotate = 0;
  int fXWave = 0;
  float fWaveDX = 0.0f;
  float fWaveCount = 0.0f;
  float fScale = 0.0f;
  float fDScale = 0.0f;
  void hashFields(StateHasher& hasher) const override;

  TParticle() : TEntity(KIND) {}

  static void loadGraphics();
  // A kind without a picture (2, 3, 4 or outside the table) gives a particle that is spent at
  // once: it is never updated or drawn and leaves the world list at the end of the step.
  static std::shared_ptr<TParticle> Create(int kind, float x, float y, float angle);
  // The picture of a kind; none for a kind without one.
  static Image image(int kind);

  void update() override;
  void think() override;
  void move() override;
  void draw() override;

 private:
  static std::array<Image, TYPE_COUNT> gfx;
};
