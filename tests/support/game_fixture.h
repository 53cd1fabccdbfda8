#pragma once

#include <functional>

#include "entities/score.h"
#include "shell/game_mode.h"
#include "shell/graphics_loader.h"
#include "support/headless_fixture.h"
#include "support/sound_player_support.h"

// A headless program right after start-up: every picture, the fonts and the sounds loaded, the
// window open and the title screen entered. The clock advances 3 ms per logic step like the real
// loop's.
class GameTest : public HeadlessTest {
 protected:
  GameTest() {
    resetSoundPlayer();
    fPlatform.setClock(1000);
    loadAllGraphics();
    fPlatform.openGraphics(800, 600, 0, 60);
    TGameMode::init();
  }
  ~GameTest() override {
    TGameMode::removeAllGameObjects();
    resetSoundPlayer();
  }

  // One logic step; returns update's result.
  int step() {
    fPlatform.advanceClock(3);
    return TGameMode::update();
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
};
