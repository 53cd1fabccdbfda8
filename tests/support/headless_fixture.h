#pragma once

#include <gtest/gtest.h>

#include "entities/entity.h"
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "shell/fresh_game.h"

// Installs a fresh headless platform and audio, an empty world and the game's class-level state
// of a fresh program for each test.
class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessTest() {
    installPlatform(&fPlatform);
    installAudio(&fAudio);
    fPlatform.seedRandom(1);
    TEntity::removeAll();
    clearForFreshGame();
  }
  ~HeadlessTest() override {
    TEntity::removeAll();
    installAudio(nullptr);
    installPlatform(nullptr);
  }

  // Runs the world's update and removal passes n times.
  static void steps(int n) {
    for (int i = 0; i < n; ++i) {
      TEntity::updateAll();
      TEntity::removeInactive();
    }
  }

  HeadlessPlatform fPlatform;
  HeadlessAudio fAudio;
};
