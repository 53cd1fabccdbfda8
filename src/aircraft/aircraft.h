#pragma once

#include <cstdint>

#include "entities/entity.h"

// What helicopters and jets share: a hit counter, an explosion with one of four sounds, and the
// step that takes an aircraft out once it has flown off the far side of the screen.
class TAircraft : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_AIRCRAFT;

  int fEnergy = 0;
  void hashFields(StateHasher& hasher) const override;

  void update() override;
  void think() override {}
  virtual void animate() = 0;
  virtual void getHit();
  virtual void explode();

 protected:
  explicit TAircraft(uint32_t kinds) : TEntity(kinds) {}
};
