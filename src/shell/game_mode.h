#pragma once

#include <memory>
#include <string>

#include "entities/state_hasher.h"
#include "platform/platform.h"

class TBase;
class TDog;
class TPlayer;

// The game's conductor: the title, action and game-over states and their transitions, the waves
// of aircraft, the order of one logic step, the keys outside aiming and firing, and the frame's
// drawing. Class functions over class-level state; never instantiated.
class TGameMode {
 public:
  TGameMode() = delete;

  static constexpr int STATE_TITLE = 0;
  static constexpr int STATE_ACTION = 1;
  static constexpr int STATE_GAME_OVER = 2;

  // Milliseconds of the clock.
  static constexpr int WAVE_PART_ONE_LENGTH = 45000;
  static constexpr int WAVE_PART_TWO_LENGTH = 20000;

  static constexpr int HELI_MIN_Y = 4;
  static constexpr int HELI_MAX_Y = 100;
  // Steps.
  static constexpr int HELI_MIN_PAUSE = 230;
  static constexpr int HELI_MAX_PAUSE = 720;
  static constexpr float HELI_PAUSE_FRACTION_PER_WAVE = 0.03f;
  static constexpr float HELI_LOWEST_PAUSE_FRACTION = 0.7f;

  static constexpr int JET_MIN_Y = 50;
  static constexpr int JET_MAX_Y = 150;
  static constexpr int JET_MIN_PAUSE = 700;
  static constexpr int JET_MAX_PAUSE = 1500;
  static constexpr float JET_PAUSE_FRACTION_PER_WAVE = 0.05f;
  static constexpr float JET_LOWEST_PAUSE_FRACTION = 0.4f;

  static constexpr int FIRST_HELI_PAUSE = 800;
  static constexpr int FIRST_JET_PAUSE = 1600;
  static constexpr int SCROLL_CHAR_PAUSE = 40;
  // Steps before the game-over screen accepts a key, so that a player still firing does not skip it.
  static constexpr int GAME_OVER_PAUSE = 600;

  static void loadGraphics();
  static int init();
  static int switchToState(int state);
  static int getNextHeliTime();
  static int getNextJetTime();
  // One logic step; 0 asks the program to stop.
  static int update();
  static int toggleFullScreen();
  static int checkBulletJumperCollisions();
  static int checkBulletBombCollisions();
  static int checkBombPlayerCollisions();
  static int addHeli();
  static int addJet();
  static int removeAllGameObjects();
  static int draw();
  static int drawGameBackgroundSky();
  static int drawGameBackgroundGround();

  // The fields below are class-level state. hashState adds to the world hash gameState, wave,
  // wavePart, wavePartEndTime, aircraftCountdown, gameOverCountdown, creditsIndex and
  // scrollCharCountdown, in that order; clearState gives every field but the fonts and pictures a
  // fresh program's value, for each fresh game. Left out of the hash: fullScreen (how the window
  // shows, not the game), base, player and the dogs (hashed as entities while in the world list),
  // creditsText (the same fixed credits every time) and the fonts and pictures (loaded once).
  static void hashState(StateHasher& hasher);
  static void clearState();

  static int gameState;
  // The wave last reached; it stays after a game so the title and game-over screens show it.
  static int wave;
  static int wavePart;
  static int32_t wavePartEndTime;
  static int aircraftCountdown;
  static int gameOverCountdown;
  static int fullScreen;
  // The base, the turret and the two dogs of the running game; empty outside a game. They keep
  // the four reachable also after they have left the world list.
  static std::shared_ptr<TBase> base;
  static inline std::shared_ptr<TPlayer> player;
  static std::shared_ptr<TDog> leftDog;
  static std::shared_ptr<TDog> rightDog;

  static Font fontSmall;
  static Font fontMedium;
  static Font fontLarge;

  // The credits feed of the title screen.
  static std::string creditsText;
  static int creditsIndex;
  static int scrollCharCountdown;

 private:
  static int shrunkPause(int minPause, int maxPause, float fractionPerWave, float lowestFraction);
  static void spawnAircraft();
  static void checkGunDestroyed();
  static void offerJumpersToDogs();
  static void advanceWaveClock();
  static int readStateKeys();
  static void feedCredits();
  static void drawTitleTexts();
  static void drawStatusLine();

  static Image gfxBackground;
  static Image gfxGround;
};
