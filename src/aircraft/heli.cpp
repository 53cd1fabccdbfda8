/*
 * Builds, moves, draws and destroys helicopters. Create fixes the direction, the matching frame
 * and rotor offsets, and a random bob. After that TAircraft::update drives each step: think sets
 * the vertical speed, move applies it and animate turns the rotors. A hit runs through
 * TAircraft::getHit, which calls back into explode here for the debris.
 */
#include "aircraft/heli.h"

#include <algorithm>
#include <cstdlib>

#include "entities/particle.h"
#include "entities/score.h"
#include "platform/degrees.h"

namespace {

constexpr int FRAME_WIDTH = 68;
constexpr int FRAME_HEIGHT = 35;
// The left-hand offsets mirror the right-hand ones within the 68-pixel frame: 68 - 41 = 27 for the
// hub and the door, 68 - 5 = 63 for the tail rotor. A new frame width means changing them
// together.
constexpr int RIGHT_MAIN_PROP_X = 41;
constexpr int LEFT_MAIN_PROP_X = 27;
constexpr int RIGHT_AFT_PROP_X = 5;
constexpr int LEFT_AFT_PROP_X = 63;
constexpr int RIGHT_DOOR_X = 41;
constexpr int LEFT_DOOR_X = 27;
constexpr int DOOR_Y = 33;
constexpr int MIN_DEBRIS = 6;
constexpr int MAX_DEBRIS = 12;

}  // namespace

Image THeli::gfxHeli;
Image THeli::gfxAftProp;

void THeli::loadGraphics() {
  gfxHeli = platform().loadStrip("graphics/heli.png", FRAME_WIDTH, FRAME_HEIGHT, 0, 2, IMAGE_MASKED);
  gfxAftProp = platform().loadImage("graphics/aftprop.png", IMAGE_MASKED);
}

std::shared_ptr<THeli> THeli::Create(int x, int y, int dir) {
  auto heli = construct<THeli>();
  heli->init();
  heli->fEnergy = 1;
  heli->fX = static_cast<float>(x);
  heli->fY = static_cast<float>(y);
  heli->fDir = dir;
  // dir has to be 1 or -1: it scales the speed here, and draw shows the body for just these two
  // values.
  heli->fDX = static_cast<float>(dir) * SPEED;
  heli->fPropAngle = 0.0f;
  heli->fGfxAftProp = gfxAftProp;
  heli->fBounce = 0.0f;
  heli->fBounceSpeed = platform().randFloat(MIN_BOUNCE_SPEED, MAX_BOUNCE_SPEED);
  heli->fBounceEffect = platform().randFloat(MIN_BOUNCE_EFFECT, MAX_BOUNCE_EFFECT);
  if (dir == 1) {
    heli->setGfx(gfxHeli, 0);
    heli->fAftPropXOffset = RIGHT_AFT_PROP_X;
    heli->fMainPropXOffset = RIGHT_MAIN_PROP_X;
  } else {
    heli->setGfx(gfxHeli, 1);
    heli->fAftPropXOffset = LEFT_AFT_PROP_X;
    heli->fMainPropXOffset = LEFT_MAIN_PROP_X;
  }
  platform().centreHandle(gfxAftProp);
  return heli;
}

void THeli::think() {
  // The phase starts at 0, so a new helicopter first sinks and then climbs back.
  fBounce += fBounceSpeed;
  if (fBounce >= 360.0f) fBounce -= 360.0f;
  // The sine drives the speed, not the height, so the height swings below the start and returns.
  // The depth is about 114.6 * fBounceEffect / fBounceSpeed: an effect of 0.1 and a speed of 0.5
  // give some 23 pixels.
  fDY = static_cast<float>(sinDeg(fBounce) * fBounceEffect);
}

void THeli::animate() {
  fPropAngle += PROP_SPEED;
  if (fPropAngle >= 360.0f) fPropAngle -= 360.0f;
}

// The score is added on each call without a look at fActive, so callers must skip inactive
// helicopters, as TBullet::checkAircraftCollisions does.
void THeli::getHit() {
  TAircraft::getHit();
  TScore::addToScore(TScore::SCORE_HELI);
}

void THeli::explode() {
  TAircraft::explode();
  const float cx = fX + static_cast<float>(fW / 2);
  const float cy = fY + static_cast<float>(fH / 2);
  TParticle::Create(TParticle::TYPE_HELI_EXPLOSION, cx, cy, 0.0f);
  const int n = platform().randInt(MIN_DEBRIS, MAX_DEBRIS);
  for (int i = 0; i < n; ++i) {
    // The integer division leaves the ring slightly uneven: 7 pieces are 51 degrees apart, the
    // last at 306, with a gap of 54 before the first.
    TParticle::Create(TParticle::TYPE_HELI_PARTICLE, cx, cy, static_cast<float>(i * (360 / n)));
  }
}

void THeli::draw() {
  // Flying right the rotors show over the body, flying left the body covers them.
  if (fDir == 1) TEntity::draw();

  platform().setRotation(fPropAngle);
  const float aftX = fX + static_cast<float>(fAftPropXOffset);
  platform().drawImage(fGfxAftProp, aftX, fY + static_cast<float>(AFT_PROP_Y_OFFSET), 0);
  platform().setRotation(0.0f);

  // The main rotor seen from the side: one bar through the hub whose length follows the cosine of
  // the rotor angle, white on one side of the hub and light blue on the other.
  const float hx = fX + static_cast<float>(fMainPropXOffset);
  // At angle 0 p is 30 and q is -30, so white lies right of the hub and blue left; at 180 they
  // swap. A negative length reaches left, hence the min for the left edge and the abs for the
  // width.
  const int p = static_cast<int>(cosDeg(fPropAngle) * MAIN_PROP_LENGTH);
  platform().fillRect(std::min(hx, hx + static_cast<float>(p)), fY, static_cast<float>(std::abs(p)),
                      static_cast<float>(MAIN_PROP_HEIGHT));
  platform().setColor(150, 150, 250);
  const int q = static_cast<int>(-cosDeg(fPropAngle) * MAIN_PROP_LENGTH);
  platform().fillRect(std::min(hx, hx + static_cast<float>(q)), fY, static_cast<float>(std::abs(q)),
                      static_cast<float>(MAIN_PROP_HEIGHT));
  // Back to white, or the body of a helicopter flying left would be drawn tinted just below.
  platform().setColor(255, 255, 255);

  if (fDir == -1) TEntity::draw();
}

float THeli::getJumperX() {
  return fX + static_cast<float>(fDir == 1 ? RIGHT_DOOR_X : LEFT_DOOR_X);
}

float THeli::getJumperY() { return fY + static_cast<float>(DOOR_Y); }

int THeli::getDir() { return fDir; }

void THeli::hashFields(StateHasher& hasher) const {
  TAircraft::hashFields(hasher);
  hasher.add(fDir);
  hasher.add(fPropAngle);
  hasher.add(fMainPropXOffset);
  hasher.add(fAftPropXOffset);
  hasher.add(fGfxAftProp.id);
  hasher.add(fBounce);
  hasher.add(fBounceSpeed);
  hasher.add(fBounceEffect);
}
