#include "shell/game_mode.h"

#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "entities/base.h"
#include "entities/bullet.h"
#include "entities/constants.h"
#include "entities/entity.h"
#include "entities/player.h"
#include "entities/score.h"
#include "ground/dog.h"
#include "ground/jumper.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "shell/credits.h"
#include "shell/scroll_char.h"
#include "sound/sound_player.h"

int TGameMode::gameState = 0;
int TGameMode::wave = 0;
int TGameMode::wavePart = 0;
int32_t TGameMode::wavePartEndTime = 0;
int TGameMode::aircraftCountdown = 0;
int TGameMode::gameOverCountdown = 0;
int TGameMode::fullScreen = 0;
std::shared_ptr<TBase> TGameMode::base;
std::shared_ptr<TDog> TGameMode::leftDog;
std::shared_ptr<TDog> TGameMode::rightDog;
Font TGameMode::fontSmall;
Font TGameMode::fontMedium;
Font TGameMode::fontLarge;
std::string TGameMode::creditsText;
int TGameMode::creditsIndex = 0;
int TGameMode::scrollCharCountdown = 0;

namespace {

constexpr const char* FONT_PATH = "graphics/PerfectDOSVGA437.ttf";

// Where a new credits character appears: beyond the right edge, on the line above the ground.
constexpr float SCROLL_CHAR_X = 820.0f;
constexpr float SCROLL_CHAR_Y = 544.0f;

// Aircraft enter just beyond the left edge flying right, or at the right edge flying left.
constexpr int LEFT_ENTRY_X = -68;
constexpr int RIGHT_ENTRY_X = TConstants::SCREEN_WIDTH;

}  // namespace

int TGameMode::init() {
  platform().showPointer(false);
  fontSmall = platform().loadFont(FONT_PATH, 16);
  fontMedium = platform().loadFont(FONT_PATH, 32);
  fontLarge = platform().loadFont(FONT_PATH, 64);
  TSoundPlayer::init();
  TScore::init();
  TScrollChar::setFont(fontSmall);
  switchToState(STATE_TITLE);
  return 0;
}

void TGameMode::hashState(StateHasher& hasher) {
  hasher.add(gameState);
  hasher.add(wave);
  hasher.add(wavePart);
  hasher.add(wavePartEndTime);
  hasher.add(aircraftCountdown);
  hasher.add(gameOverCountdown);
  hasher.add(creditsIndex);
  hasher.add(scrollCharCountdown);
}

void TGameMode::clearState() {
  gameState = STATE_TITLE;
  wave = 0;
  wavePart = 0;
  wavePartEndTime = 0;
  aircraftCountdown = 0;
  gameOverCountdown = 0;
  fullScreen = 0;
  base.reset();
  player.reset();
  leftDog.reset();
  rightDog.reset();
  creditsText.clear();
  creditsIndex = 0;
  scrollCharCountdown = 0;
}

int TGameMode::switchToState(int state) {
  // A key still held from the old state must not act in the new one.
  platform().flushKeys();
  if (state == STATE_TITLE) {
    removeAllGameObjects();
    TSoundPlayer::playMusic(TSoundPlayer::MUSIC_SPACE_DRINK, TSoundPlayer::MUSIC_VOLUME_HIGH);
    creditsText = buildCreditsText();
    creditsIndex = 0;
    scrollCharCountdown = SCROLL_CHAR_PAUSE;
  } else if (state == STATE_ACTION) {
    removeAllGameObjects();
    wave = 1;
    wavePart = 1;
    wavePartEndTime = clockAdd(platform().millisecs(), WAVE_PART_ONE_LENGTH);
    base = TBase::Create();
    player = TPlayer::Create(static_cast<float>(base->getY()));
    aircraftCountdown = FIRST_HELI_PAUSE;
    // Each dog guards the ground between a screen edge and the base.
    leftDog = TDog::Create(TDog::TYPE_KIPPO, 0, base->getLeftX());
    rightDog = TDog::Create(TDog::TYPE_FLORB, base->getRightX(), TConstants::SCREEN_WIDTH);
    TJumper::setJumperLandedOnBase(0);
    TJumper::setBasePosition(base->getLeftX(), base->getRightX(), base->getY());
    TJumper::resetPyramidSize();
    TJumper::resetMovingToPyramid();
    TJumper::resetLanded();
    TScore::setScore(0);
    TSoundPlayer::playMusic(TSoundPlayer::MUSIC_TECHNO_SCIENCE, TSoundPlayer::MUSIC_VOLUME_LOW);
  } else if (state == STATE_GAME_OVER) {
    removeAllGameObjects();
    // The best score is settled only here, so a game abandoned with Escape never reaches it.
    if (TScore::getScore() > TScore::getHiScore()) TScore::updateHiScore();
    gameOverCountdown = GAME_OVER_PAUSE;
  }
  gameState = state;
  return 0;
}

