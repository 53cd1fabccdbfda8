#pragma once

#include <array>
#include <memory>

#include "entities/entity.h"
#include "entities/state_hasher.h"

class THeli;

// A paratrooper: rides in its helicopter, jumps, falls, opens its parachute and sinks to the
// ground; once four have landed on a side of the base they walk to it and stack into a pyramid.
// The landing and pyramid bookkeeping is shared by all paratroopers (class-level state below).
class TJumper : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_JUMPER;

  static constexpr int STATE_ON_HELI = 0;
  static constexpr int STATE_LEAVING_HELI = 1;
  static constexpr int STATE_OPENING_PARACHUTE = 2;
  static constexpr int STATE_ON_PARACHUTE = 3;
  static constexpr int STATE_LANDED = 4;
  static constexpr int STATE_FALLING = 5;
  static constexpr int STATE_CRASHING = 6;
  static constexpr int STATE_MOVING_TO_PYRAMID = 7;
  static constexpr int STATE_IN_PYRAMID = 8;

  static constexpr int MIN_JUMP_X = 12;
  static constexpr int MAX_JUMP_X = 788;
  static constexpr float MIN_DY = 0.06f;
  static constexpr float MAX_DY = 1.24f;
  static constexpr float FALLING_ACCELERATION = 0.0012f;
  static constexpr int MIN_FALL_DISTANCE = 32;
  static constexpr int MAX_OPEN_Y = 364;
  static constexpr float MAX_PARA_DY = 0.26f;
  static constexpr float PARA_DEACCELERATION = 0.014f;
  static constexpr float PARA_ACCELERATION = 0.0005f;
  static constexpr float PARA_START_SCALE = 0.1f;
  static constexpr float PARA_DSCALE = 0.012f;

  static constexpr float WALK_DX = 0.1f;
  static constexpr float WALK_DY = 0.04f;
  static constexpr int ANIMATION_SPEED = 36;
  static constexpr int COMPLETED_PYRAMID_SIZE = 4;

  // Frames of jumperImage.
  static constexpr int FRAME_ON_HELI_RIGHT = 0;
  static constexpr int FRAME_ON_HELI_LEFT = 1;
  static constexpr int FRAME_STANDING = 2;
  static constexpr int FRAME_HANGING = 3;
  static constexpr int FRAME_DROPPING = 4;
  static constexpr int JUMPER_FRAME_COUNT = 5;
  static constexpr int RUN_FRAME_COUNT = 7;

  int fState = 0;
  int fJumpX = 0;
  int fOpenY = 0;
  // Shared: the paratrooper reads its helicopter's flag after the world list has dropped it.
  std::shared_ptr<THeli> fHeli;
  float fParachuteScale = 0.0f;
  int fSide = 0;
  int fAnimationCount = 0;
  int fLanded = 0;
  void hashFields(StateHasher& hasher) const override;

  TJumper() : TEntity(KIND) {}

  static void loadGraphics();
  static std::shared_ptr<TJumper> Create(const std::shared_ptr<THeli>& heli);

  void update() override;
  void think() override;
  void draw() override;
  // 1 for a hit on the body; a hit on the parachute alone is settled here and answers 0.
  int collidesWith(TEntity& other) override;

  virtual void switchToState(int state);
  virtual void getHit();
  virtual void explode();
  virtual void updateParachute();
  virtual int collidesWithParachute(TEntity& other);
  virtual int fittingDogTarget();
  virtual void getScared();

  // --- the landing and pyramid bookkeeping of both sides of the base ---
  static void setJumperLandedOnBase(int landed);
  static int getJumperLandedOnBase();
  static void setBasePosition(int leftX, int rightX, int topY);
  static void resetPyramidSize();
  static void resetMovingToPyramid();
  static void resetLanded();
  static int pyramidComplete();
  // Takes the rest of a side's pyramid down after one of its members (hit) was hit.
  static void destroyPyramid(int side, const TJumper* hit);
  // The first active landed paratrooper of the side in world-list order, or empty.
  static std::shared_ptr<TJumper> getFirstLandedJumper(int side);
  // The bookkeeping below is class-level state. A new game resets it in TGameMode::switchToState;
  // hashState adds it to the world hash (the landing, the base, then each side's landed, pyramid
  // and moving counts) and clearState gives it a fresh program's zeros, for each fresh game.
  static void hashState(StateHasher& hasher);
  static void clearState();

  static inline int jumperLandedOnBase = 0;
  static inline int baseLeftX = 0;
  static inline int baseRightX = 0;
  static inline int baseTopY = 0;
  static inline std::array<int, 2> landedCount{};
  static inline std::array<int, 2> pyramidSize{};
  static inline std::array<int, 2> movingToPyramid{};

  // Loaded once, drawn only: not part of the game's state.
  static inline Image jumperImage;
  static inline Image jumperRunRightImage;
  static inline Image jumperRunLeftImage;
  static inline Image parachuteImage;

 private:
  void setFrame(int frame);
  void createCrashBullets();
  void burstParachute();
  void thinkOnHeli();
  void accelerateFall();
  void thinkOpeningParachute();
  void thinkLanded();
  void thinkMovingToPyramid();
  void enterMovingToPyramid();
  void testLandingOnBase();
  void putBackOnGround();
};
