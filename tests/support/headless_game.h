#pragma once

#include <functional>

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_platform.h"
#include "shell/fixed_step_loop.h"
#include "shell/game_run.h"

// A game started as a program starts it, on its own headless platform and audio: GameRun's
// start-up and its game from seed 1 with the clock at 1000 ms, on the title screen. Logic steps
// advance the clock 3 ms each like the real loop's.
class HeadlessGame {
 public:
  HeadlessGame() {
    fPlatform.setClock(1000);
    fGame.init();
  }
  virtual ~HeadlessGame() = default;
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // One logic step; returns update's result.
  virtual int step() {
    fPlatform.advanceClock(3);
    return fGame.update();
  }
  // n steps, stopping early when update asks the program to stop; returns the steps run.
  int run(int n) {
    for (int i = 0; i < n; ++i) {
      if (step() == 0) return i + 1;
    }
    return n;
  }
  // Steps until done() holds (checked after each step); returns the steps taken, or -1 after max.
  int runUntil(const std::function<bool()>& done, int max) {
    for (int i = 1; i <= max; ++i) {
      step();
      if (done()) return i;
    }
    return -1;
  }
  // A key pressed and released before the next step.
  void tap(int key) {
    fPlatform.pressKey(key);
    fPlatform.releaseKey(key);
  }

  HeadlessPlatform fPlatform;
  HeadlessAudio fAudio;

 private:
  GameRun fRun{fPlatform, fAudio};
  FixedStepLoop::Game fGame = fRun.game(1);
};