int TGameMode::shrunkPause(int minPause, int maxPause, float fractionPerWave, float lowestFraction) {
  // The fraction is rounded to single precision once, so products just under a whole number
  // truncate down (230 x 0.7 gives 160).
  float fraction = static_cast<float>(1.0 - static_cast<double>(wave - 1) * static_cast<double>(fractionPerWave));
  if (!(fraction >= lowestFraction)) fraction = lowestFraction;
  return static_cast<int>(static_cast<double>(platform().randInt(minPause, maxPause)) * static_cast<double>(fraction));
}

int TGameMode::getNextHeliTime() {
  return shrunkPause(HELI_MIN_PAUSE, HELI_MAX_PAUSE, HELI_PAUSE_FRACTION_PER_WAVE, HELI_LOWEST_PAUSE_FRACTION);
}

int TGameMode::getNextJetTime() {
  return shrunkPause(JET_MIN_PAUSE, JET_MAX_PAUSE, JET_PAUSE_FRACTION_PER_WAVE, JET_LOWEST_PAUSE_FRACTION);
}

int TGameMode::update() {
  // Collisions are judged on the positions reached at the end of the previous step.
  TBullet::checkAircraftCollisions();
  checkBulletJumperCollisions();
  checkBulletBombCollisions();
  checkBombPlayerCollisions();
  TEntity::updateAll();
  TEntity::removeInactive();
  if (gameState == STATE_ACTION) spawnAircraft();
  if (gameState == STATE_ACTION) checkGunDestroyed();
  offerJumpersToDogs();
  if (gameState == STATE_ACTION) advanceWaveClock();
  const int result = readStateKeys();
  if (gameState == STATE_TITLE) feedCredits();
  if (platform().keyHit(Key::M) != 0) TSoundPlayer::toggleMusic();
  if (gameState == STATE_TITLE && platform().keyHit(Key::F) != 0) toggleFullScreen();
  // The game ends when the turret's explosion has run its course, not at the hit.
  if (player && player->fActive == 0) switchToState(STATE_GAME_OVER);
  return result;
}

void TGameMode::spawnAircraft() {
  --aircraftCountdown;
  if (aircraftCountdown > 0) return;
  if (wavePart == 1) {
    addHeli();
    aircraftCountdown = getNextHeliTime();
  } else {
    addJet();
    aircraftCountdown = getNextJetTime();
  }
}

void TGameMode::checkGunDestroyed() {
  if (!player) return;
  // Asked every step; the turret ignores a hit while it already explodes.
  if (TJumper::getJumperLandedOnBase() != 0) player->getHit();
  if (TJumper::pyramidComplete() != 0) player->getHit();
}

void TGameMode::offerJumpersToDogs() {
  if (leftDog && leftDog->attacking() == 0) leftDog->attackJumper(TJumper::getFirstLandedJumper(0));
  if (rightDog && rightDog->attacking() == 0) rightDog->attackJumper(TJumper::getFirstLandedJumper(1));
}

