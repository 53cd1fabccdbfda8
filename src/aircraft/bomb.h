#pragma once

#include <cstdint>
#include <memory>

#include "entities/entity.h"

// A jet's bomb: it falls under a steady pull with a little horizontal drag, turned along its path.
// Shot, it bursts in the air; on the ground or on the turret it explodes into shrapnel.
class TBomb : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_BOMB;

  static constexpr float BASE_SPEED = 1.5f;
  static constexpr float ACC_Y = 0.003f;
  static constexpr float DX_DAMP_FACTOR = 0.999f;

  TBomb() : TEntity(KIND) {}

  static void loadGraphics();
  // A bomb centred on (x, y) moving along angle at speed * BASE_SPEED.
  static std::shared_ptr<TBomb> Create(float x, float y, float angle, float speed);

  void update() override;
  void think() override {}
  void move() override;
  void draw() override;
  virtual void getHit();
  // The blast and shrapnel of a bomb on the ground or on the turret; it leaves fActive alone.
  virtual void explodeOnGround();
  virtual void explodeInAir();

  static Image gfxBomb;
};
