/*
 * Moves a dog round a cycle of guarding, attacking and resting. attackJumper starts the chase from
 * outside; after that think alone decides when a state ends, and switchToState sets up the next
 * one. thinkAttacking only picks the speed and picture, and the move that follows in the same
 * update uses them. The chase ends in a rest if the paratrooper was scared, or back on guard if it
 * stopped being a fitting target.
 */
#include "ground/dog.h"

#include "entities/constants.h"
#include "entities/particle.h"
#include "ground/jumper.h"
#include "platform/clock.h"
#include "sound/sound_player.h"

namespace {

constexpr int IMAGE_FLAGS = IMAGE_MASKED | IMAGE_FILTERED;
constexpr int CELL_WIDTH = 20;
constexpr int CELL_HEIGHT = 14;
constexpr float SLEEPING_Z_ANGLE = 270.0f;

// These tables are indexed by dog type, so each must list the TYPE_KIPPO file first and the
// TYPE_FLORB file second.
constexpr const char* GUARD_FILES[] = {"graphics/kippo_guard.png", "graphics/florb_guard.png"};
constexpr const char* RUN_RIGHT_FILES[] = {"graphics/kippo_run_right.png", "graphics/florb_run_right.png"};
constexpr const char* RUN_LEFT_FILES[] = {"graphics/kippo_run_left.png", "graphics/florb_run_left.png"};
constexpr const char* REST_FILES[] = {"graphics/kippo_rest.png", "graphics/florb_rest.png"};

}  // namespace

void TDog::loadGraphics() {
  for (int type : {TYPE_KIPPO, TYPE_FLORB}) {
    dogGuardImage[type] = platform().loadStrip(GUARD_FILES[type], CELL_WIDTH, CELL_HEIGHT, 0, GUARD_FRAME_COUNT, IMAGE_FLAGS);
    dogRunRightImage[type] =
        platform().loadStrip(RUN_RIGHT_FILES[type], CELL_WIDTH, CELL_HEIGHT, 0, RUN_FRAME_COUNT, IMAGE_FLAGS);
    dogRunLeftImage[type] =
        platform().loadStrip(RUN_LEFT_FILES[type], CELL_WIDTH, CELL_HEIGHT, 0, RUN_FRAME_COUNT, IMAGE_FLAGS);
    dogRestImage[type] = platform().loadImage(REST_FILES[type], IMAGE_FLAGS);
  }
  dogLightImage = platform().loadImage("graphics/doglight.png", IMAGE_FLAGS);
}

std::shared_ptr<TDog> TDog::Create(int type, int leftBorderX, int rightBorderX) {
  auto dog = TEntity::construct<TDog>();
  dog->init();
  dog->fType = type;
  dog->fLeftBorderX = leftBorderX;
  dog->fRightBorderX = rightBorderX;
  // The type must be set by now, as this state picks its picture by fType; the height used for fY
  // below comes from that picture.
  dog->switchToState(STATE_ON_GUARD);
  // The borders bound only the starting place; a chase does not stop at them.
  dog->fX = static_cast<float>(platform().randInt(dog->fLeftBorderX, dog->fRightBorderX));
  dog->fY = static_cast<float>(TConstants::GROUND_Y - platform().imageHeight(dog->fGfx));
  dog->fTargetJumper = nullptr;
  return dog;
}

void TDog::switchToState(int state) {
  switch (state) {
    case STATE_ON_GUARD:
      fDX = 0.0f;
      fDY = 0.0f;
      fDir = 0;
      fAnimationCount = platform().randInt(MIN_GUARD_FRAME_TIME, MAX_GUARD_FRAME_TIME);
      setGfx(dogGuardImage[fType], platform().randInt(0, GUARD_FRAME_COUNT - 1));
      fY = static_cast<float>(TConstants::GROUND_Y - fH);
      break;
    // The guard picture and fDir stay as they are; thinkAttacking changes both once it knows which
    // way to run.
    case STATE_ATTACKING: {
      fAnimationCount = ANIMATION_SPEED;
      TSoundPlayer::play(TSoundPlayer::SOUND_DOG_ATTACK);
      const float x = fX + static_cast<float>(fW / 2);
      const float y = fY + static_cast<float>(fH / 2);
      for (int i = 0; i < ATTACK_PARTICLE_COUNT; ++i) {
        // Ten particles at steps of 36 degrees, from 0 to 324, make a full ring.
        TParticle::Create(TParticle::TYPE_DOG_ATTACK_EXPLOSION, x, y, static_cast<float>(360 / ATTACK_PARTICLE_COUNT * i));
      }
      break;
    }
    case STATE_RESTING:
      fDX = 0.0f;
      fDY = 0.0f;
      fDir = 0;
      // The end of the rest is a clock time in milliseconds, while the Z's are counted in updates.
      fEndRestTime = clockAdd(platform().millisecs(), REST_TIME);
      fRestZCount = REST_Z_COUNT;
      setGfx(dogRestImage[fType], 0);
      break;
    default:
      break;
  }
  fState = state;
}