void TGameMode::advanceWaveClock() {
  const int32_t now = platform().millisecs();
  if (!clockReached(now, wavePartEndTime)) return;
  // The next part is timed from this step's clock, not from the end time that just passed.
  if (wavePart == 1) {
    wavePart = 2;
    wavePartEndTime = clockAdd(now, WAVE_PART_TWO_LENGTH);
    aircraftCountdown = FIRST_JET_PAUSE;
  } else {
    wavePart = 1;
    wavePartEndTime = clockAdd(now, WAVE_PART_ONE_LENGTH);
    ++wave;
    aircraftCountdown = FIRST_HELI_PAUSE;
    // From the fifth wave on the game plays the title's track, only quieter.
    if (wave == 5) TSoundPlayer::playMusic(TSoundPlayer::MUSIC_SPACE_DRINK, TSoundPlayer::MUSIC_VOLUME_LOW);
  }
}

int TGameMode::readStateKeys() {
  int result = 1;
  if (gameState == STATE_ACTION && platform().keyHit(Key::ESCAPE) != 0) switchToState(STATE_TITLE);
  if (gameState == STATE_GAME_OVER) {
    --gameOverCountdown;
    // Escape is read (and so consumed) even while the screen still ignores keys.
    const bool key = platform().keyHit(Key::ESCAPE) != 0 || TPlayer::fireKeyDown();
    if (key && gameOverCountdown <= 0) switchToState(STATE_TITLE);
  }
  if (gameState == STATE_TITLE) {
    if (TPlayer::fireKeyDown()) {
      switchToState(STATE_ACTION);
    } else if (platform().keyHit(Key::ESCAPE) != 0) {
      platform().showPointer(true);
      result = 0;
    }
  }
  if (platform().closeRequested()) {
    platform().showPointer(true);
    result = 0;
  }
  return result;
}

void TGameMode::feedCredits() {
  --scrollCharCountdown;
  if (scrollCharCountdown > 0) return;
  TScrollChar::Create(SCROLL_CHAR_X, SCROLL_CHAR_Y, creditsText.substr(static_cast<size_t>(creditsIndex), 1));
  ++creditsIndex;
  if (creditsIndex >= static_cast<int>(creditsText.size())) creditsIndex = 0;
  scrollCharCountdown = SCROLL_CHAR_PAUSE;
}

int TGameMode::toggleFullScreen() {
  constexpr int WIDTH = TConstants::SCREEN_WIDTH;
  constexpr int HEIGHT = TConstants::SCREEN_HEIGHT;
  fullScreen = fullScreen == 0 ? 1 : 0;
  if (fullScreen == 0) {
    platform().closeGraphics();
    platform().openGraphics(WIDTH, HEIGHT, 0, 60);
    return 0;
  }
  for (const int depth : {32, 24, 16}) {
    if (!platform().graphicsModeExists(WIDTH, HEIGHT, depth)) continue;
    platform().closeGraphics();
    if (!platform().openGraphics(WIDTH, HEIGHT, depth, 60)) {
      // A mode that was offered but would not open must not leave the player without a window.
      fullScreen = 0;
      platform().openGraphics(WIDTH, HEIGHT, 0, 60);
    }
    return 0;
  }
  // No full-screen mode at all: the game stays in its window untouched.
  fullScreen = 0;
  return 0;
}

int TGameMode::addHeli() {
  const int side = platform().randInt(0, 1);
  const int y = platform().randInt(HELI_MIN_Y, HELI_MAX_Y);
  const std::shared_ptr<THeli> heli =
      side == 0 ? THeli::Create(LEFT_ENTRY_X, y, 1) : THeli::Create(RIGHT_ENTRY_X, y, -1);
  // Every helicopter carries exactly one paratrooper.
  TJumper::Create(heli);
  return 0;
}

int TGameMode::addJet() {
  const int side = platform().randInt(0, 1);
  const int y = platform().randInt(JET_MIN_Y, JET_MAX_Y);
  if (side == 0) {
    TJet::Create(LEFT_ENTRY_X, y, 1);
  } else {
    TJet::Create(RIGHT_ENTRY_X, y, -1);
  }
  return 0;
}

int TGameMode::removeAllGameObjects() {
  TEntity::removeAll();
  base = nullptr;
  player = nullptr;
  leftDog = nullptr;
  rightDog = nullptr;
  return 0;
}
