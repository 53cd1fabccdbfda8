/*
 * Takes a paratrooper from its helicopter through jump, fall and parachute to the ground, with a
 * side branch to a fatal crash when the canopy is hit. think runs the rule of the current state
 * and sets the speed, move follows, and switchToState does the work due once on entering a state.
 * Landing, pyramid and walking counts are kept per side and shared by all paratroopers, so a death
 * on the ground must take back what the victim had added.
 */
#include "ground/jumper.h"

#include <cmath>

#include "aircraft/heli.h"
#include "entities/bullet.h"
#include "entities/constants.h"
#include "entities/particle.h"
#include "entities/score.h"
#include "sound/sound_player.h"

namespace {

constexpr int IMAGE_FLAGS = IMAGE_MASKED | IMAGE_FILTERED;
constexpr int CELL_WIDTH = 10;
constexpr int CELL_HEIGHT = 20;
// The point of the canopy picture that is laid on the paratrooper when it is drawn.
constexpr int PARACHUTE_HANDLE_X = 18;
constexpr int PARACHUTE_HANDLE_Y = 41;

constexpr float CRASH_BULLET_SPEED = 0.6f;
constexpr int CRASH_BULLET_DURATION = 14;
// The four diagonals, so the bullets of a crash fly apart evenly.
constexpr float CRASH_BULLET_ANGLES[] = {45.0f, 135.0f, 225.0f, 315.0f};

constexpr int MIN_PARACHUTE_PIECES = 6;
constexpr int MAX_PARACHUTE_PIECES = 8;

}  // namespace

void TJumper::loadGraphics() {
  jumperImage = platform().loadStrip("graphics/jumper.png", CELL_WIDTH, CELL_HEIGHT, 0, JUMPER_FRAME_COUNT, IMAGE_FLAGS);
  jumperRunRightImage =
      platform().loadStrip("graphics/jumper_run_right.png", CELL_WIDTH, CELL_HEIGHT, 0, RUN_FRAME_COUNT, IMAGE_FLAGS);
  jumperRunLeftImage = platform().loadStrip("graphics/jumper_run_left.png", CELL_WIDTH, CELL_HEIGHT, 0, RUN_FRAME_COUNT, IMAGE_FLAGS);
  parachuteImage = platform().loadImage("graphics/parachute.png", IMAGE_FLAGS);
}

std::shared_ptr<TJumper> TJumper::Create(const std::shared_ptr<THeli>& heli) {
  auto jumper = TEntity::construct<TJumper>();
  jumper->init();
  jumper->setGfx(jumperImage, heli->fDir == 1 ? FRAME_ON_HELI_RIGHT : FRAME_ON_HELI_LEFT);
  platform().setHandle(parachuteImage, PARACHUTE_HANDLE_X, PARACHUTE_HANDLE_Y);
  jumper->fHeli = heli;
  // Centred on the helicopter's jumper point with the feet on it; thinkOnHeli repeats the same sum
  // on each update to keep it aboard.
  jumper->fX = heli->getJumperX() - static_cast<float>(jumper->fW) / 2.0f;
  jumper->fY = heli->getJumperY() - static_cast<float>(jumper->fH);
  jumper->switchToState(STATE_ON_HELI);
  return jumper;
}

void TJumper::setFrame(int frame) { setGfx(jumperImage, frame); }

// fState is assigned after the switch, so a case can still see the state being left.
void TJumper::switchToState(int state) {
  switch (state) {
    case STATE_ON_HELI:
      fLanded = 0;
      fJumpX = platform().randInt(MIN_JUMP_X, MAX_JUMP_X);
      // The side is settled here by the jump place, before the jump, and picks the entry of each
      // shared count. A jump at the exact middle belongs to side 1.
      fSide = fJumpX >= TConstants::SCREEN_WIDTH / 2 ? 1 : 0;
      break;
    case STATE_LEAVING_HELI:
      setFrame(FRAME_STANDING);
      fDY = MIN_DY;
      // Leaves at least 32 pixels of free fall: from fY 60 the canopy opens somewhere between 92
      // and 364.
      fOpenY = platform().randInt(static_cast<int>(fY + static_cast<float>(MIN_FALL_DISTANCE)), MAX_OPEN_Y);
      break;
    case STATE_OPENING_PARACHUTE:
      setFrame(FRAME_HANGING);
      fParachuteScale = PARA_START_SCALE;
      break;
    case STATE_LANDED:
      setFrame(FRAME_STANDING);
      fDY = 0.0f;
      fY = static_cast<float>(TConstants::GROUND_Y - fH);
      // Records that this paratrooper is in landedCount, so that getHit knows whether to take it
      // out again.
      fLanded = 1;
      landedCount[fSide] += 1;
      TSoundPlayer::play(TSoundPlayer::SOUND_JUMPER_LANDED);
      break;
    // fDY is not reset, so after losing its canopy it speeds up from the speed it was sinking at.
    case STATE_FALLING:
      setFrame(FRAME_DROPPING);
      TSoundPlayer::play(TSoundPlayer::SOUND_JUMPER_FALL);
      break;
    case STATE_CRASHING:
      // Entering the state a second time would not fire the bullets again.
      if (fState != STATE_CRASHING) createCrashBullets();
      fActive = 0;
      TScore::addToScore(TScore::SCORE_PARATROOPER);
      break;
    case STATE_MOVING_TO_PYRAMID:
      enterMovingToPyramid();
      break;
    case STATE_IN_PYRAMID:
      pyramidSize[fSide] += 1;
      setFrame(FRAME_STANDING);
      TSoundPlayer::play(TSoundPlayer::SOUND_JUMPER_ATTACK);
      break;
    default:
      break;
  }
  fState = state;
}

