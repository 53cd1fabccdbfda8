/*
 * Runs the turret in a fixed order on each update: the reload count drops, then the keys or the
 * explosion are handled and the recoil fades, and last the barrel turns. A shot sends a bullet and
 * a flash out along the barrel angle and costs a point. A hit moves the turret for good from
 * playing to exploding, where keys are ignored, nothing of it is drawn and a countdown ends in
 * fActive 0.
 */
#include "entities/player.h"

#include "entities/bullet.h"
#include "entities/constants.h"
#include "entities/particle.h"
#include "entities/score.h"
#include "platform/degrees.h"
#include "platform/keys.h"
#include "sound/sound_player.h"

namespace {

// Angles are in degrees with y growing downwards, so 270 points straight up.
constexpr float START_ANGLE = 270.0f;
constexpr int BARREL_PIVOT_Y = 18;
constexpr int MIN_DEBRIS = 10;
constexpr int MAX_DEBRIS = 16;
constexpr int FIRE_KEYS[] = {Key::SPACE, Key::Z, Key::Y, Key::UP};

}  // namespace

bool TPlayer::fireKeyDown() {
  for (int key : FIRE_KEYS) {
    if (platform().keyDown(key)) return true;
  }
  return false;
}

Image TPlayer::gfxPlayer;
Image TPlayer::gfxBarrel;

void TPlayer::loadGraphics() {
  gfxPlayer = platform().loadImage("graphics/player.png", IMAGE_MASKED | IMAGE_FILTERED);
  gfxBarrel = platform().loadImage("graphics/barrel.png", IMAGE_MASKED | IMAGE_FILTERED);
}

// The picture is set before the placing, which works from fW and fH. Reloading starts at its full
// count, so a fire key held from the start first shoots on the 50th update.
std::shared_ptr<TPlayer> TPlayer::Create(float y) {
  auto player = construct<TPlayer>();
  player->init();
  player->setGfx(gfxPlayer, 0);
  player->fGfxBarrel = gfxBarrel;
  player->fBarrelAngle = START_ANGLE;
  player->fX = static_cast<float>(TConstants::SCREEN_WIDTH / 2 - player->fW / 2);
  player->fY = y - static_cast<float>(player->fH);
  player->fBarrelX = player->fX + static_cast<float>(player->fW / 2);
  player->fBarrelY = player->fY + static_cast<float>(BARREL_PIVOT_Y);
  player->fReload = RELOAD_COUNT;
  platform().centreHandle(gfxBarrel);
  player->switchToState(STATE_PLAYING);
  return player;
}

void TPlayer::update() {
  reload();
  think();
  move();
}

// Runs before think, so the update that brings the count to 0 can already fire; a held key thus
// shoots once every 50 updates.
void TPlayer::reload() {
  if (fReload > 0) --fReload;
}

void TPlayer::think() {
  if (fState == STATE_PLAYING) {
    processInput();
  } else if (fState == STATE_EXPLODING) {
    if (fExplodingCount > 0) --fExplodingCount;
    if (fExplodingCount == 0) fActive = 0;
  }
  updateRecoil();
}

void TPlayer::processInput() {
  if (fireKeyDown()) {
    // While the gun reloads a held fire key also keeps the turn keys from being read.
    if (fReload != 0) return;
    const float a = fBarrelAngle;
    fRotation = 0.0f;
    // The bullet starts one barrel length from the pivot and the flash two: at 270 degrees that is
    // 36 and 72 above fBarrelY.
    TBullet::Create(static_cast<float>(fBarrelX + cosDeg(a) * BARREL_LENGTH),
                    static_cast<float>(fBarrelY + sinDeg(a) * BARREL_LENGTH), a, 1.0f, TBullet::NO_LIMIT, 1);
    fRecoil += RECOIL;
    if (fRecoil > MAX_RECOIL) fRecoil = MAX_RECOIL;
    fReload = RELOAD_COUNT;
    TScore::addToScore(TScore::SCORE_FIRE_PENALTY);
    TParticle::Create(TParticle::TYPE_MUZZLE_FLASH, static_cast<float>(fBarrelX + cosDeg(a) * BARREL_LENGTH * 2),
                      static_cast<float>(fBarrelY + sinDeg(a) * BARREL_LENGTH * 2), a);
    TSoundPlayer::play(TSoundPlayer::SOUND_GUN);
  } else if (platform().keyDown(Key::LEFT)) {
    fRotation = -ROTATION_SPEED;
  } else if (platform().keyDown(Key::RIGHT)) {
    fRotation = ROTATION_SPEED;
  }
  // With no key held the barrel goes on turning until a limit, a shot or the other key stops it.
}

void TPlayer::updateRecoil() {
  // The exact comparison works because the clamp below ends the fading at exactly 0. The 4.0 of
  // one shot is gone after about 40 updates, before the next can be fired.
  if (fRecoil == 0.0f) return;
  fRecoil -= RECOIL_RESTORE;
  if (fRecoil < 0.0f) fRecoil = 0.0f;
}

// fRotation is kept at a limit, so the barrel rests against it until the other key turns it back.
// From 270 to 346 takes 152 updates.
void TPlayer::move() {
  fBarrelAngle += fRotation;
  if (fBarrelAngle < ANGLE_MIN) {
    fBarrelAngle = ANGLE_MIN;
  } else if (fBarrelAngle > ANGLE_MAX) {
    fBarrelAngle = ANGLE_MAX;
  }
}

void TPlayer::draw() {
  if (fState == STATE_EXPLODING) return;
  // The recoil pushes the barrel back along its own axis; the body is drawn over it.
  platform().setRotation(fBarrelAngle);
  platform().drawImage(fGfxBarrel, static_cast<float>(fBarrelX - cosDeg(fBarrelAngle) * fRecoil),
                       static_cast<float>(fBarrelY - sinDeg(fBarrelAngle) * fRecoil), 0);
  // The rotation stays set on the platform, so without this the body would be drawn turned too.
  platform().setRotation(0.0f);
  platform().drawImage(fGfx, fX, fY, 0);
}

void TPlayer::switchToState(int state) {
  if (state == STATE_EXPLODING) {
    fExplodingCount = EXPLODING_COUNT;
    TSoundPlayer::play(TSoundPlayer::SOUND_EXPLOSION_3);
    const float cx = fX + static_cast<float>(fW / 2);
    const float cy = fY + static_cast<float>(fH / 2);
    TParticle::Create(TParticle::TYPE_HELI_EXPLOSION, cx, cy, 0.0f);
    const int n = platform().randInt(MIN_DEBRIS, MAX_DEBRIS);
    for (int i = 0; i < n; ++i) {
      // The step is a whole number of degrees: 16 pieces lie 22 apart, the last at 330.
      TParticle::Create(TParticle::TYPE_PLAYER_PARTICLE, cx, cy, static_cast<float>(i * (360 / n)));
    }
  }
  fState = state;
}

// A second hit must not restart the countdown or repeat the sound and debris.
void TPlayer::getHit() {
  if (fState != STATE_EXPLODING) switchToState(STATE_EXPLODING);
}

void TPlayer::hashFields(StateHasher& hasher) const {
  TEntity::hashFields(hasher);
  hasher.add(fState);
  hasher.add(fExplodingCount);
  hasher.add(fGfxBarrel.id);
  hasher.add(fBarrelAngle);
  hasher.add(fBarrelX);
  hasher.add(fBarrelY);
  hasher.add(fRecoil);
  hasher.add(fReload);
  hasher.add(fRotation);
}
