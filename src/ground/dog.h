#pragma once

#include <array>
#include <memory>

#include "entities/entity.h"

class TJumper;

// A guard dog beside the base. Handed a landed paratrooper of its side, it runs at it, scares it
// to death and then sleeps for a minute of the clock before it guards again.
class TDog : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_DOG;

  static constexpr int STATE_ON_GUARD = 0;
  static constexpr int STATE_ATTACKING = 1;
  static constexpr int STATE_RESTING = 2;

  static constexpr int TYPE_KIPPO = 0;
  static constexpr int TYPE_FLORB = 1;

  static constexpr float WALK_DX = 0.1f;
  static constexpr int ANIMATION_SPEED = 36;
  static constexpr int GUARD_FRAME_COUNT = 4;
  static constexpr int RUN_FRAME_COUNT = 6;
  static constexpr int MIN_GUARD_FRAME_TIME = 300;
  static constexpr int MAX_GUARD_FRAME_TIME = 1200;
  static constexpr int JUMPER_SCARE_DISTANCE = 20;
  static constexpr int REST_TIME = 60000;
  static constexpr int REST_Z_COUNT = 300;
  static constexpr int ATTACK_PARTICLE_COUNT = 10;

  int fState = 0;
  int fType = 0;
  int fDir = 0;
  int fLeftBorderX = 0;
  int fRightBorderX = 0;
  // Shared: the target stays readable after the world list has dropped it.
  std::shared_ptr<TJumper> fTargetJumper;
  int fAnimationCount = 0;
  int fEndRestTime = 0;
  int fRestZCount = 0;
  void hashFields(StateHasher& hasher) const override;

  TDog() : TEntity(KIND) {}

  static void loadGraphics();
  static std::shared_ptr<TDog> Create(int type, int leftBorderX, int rightBorderX);

  void update() override;
  void think() override;

  virtual void switchToState(int state);
  virtual void setRunningGraphics(int dir);
  virtual int attacking();
  virtual void attackJumper(const std::shared_ptr<TJumper>& jumper);
  virtual void drawLight();

  // Pictures by dog type.
  static inline std::array<Image, 2> dogGuardImage;
  static inline std::array<Image, 2> dogRunRightImage;
  static inline std::array<Image, 2> dogRunLeftImage;
  static inline std::array<Image, 2> dogRestImage;
  static inline Image dogLightImage;

 private:
  void thinkOnGuard();
  void thinkAttacking();
  void thinkResting();
};