void TJumper::createCrashBullets() {
  const float x = fX + static_cast<float>(fW / 2);
  for (float angle : CRASH_BULLET_ANGLES) TBullet::Create(x, fY, angle, CRASH_BULLET_SPEED, CRASH_BULLET_DURATION, 0);
}

void TJumper::update() {
  think();
  move();
}

void TJumper::think() {
  switch (fState) {
    case STATE_ON_HELI:
      thinkOnHeli();
      break;
    case STATE_LEAVING_HELI:
      accelerateFall();
      if (fY >= static_cast<float>(fOpenY)) switchToState(STATE_OPENING_PARACHUTE);
      break;
    case STATE_OPENING_PARACHUTE:
      thinkOpeningParachute();
      break;
    case STATE_ON_PARACHUTE:
      updateParachute();
      if (fY + static_cast<float>(fH) >= static_cast<float>(TConstants::GROUND_Y)) switchToState(STATE_LANDED);
      // Also runs in the update that reaches the ground, by then with the state already
      // STATE_LANDED.
      testLandingOnBase();
      break;
    case STATE_FALLING:
      accelerateFall();
      if (fY + static_cast<float>(fH) >= static_cast<float>(TConstants::GROUND_Y)) switchToState(STATE_CRASHING);
      break;
    case STATE_LANDED:
      thinkLanded();
      break;
    case STATE_MOVING_TO_PYRAMID:
      thinkMovingToPyramid();
      break;
    default:
      break;
  }
}

void TJumper::thinkOnHeli() {
  if (fHeli->fActive == 0) {
    // Lost with its helicopter: it simply vanishes, and the player is still paid for it.
    fActive = 0;
    TScore::addToScore(TScore::SCORE_PARATROOPER);
    return;
  }
  fX = fHeli->getJumperX() - static_cast<float>(fW) / 2.0f;
  fY = fHeli->getJumperY() - static_cast<float>(fH);
  const int dir = fHeli->getDir();
  const float jumpX = static_cast<float>(fJumpX);
  // Compares the left edge with the jump place in the direction of flight: with fJumpX 300, a
  // helicopter flying right drops it on the first update with fX at 300 or more.
  if ((dir == 1 && fX >= jumpX) || (dir == -1 && fX <= jumpX)) switchToState(STATE_LEAVING_HELI);
}

// From 0.06 the full speed of 1.24 takes about 984 updates.
void TJumper::accelerateFall() {
  if (fDY < MAX_DY) {
    fDY += FALLING_ACCELERATION;
    if (fDY > MAX_DY) fDY = MAX_DY;
  }
}

// Brings the speed to MAX_PARA_DY from either side, braking much harder than it accelerates: from
// 0.6 it takes 25 updates, from 0.1 about 320. The clamps land on the exact value, which the last
// branch needs to be reached, one update later.
void TJumper::thinkOpeningParachute() {
  updateParachute();
  if (fDY < MAX_PARA_DY) {
    fDY += PARA_ACCELERATION;
    if (fDY > MAX_PARA_DY) fDY = MAX_PARA_DY;
  } else if (fDY > MAX_PARA_DY) {
    fDY -= PARA_DEACCELERATION;
    if (fDY < MAX_PARA_DY) fDY = MAX_PARA_DY;
  } else {
    switchToState(STATE_ON_PARACHUTE);
  }
}

