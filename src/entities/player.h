#pragma once

#include <cstdint>
#include <memory>

#include "entities/entity.h"

// The gun turret on the base: a body and a barrel that the arrow keys turn between two limits and
// the fire keys shoot with. Hit once, it explodes and leaves the game, which ends it.
class TPlayer : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_PLAYER;

  static constexpr int STATE_PLAYING = 0;
  static constexpr int STATE_EXPLODING = 1;
  static constexpr int EXPLODING_COUNT = 600;
  static constexpr float ROTATION_SPEED = 0.5f;
  static constexpr float ANGLE_MIN = 194.0f;
  static constexpr float ANGLE_MAX = 346.0f;
  static constexpr float BARREL_LENGTH = 36.0f;
  static constexpr float RECOIL = 4.0f;
  static constexpr float MAX_RECOIL = 8.0f;
  static constexpr float RECOIL_RESTORE = 0.1f;
  static constexpr int RELOAD_COUNT = 50;

  int fState = 0;
  int fExplodingCount = 0;
  Image fGfxBarrel;
  float fBarrelAngle = 0.0f;
  float fBarrelX = 0.0f;
  float fBarrelY = 0.0f;
  float fRecoil = 0.0f;
  int fReload = 0;
  float fRotation = 0.0f;
  void hashFields(StateHasher& hasher) const override;

  TPlayer() : TEntity(KIND) {}

  static void loadGraphics();
  // Whether a fire key is held: Space, Z, Y or the up arrow, tested in that order until one is.
  // They also start a game and leave the game-over screen.
  static bool fireKeyDown();
  // The turret with the bottom of its body on the line y.
  static std::shared_ptr<TPlayer> Create(float y);

  void update() override;
  void think() override;
  void move() override;
  void draw() override;
  virtual void switchToState(int state);
  virtual void getHit();
  virtual void reload();
  virtual void processInput();
  virtual void updateRecoil();

  static Image gfxPlayer;
  static Image gfxBarrel;
};
