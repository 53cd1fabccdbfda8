#pragma once

#include <cstdint>
#include <memory>

#include "aircraft/aircraft.h"

// The helicopter: crosses the sky at a steady speed, bobbing gently, its main rotor drawn as two
// bars and its tail rotor as a turning picture. It carries one paratrooper at its door.
class THeli : public TAircraft {
 public:
  static constexpr uint32_t KIND = KIND_HELI | TAircraft::KIND;

  static constexpr float SPEED = 0.42f;
  static constexpr float PROP_SPEED = 6.0f;
  static constexpr int MAIN_PROP_LENGTH = 30;
  static constexpr int MAIN_PROP_HEIGHT = 2;
  static constexpr int AFT_PROP_Y_OFFSET = 12;
  static constexpr float MIN_BOUNCE_SPEED = 0.2f;
  static constexpr float MAX_BOUNCE_SPEED = 1.0f;
  static constexpr float MIN_BOUNCE_EFFECT = 0.05f;
  static constexpr float MAX_BOUNCE_EFFECT = 0.15f;

  int fDir = 0;
  float fPropAngle = 0.0f;
  int fMainPropXOffset = 0;
  int fAftPropXOffset = 0;
  Image fGfxAftProp;
  float fBounce = 0.0f;
  float fBounceSpeed = 0.0f;
  float fBounceEffect = 0.0f;
  void hashFields(StateHasher& hasher) const override;

  THeli() : TAircraft(KIND) {}

  static void loadGraphics();
  // A helicopter with the top-left corner of its box at (x, y), flying right for dir 1 and left
  // for dir -1.
  static std::shared_ptr<THeli> Create(int x, int y, int dir);

  void think() override;
  void animate() override;
  void getHit() override;
  void explode() override;
  void draw() override;

  // Where the carried paratrooper's feet are, at the door.
  virtual float getJumperX();
  virtual float getJumperY();
  virtual int getDir();

  static Image gfxHeli;
  static Image gfxAftProp;
};
