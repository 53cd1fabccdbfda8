#pragma once

#include <cstdint>
#include <memory>

#include "entities/entity.h"

// The block the gun stands on, centred on the ground line; it never changes. Its edges tell the
// paratroopers and the guard dogs where the gun stands.
class TBase : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_BASE;

  TBase() : TEntity(KIND) {}

  static void loadGraphics();
  static std::shared_ptr<TBase> Create();

  void update() override {}
  void think() override {}
  virtual int getLeftX();
  virtual int getRightX();

  static Image gfxBase;
};
