// What paratroopers do once they are on the ground: wait, walk to the base, stack up against it.

#include "entities/constants.h"
#include "ground/jumper.h"
#include "sound/sound_player.h"

// Keeps counts for each side of the base and uses them to send landed jumpers, one at a time, into
// a pyramid against it. A jumper waits in thinkLanded until enough have landed on its side, then
// claims the side's movingToPyramid flag and walks or climbs to the place that pyramidSize
// selects. The flag is released on arrival, or by putBackOnGround when destroyPyramid breaks the
// pyramid up. Both counts and the flag are shared by all jumpers of a side, so clearState must
// reset them together.
void TJumper::setJumperLandedOnBase(int landed) { jumperLandedOnBase = landed; }

int TJumper::getJumperLandedOnBase() { return jumperLandedOnBase; }

void TJumper::setBasePosition(int leftX, int rightX, int topY) {
  baseLeftX = leftX;
  baseRightX = rightX;
  baseTopY = topY;
}

void TJumper::resetPyramidSize() { pyramidSize = {0, 0}; }

void TJumper::resetMovingToPyramid() { movingToPyramid = {0, 0}; }

void TJumper::resetLanded() { landedCount = {0, 0}; }

// Covers the same values that clearState resets; a new shared field belongs in both.
void TJumper::hashState(StateHasher& hasher) {
  hasher.add(jumperLandedOnBase);
  hasher.add(baseLeftX);
  hasher.add(baseRightX);
  hasher.add(baseTopY);
  for (int side = 0; side < 2; ++side) {
    hasher.add(landedCount[side]);
    hasher.add(pyramidSize[side]);
    hasher.add(movingToPyramid[side]);
  }
}

void TJumper::clearState() {
  setJumperLandedOnBase(0);
  setBasePosition(0, 0, 0);
  resetPyramidSize();
  resetMovingToPyramid();
  resetLanded();
}

int TJumper::pyramidComplete() {
  return pyramidSize[0] == COMPLETED_PYRAMID_SIZE || pyramidSize[1] == COMPLETED_PYRAMID_SIZE ? 1 : 0;
}

// The first match in list order, not the nearest to the base; nullptr when nobody waits on that
// side.
std::shared_ptr<TJumper> TJumper::getFirstLandedJumper(int side) {
  const EntityList& list = TEntity::list();
  for (const std::shared_ptr<TEntity>& entity : list) {
    TJumper* jumper = TEntity::as<TJumper>(entity.get());
    if (jumper != nullptr && jumper->fActive != 0 && jumper->fSide == side && jumper->fState == STATE_LANDED) {
      return std::static_pointer_cast<TJumper>(entity);
    }
  }
  return nullptr;
}

void TJumper::destroyPyramid(int side, const TJumper* hit) {
  TEntity::forEach<TJumper>([side, hit](TJumper& jumper) {
    // The jumper that was hit is skipped entirely, so its own state and its share of landedCount
    // are left to the caller.
    if (jumper.fActive == 0 || jumper.fSide != side || &jumper == hit) return;
    if (jumper.fState == STATE_IN_PYRAMID) {
      // The members fall with the one that was hit; only that one is paid for.
      jumper.explode();
      jumper.fActive = 0;
      landedCount[side] -= 1;
    } else if (jumper.fState == STATE_MOVING_TO_PYRAMID) {
      // A walker survives and still counts as landed, so landedCount stays as it is.
      jumper.putBackOnGround();
    }
  });
  pyramidSize[side] = 0;
}

void TJumper::putBackOnGround() {
  // Straight back to waiting, without the landing's sound and count: it had landed already.
  setFrame(FRAME_STANDING);
  fDX = 0.0f;
  fDY = 0.0f;
  // A walker may be part way up the pyramid, so its feet are set back on the ground.
  fY = static_cast<float>(TConstants::GROUND_Y - fH);
  fState = STATE_LANDED;
  // Gives up the claim; left set, it would keep thinkLanded from sending anyone else on this side.
  movingToPyramid[fSide] = 0;
}

void TJumper::testLandingOnBase() {
  // Touching edges do not count as overlap: with the base from 300 to 340 and a width of 10, fX
  // 290 misses and 291 lands.
  if (fY + static_cast<float>(fH) >= static_cast<float>(baseTopY) &&
      fX + static_cast<float>(fW) > static_cast<float>(baseLeftX) && fX < static_cast<float>(baseRightX)) {
    setJumperLandedOnBase(1);
  }
}

int TJumper::fittingDogTarget() { return fActive != 0 && fState == STATE_LANDED ? 1 : 0; }

void TJumper::getScared() {
  TSoundPlayer::play(TSoundPlayer::SOUND_JUMPER_SCARED);
  getHit();
}

void TJumper::thinkLanded() {
  if (landedCount[fSide] >= COMPLETED_PYRAMID_SIZE && pyramidSize[fSide] < COMPLETED_PYRAMID_SIZE &&
      movingToPyramid[fSide] == 0) {
    switchToState(STATE_MOVING_TO_PYRAMID);
  }
}

void TJumper::enterMovingToPyramid() {
  // The factor is 1 for side 0 and -1 for side 1, so both sides walk towards the base.
  fDX = WALK_DX * static_cast<float>(1 - 2 * fSide);
  movingToPyramid[fSide] = 1;
  setGfx(fSide == 0 ? jumperRunRightImage : jumperRunLeftImage, 0);
  fAnimationCount = ANIMATION_SPEED;
}

void TJumper::thinkMovingToPyramid() {
  fAnimationCount -= 1;
  if (fAnimationCount <= 0) {
    fFrame += 1;
    if (fFrame >= RUN_FRAME_COUNT) fFrame = 0;
    fAnimationCount = ANIMATION_SPEED;
  }

  // The places of the pyramid, in the order they are filled: two on the ground against the base,
  // then one on top of the first and one on top of that.
  const int place = pyramidSize[fSide];
  const int groundY = TConstants::GROUND_Y - fH;
  int targetX = 0;
  int targetY = groundY;
  if (fSide == 0) {
    // With baseLeftX 300 and a width of 10, place 1 is at 280 and the other places are at 290.
    targetX = place == 1 ? baseLeftX - 2 * fW : baseLeftX - fW;
  } else {
    targetX = place == 1 ? baseRightX + fW : baseRightX;
  }
  if (place == 2) targetY = groundY - fH;
  if (place == 3) targetY = groundY - 2 * fH;

  // The strict comparison fails once fX is set to the target, so a climb is started only once.
  const bool arrived = fSide == 0 ? fX > static_cast<float>(targetX) : fX < static_cast<float>(targetX);
  if (arrived) {
    fX = static_cast<float>(targetX);
    fDX = 0.0f;
    if (targetY == groundY) {
      movingToPyramid[fSide] = 0;
      switchToState(STATE_IN_PYRAMID);
    } else {
      fDY = -WALK_DY;
    }
  }
  // Climbing lowers fY. The first condition keeps ground places, already finished above, from
  // entering the pyramid twice.
  if (targetY < groundY && fY < static_cast<float>(targetY)) {
    fDY = 0.0f;
    movingToPyramid[fSide] = 0;
    switchToState(STATE_IN_PYRAMID);
  }
}
