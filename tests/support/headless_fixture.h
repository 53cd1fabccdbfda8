#pragma once

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "shell/fresh_game.h"

// A fresh headless platform and audio, installed for each test, with a fresh game's empty world
// and class-level state but none of a program's start-up: the test loads and builds what it needs.
class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessTest() {
    installPlatform(&fPlatform);
    installAudio(&fAudio);
    fPlatform.seedRandom(1);
    clearForFreshGame();
  }
  ~HeadlessTest() override {
    installAudio(nullptr);
    installPlatform(nullptr);
  }

  HeadlessPlatform fPlatform;
  HeadlessAudio fAudio;
};