// Growing from 0.1 to full size takes 75 updates. Braking can be over sooner, so
// STATE_ON_PARACHUTE calls this as well.
void TJumper::updateParachute() {
  if (fParachuteScale < 1.0f) {
    fParachuteScale += PARA_DSCALE;
    if (fParachuteScale > 1.0f) fParachuteScale = 1.0f;
  }
}

void TJumper::draw() {
  TEntity::draw();
  if (fState == STATE_OPENING_PARACHUTE || fState == STATE_ON_PARACHUTE) {
    platform().setScale(fParachuteScale, fParachuteScale);
    // The same point of the body, half across and a third down, anchors the box in
    // collidesWithParachute; the two must stay in step.
    platform().drawImage(parachuteImage, fX + static_cast<float>(fW / 2), fY + static_cast<float>(fH / 3), 0);
    // The scale stays set on the platform and would otherwise shrink whatever is drawn next.
    platform().setScale(1.0f, 1.0f);
  }
}

int TJumper::collidesWith(TEntity& other) {
  if (TEntity::collidesWith(other) != 0) return 1;
  // Only a living paratrooper can lose its parachute: one killed earlier in this step keeps it.
  if (fActive != 0 && (fState == STATE_OPENING_PARACHUTE || fState == STATE_ON_PARACHUTE) &&
      collidesWithParachute(other) != 0) {
    burstParachute();
    switchToState(STATE_FALLING);
  }
  return 0;
}

void TJumper::burstParachute() {
  const int pieces = platform().randInt(MIN_PARACHUTE_PIECES, MAX_PARACHUTE_PIECES);
  const float x = fX + static_cast<float>(fW / 2);
  const float y = fY + static_cast<float>(fH / 2);
  for (int i = 0; i < pieces; ++i) {
    TParticle::Create(TParticle::TYPE_PARACHUTE_PARTICLE, x, y, static_cast<float>(platform().randInt(1, 360)));
  }
}

int TJumper::collidesWithParachute(TEntity& other) {
  // The canopy's box has the picture's full size whatever its scale; its bottom edge is the
  // point where the lines are fastened to the paratrooper.
  const int width = platform().imageWidth(parachuteImage);
  const int height = platform().imageHeight(parachuteImage);
  const int cx = static_cast<int>(fX + static_cast<float>(fW / 2));
  // Half the picture's height above the fastening point: with fY 100, fH 20 and a canopy 40 high,
  // 100 + 6 - 20 gives 86.
  const int cy = static_cast<int>(fY + static_cast<float>(fH / 3) - static_cast<float>(height / 2));
  const float ox = other.fX + static_cast<float>(other.fW / 2);
  const float oy = other.fY + static_cast<float>(other.fH / 2);
  const int dx = static_cast<int>(std::fabs(ox - static_cast<float>(cx)));
  const int dy = static_cast<int>(std::fabs(oy - static_cast<float>(cy)));
  // Boxes that just touch count as a hit, and the fractions dropped above widen that by less than
  // a pixel: with half widths of 2 and 18, a distance of 20.9 still hits.
  return dx <= other.fW / 2 + width / 2 && dy <= other.fH / 2 + height / 2 ? 1 : 0;
}

void TJumper::getHit() {
  // Several hits in one step must not pay the score or lower the counts twice.
  if (fActive == 0) return;
  explode();
  // fState still tells what the victim was doing, as a hit does not go through switchToState. One
  // hit in the air was never counted as landed, so landedCount is left alone.
  if (fState == STATE_IN_PYRAMID) destroyPyramid(fSide, this);
  if (fState == STATE_MOVING_TO_PYRAMID) movingToPyramid[fSide] = 0;
  if (fLanded == 1) landedCount[fSide] -= 1;
  fActive = 0;
  TScore::addToScore(TScore::SCORE_PARATROOPER);
}

void TJumper::explode() {
  // Picks one of five sounds, which relies on their numbers following on from SOUND_JUMPER_HURT_1.
  TSoundPlayer::play(TSoundPlayer::SOUND_JUMPER_HURT_1 + platform().randInt(1, 5) - 1);
}

void TJumper::hashFields(StateHasher& hasher) const {
  TEntity::hashFields(hasher);
  hasher.add(fState);
  hasher.add(fJumpX);
  hasher.add(fOpenY);
  // The helicopter is hashed by its place in the list, because its address would change between
  // runs.
  hasher.add(placeInList(fHeli.get()));
  hasher.add(fParachuteScale);
  hasher.add(fSide);
  hasher.add(fAnimationCount);
  hasher.add(fLanded);
}
