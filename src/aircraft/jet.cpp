/*
 * Flies a jet across the screen, lets it drop one bomb and breaks it up when it is hit or meets
 * the ground. Create picks the drop point and a random bob; think then steers the bob and releases
 * the bomb once that point is passed. A shot arrives through getHit, which scores, while a ground
 * crash is found in update and brings no points. Both end in explode, which leaves clearing
 * fActive to its caller.
 */
#include "aircraft/jet.h"

#include "aircraft/bomb.h"
#include "entities/bullet.h"
#include "entities/constants.h"
#include "entities/particle.h"
#include "entities/score.h"
#include "platform/degrees.h"
#include "sound/sound_player.h"

namespace {

constexpr int FRAME_WIDTH = 68;
constexpr int FRAME_HEIGHT = 35;
constexpr int MIN_DEBRIS = 10;
constexpr int MAX_DEBRIS = 16;
// TBomb multiplies this by its BASE_SPEED: 0.5 * 1.5 = 0.75 pixels per step, so the bomb starts
// out faster than the jet's own 0.6.
constexpr float BOMB_SPEED = 0.5f;
// Points for a jet shot down before it could release its bomb, on top of SCORE_JET.
constexpr int BOMB_ABOARD_BONUS = 5;
constexpr int JET_SOUNDS[] = {TSoundPlayer::SOUND_JET_1, TSoundPlayer::SOUND_JET_2, TSoundPlayer::SOUND_JET_3};

}  // namespace

Image TJet::gfxJet;

void TJet::loadGraphics() {
  gfxJet = platform().loadStrip("graphics/jet.png", FRAME_WIDTH, FRAME_HEIGHT, 0, 2, IMAGE_MASKED | IMAGE_FILTERED);
}

std::shared_ptr<TJet> TJet::Create(int x, int y, int dir) {
  auto jet = construct<TJet>();
  jet->init();
  jet->fEnergy = 1;
  jet->fX = static_cast<float>(x);
  jet->fY = static_cast<float>(y);
  jet->fDir = dir;
  jet->fDX = static_cast<float>(dir) * SPEED;
  jet->fBounce = static_cast<float>(platform().randInt(0, 359));
  jet->fBounceSpeed = platform().randFloat(MIN_BOUNCE_SPEED, MAX_BOUNCE_SPEED);
  jet->fBounceEffect = platform().randFloat(MIN_BOUNCE_EFFECT, MAX_BOUNCE_EFFECT);
  jet->setGfx(gfxJet, dir == 1 ? 0 : 1);
  // The bomb falls in the half the jet enters, a jet's width away from the edge and the gun.
  const int half = TConstants::SCREEN_WIDTH / 2;
  // setGfx has to come first, since it sets fW. With a width of 68 the drop point lies in 68 to
  // 332 flying right and in 468 to 732 flying left.
  if (dir == 1) {
    jet->fDropBombX = platform().randInt(jet->fW, half - jet->fW);
  } else {
    jet->fDropBombX = platform().randInt(half + jet->fW, TConstants::SCREEN_WIDTH - jet->fW);
  }
  jet->fDroppedBomb = 0;
  platform().centreHandle(gfxJet);
  TSoundPlayer::play(JET_SOUNDS[platform().randInt(0, 2)]);
  return jet;
}

// In a state other than STATE_FLYING think does nothing: the jet keeps its last fDY and drops no
// bomb, though it still moves.
void TJet::switchToState(int state) { fState = state; }

void TJet::update() {
  TAircraft::update();
  // With a height of 35 and the ground at 564, this holds from fY = 547 on.
  if (fY + static_cast<float>(fH / 2) >= static_cast<float>(TConstants::GROUND_Y)) {
    explode();
    fActive = 0;
  }
}

void TJet::think() {
  if (fState != STATE_FLYING) return;
  fBounce += fBounceSpeed;
  if (fBounce >= 360.0f) fBounce -= 360.0f;
  fDY = static_cast<float>(sinDeg(fBounce) * fBounceEffect);
  if (fDroppedBomb == 1) return;

  const bool passed = fDir == -1 ? fX < static_cast<float>(fDropBombX) : fX > static_cast<float>(fDropBombX);
  if (!passed) return;
  // The bomb leaves along the jet's heading from the middle of its bottom edge.
  const auto heading = static_cast<float>(atan2Deg(fDY, fDX));
  TBomb::Create(fX + static_cast<float>(fW / 2), fY + static_cast<float>(fH), heading, BOMB_SPEED);
  fDroppedBomb = 1;
  TSoundPlayer::play(TSoundPlayer::SOUND_BOMB_DROP);
}

void TJet::getHit() {
  if (fActive == 0) return;
  fEnergy -= 1;
  if (fEnergy > 0) {
    TSoundPlayer::play(TSoundPlayer::SOUND_JET_HIT_2);
    return;
  }
  // The shrapnel joins a bullet pass that is still running, but its turn comes after this method
  // has cleared fActive, so the jet's own fragments do not hit it again.
  explode();
  fActive = 0;
  TScore::addToScore(TScore::SCORE_JET);
  if (fDroppedBomb == 0) TScore::addToScore(BOMB_ABOARD_BONUS);
}

void TJet::explode() {
  TAircraft::explode();
  const float cx = fX + static_cast<float>(fW / 2);
  const float cy = fY + static_cast<float>(fH / 2);
  TParticle::Create(TParticle::TYPE_HELI_EXPLOSION, cx, cy, 0.0f);
  TBullet::makeShrapnel(cx, fY);
  const int n = platform().randInt(MIN_DEBRIS, MAX_DEBRIS);
  for (int i = 0; i < n; ++i) {
    // With 16 pieces the step is 22 degrees, the last piece flies at 330 and a gap of 30 remains.
    TParticle::Create(TParticle::TYPE_JET_PARTICLE, cx, cy, static_cast<float>(i * (360 / n)));
  }
}

void TJet::draw() {
  // The nose follows the flight path; a jet flying left shows the mirrored frame, turned half
  // round so that it stays upright.
  double angle = atan2Deg(fDY, fDX);
  // Level flight to the left gives 180 degrees, and 180 more make a full turn, so the mirrored
  // frame stays level.
  if (fDir == -1) angle += 180.0;
  platform().setRotation(static_cast<float>(angle));
  // Create centred the picture's handle while fX and fY stay the top-left corner, so half the size
  // is added.
  platform().drawImage(fGfx, fX + static_cast<float>(fW / 2), fY + static_cast<float>(fH / 2), fFrame);
  platform().setRotation(0.0f);
}

void TJet::hashFields(StateHasher& hasher) const {
  TAircraft::hashFields(hasher);
  hasher.add(fState);
  hasher.add(fDir);
  hasher.add(fBounce);
  hasher.add(fBounceSpeed);
  hasher.add(fBounceEffect);
  hasher.add(fDropBombX);
  hasher.add(fDroppedBomb);
}
