/*
 * Moves a jet's bomb from release to burst. Create turns an angle and a speed into a start
 * velocity, and each update moves the bomb before pull and drag change that velocity for the next
 * step. The flight ends in move, at the ground line or a screen edge, or in getHit, which also
 * adds the score. In each case fActive drops to 0 and the world list drops the bomb later.
 */
#include "aircraft/bomb.h"

#include "entities/bullet.h"
#include "entities/constants.h"
#include "entities/particle.h"
#include "entities/score.h"
#include "platform/degrees.h"
#include "sound/sound_player.h"

Image TBomb::gfxBomb;

void TBomb::loadGraphics() { gfxBomb = platform().loadImage("graphics/bomb.png", IMAGE_MASKED | IMAGE_FILTERED); }

std::shared_ptr<TBomb> TBomb::Create(float x, float y, float angle, float speed) {
  auto bomb = construct<TBomb>();
  bomb->init();
  bomb->setGfx(gfxBomb, 0);
  platform().centreHandle(gfxBomb);
  bomb->fX = x;
  bomb->fY = y;
  bomb->fDX = static_cast<float>(cosDeg(angle) * speed * BASE_SPEED);
  bomb->fDY = static_cast<float>(sinDeg(angle) * speed * BASE_SPEED);
  return bomb;
}

void TBomb::update() {
  think();
  move();
}

void TBomb::move() {
  fX += fDX;
  fY += fDY;
  if (fX < 0.0f || fX > static_cast<float>(TConstants::SCREEN_WIDTH) || fY < 0.0f ||
      fY > static_cast<float>(TConstants::GROUND_Y)) {
    // Only the ground makes it explode; through a side or the top it simply vanishes.
    if (fY > static_cast<float>(TConstants::GROUND_Y)) explodeOnGround();
    fActive = 0;
  }
  // The new velocity takes effect on the next step.
  fDY += ACC_Y;
  fDX *= DX_DAMP_FACTOR;
}

void TBomb::draw() {
  platform().setRotation(static_cast<float>(atan2Deg(fDY, fDX)));
  TEntity::draw();
  // The rotation is platform state, so it goes back to 0 before the next entity draws.
  platform().setRotation(0.0f);
}

void TBomb::getHit() {
  // A bomb already hit stays in the world list until removeInactive runs, so this check keeps a
  // second hit in the same step from scoring again.
  if (fActive == 0) return;
  explodeInAir();
  fActive = 0;
  TScore::addToScore(TScore::SCORE_BOMB);
}

void TBomb::explodeOnGround() {
  const float cx = fX + static_cast<float>(fW / 2);
  TParticle::Create(TParticle::TYPE_HELI_EXPLOSION, cx, fY + static_cast<float>(fH / 2), 0.0f);
  TBullet::makeShrapnel(cx, fY);
}

void TBomb::explodeInAir() {
  const float cx = fX + static_cast<float>(fW / 2);
  TParticle::Create(TParticle::TYPE_BOMB_AIR_EXPLOSION, cx, fY + static_cast<float>(fH / 2), 0.0f);
  TSoundPlayer::play(TSoundPlayer::SOUND_BOMB_AIR_EXPL);
}
