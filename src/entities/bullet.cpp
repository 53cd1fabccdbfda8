#include "entities/bullet.h"

#include <vector>

#include "aircraft/aircraft.h"
#include "entities/constants.h"
#include "entities/particle.h"
#include "platform/degrees.h"

namespace {

constexpr int MIN_BURST = 6;
constexpr int MAX_BURST = 9;
constexpr int BURST_ANGLE_OFFSET = 45;
constexpr int SHRAPNEL_COUNT = 6;
constexpr float SHRAPNEL_SPEED = 0.6f;
constexpr int SHRAPNEL_DURATION = 34;

}  // namespace

Image TBullet::gfxBullet;

void TBullet::loadGraphics() { gfxBullet = platform().loadImage("graphics/bullet.png", IMAGE_MASKED | IMAGE_FILTERED); }

std::shared_ptr<TBullet> TBullet::Create(float x, float y, float angle, float speed, int duration, int visible) {
  auto bullet = construct<TBullet>();
  bullet->init();
  bullet->setGfx(gfxBullet, 0);
  platform().centreHandle(gfxBullet);
  bullet->fX = x;
  bullet->fY = y;
  bullet->fDX = static_cast<float>(cosDeg(angle) * speed * BASE_SPEED);
  bullet->fDY = static_cast<float>(sinDeg(angle) * speed * BASE_SPEED);
  bullet->fDuration = duration;
  bullet->fVisible = visible;
  return bullet;
}

void TBullet::checkAircraftCollisions() {
  // No aircraft is created during this pass (only bullets and particles are), so the aircraft can
  // be gathered once; the buffer keeps its capacity, so the pass does not allocate.
  static std::vector<TAircraft*> aircraft;
  aircraft.clear();
  forEach<TAircraft>([](TAircraft& plane) { aircraft.push_back(&plane); });
  if (aircraft.empty()) return;

  // Bullets appended by an explosion in this pass (shrapnel) take part in it too.
  forEach<TBullet>([](TBullet& bullet) {
    for (TAircraft* plane : aircraft) {
      if (plane->fActive == 0 || bullet.collidesWith(*plane) == 0) continue;
      plane->getHit();
      bullet.fActive = 0;
      makeBurst(bullet.fX, bullet.fY);
    }
  });
}

void TBullet::makeBurst(float x, float y) {
  const int n = platform().randInt(MIN_BURST, MAX_BURST);
  for (int i = 0; i < n; ++i) {
    TParticle::Create(TParticle::TYPE_BULLET_EXPLOSION, x, y, static_cast<float>(i * (360 / n) + BURST_ANGLE_OFFSET));
  }
}

void TBullet::makeShrapnel(float x, float y) {
  for (int i = 0; i < SHRAPNEL_COUNT; ++i) {
    Create(x, y, static_cast<float>(i * (360 / SHRAPNEL_COUNT)), SHRAPNEL_SPEED, SHRAPNEL_DURATION, 0);
  }
}

void TBullet::update() {
  think();
  move();
}

void TBullet::think() {
  if (fDuration == NO_LIMIT) return;
  --fDuration;
  if (fDuration <= 0) fActive = 0;
}

void TBullet::move() {
  fX += fDX;
  fY += fDY;
  // The bounds apply to the centre, so a bullet half off the screen may already be gone.
  if (fX < 0.0f || fX > static_cast<float>(TConstants::SCREEN_WIDTH) || fY < 0.0f ||
      fY > static_cast<float>(TConstants::GROUND_Y)) {
    fActive = 0;
  }
}

void TBullet::draw() {
  if (fVisible != 0) TEntity::draw();
}

void TBullet::hashFields(StateHasher& hasher) const {
  TEntity::hashFields(hasher);
  hasher.add(fDuration);
  hasher.add(fVisible);
}
