#pragma once

#include <cstdint>
#include <memory>

#include "entities/entity.h"

// A small entity flying straight at constant speed: the turret's visible shots, and the invisible
// short-lived fragments that explosions throw, which hit like any shot.
class TBullet : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_BULLET;

  static constexpr float BASE_SPEED = 1.34f;
  static constexpr int NO_LIMIT = -1;

  int fDuration = 0;
  int fVisible = 0;
  void hashFields(StateHasher& hasher) const override;

  TBullet() : TEntity(KIND) {}

  static void loadGraphics();
  // A bullet centred on (x, y) flying along angle at speed * BASE_SPEED; it lives for duration
  // steps (NO_LIMIT: until it leaves the play area or hits) and is drawn only when visible is 1.
  static std::shared_ptr<TBullet> Create(float x, float y, float angle, float speed, int duration, int visible);

  // The bullet-aircraft pass, run once per step before anything moves.
  static void checkAircraftCollisions();
  // The ring of sparks where a bullet hits, shared by every bullet collision pass.
  static void makeBurst(float x, float y);
  // The six invisible fragments of a jet's or a bomb's ground explosion.
  static void makeShrapnel(float x, float y);

  void update() override;
  void think() override;
  void move() override;
  void draw() override;

  static Image gfxBullet;
};