void TDog::update() {
  think();
  move();
}

void TDog::think() {
  switch (fState) {
    case STATE_ON_GUARD:
      thinkOnGuard();
      break;
    case STATE_ATTACKING:
      thinkAttacking();
      break;
    case STATE_RESTING:
      thinkResting();
      break;
    default:
      break;
  }
}

void TDog::thinkOnGuard() {
  fAnimationCount -= 1;
  if (fAnimationCount <= 0) {
    fFrame = platform().randInt(0, GUARD_FRAME_COUNT - 1);
    fAnimationCount = platform().randInt(MIN_GUARD_FRAME_TIME, MAX_GUARD_FRAME_TIME);
  }
}

// A running frame lasts 36 updates, so the six frames repeat after 216.
void TDog::thinkAttacking() {
  fAnimationCount -= 1;
  if (fAnimationCount <= 0) {
    fFrame += 1;
    if (fFrame >= RUN_FRAME_COUNT) fFrame = 0;
    fAnimationCount = ANIMATION_SPEED;
  }
  if (!fTargetJumper) return;
  // Asked anew on each update, before the distance is used, because the target can stop being fit
  // during the chase.
  if (fTargetJumper->fittingDogTarget() == 0) {
    fTargetJumper = nullptr;
    switchToState(STATE_ON_GUARD);
    return;
  }
  // Measured between left edges and cut to a whole number, so 20.9 counts as 20 and is near
  // enough. A dog at 250 chasing a target at 300 runs for about 290 updates at 0.1 each.
  const int distance = static_cast<int>(static_cast<float>(fTargetJumper->getX()) - fX);
  if (distance > JUMPER_SCARE_DISTANCE) {
    fDX = WALK_DX;
    // Called only on a change of direction: setting the picture goes back to frame 0, and doing so
    // on each update would freeze the run. fDir is 0 after guarding, so the first step of a chase
    // always sets it.
    if (fDir != 1) setRunningGraphics(1);
  } else if (distance < -JUMPER_SCARE_DISTANCE) {
    fDX = -WALK_DX;
    if (fDir != -1) setRunningGraphics(-1);
  } else {
    fTargetJumper->getScared();
    fTargetJumper = nullptr;
    switchToState(STATE_RESTING);
  }
}

void TDog::thinkResting() {
  fRestZCount -= 1;
  if (fRestZCount <= 0) {
    TParticle::Create(TParticle::TYPE_SLEEPING_Z, fX + static_cast<float>(fW / 2), fY + static_cast<float>(fH / 3),
                      SLEEPING_Z_ANGLE);
    fRestZCount = REST_Z_COUNT;
  }
  // The rest is measured on the clock, which wraps; compare through the difference.
  if (clockDifference(platform().millisecs(), fEndRestTime) > 0) switchToState(STATE_ON_GUARD);
}

void TDog::setRunningGraphics(int dir) {
  fDir = dir;
  setGfx(dir == 1 ? dogRunRightImage[fType] : dogRunLeftImage[fType], 0);
}

int TDog::attacking() { return fState == STATE_ATTACKING ? 1 : 0; }

// A resting dog ignores the call. An attacking one does not: it takes the new target and repeats
// the sound and the ring, so a caller that wants neither must ask attacking() first.
void TDog::attackJumper(const std::shared_ptr<TJumper>& jumper) {
  if (fState == STATE_RESTING || !jumper) return;
  fTargetJumper = jumper;
  switchToState(STATE_ATTACKING);
}

void TDog::drawLight() { platform().drawImage(dogLightImage, fX, static_cast<float>(TConstants::GROUND_Y), 0); }

void TDog::hashFields(StateHasher& hasher) const {
  TEntity::hashFields(hasher);
  hasher.add(fState);
  hasher.add(fType);
  hasher.add(fDir);
  hasher.add(fLeftBorderX);
  hasher.add(fRightBorderX);
  // The target goes in as its place in the list, since a memory address would differ from run to
  // run.
  hasher.add(placeInList(fTargetJumper.get()));
  hasher.add(fAnimationCount);
  hasher.add(fEndRestTime);
  hasher.add(fRestZCount);
}
