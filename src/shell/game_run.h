#pragma once

#include <cstdint>

#include "shell/fixed_step_loop.h"

class Audio;
class Platform;

// What a game's logic steps run inside: each step, and the start-up before the first, is
// bracketed by beginStep and endStep, so that a recorder can write down what the step read from
// the platform and a replayer can answer those reads from its recording.
class StepBrackets {
 public:
  virtual ~StepBrackets() = default;
  // False when there is no step left to play, which ends the game as its own stop would.
  virtual bool beginStep() = 0;
  virtual void endStep() = 0;
};

// The one way a game starts and runs, played, recorded or replayed, on any platform: while it
// lives the platform and audio are installed (and removed again, also when the game throws),
// every picture is loaded and the 800 x 600 window titled "Quorvel" is open.
class GameRun {
 public:
  GameRun(Platform& platform, Audio& audio);

  // The game from `seed`, each logic step inside `brackets` when given: init gives the game's
  // class-level state a fresh program's values, so that every game of a program starts as its
  // first did, seeds the random numbers and enters the title; update runs one step (0 once the
  // game or the brackets end it), draw draws one frame for the caller to present. FixedStepLoop
  // paces it on the platform's clock; a caller that paces the steps itself calls init once, then
  // update and draw at will.
  FixedStepLoop::Game game(uint32_t seed, StepBrackets* brackets = nullptr);
  // True while a game is being played, not on the title or game-over screens: what a program's
  // platform alone pauses.
  static bool playing();

 private:
  // Installs the platform and audio for as long as it lives, so they go also when opening the
  // window throws.
  class Installed {
   public:
    Installed(Platform& platform, Audio& audio);
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
  };

  Installed fInstalled;
};
