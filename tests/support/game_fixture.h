#pragma once

#include <gtest/gtest.h>

#include "entities/score.h"
#include "shell/game_mode.h"
#include "support/headless_game.h"

// A headless program right after start-up, started by GameRun as every program is: every
// picture, the fonts and the sounds loaded, the window open and the title screen entered.
class GameTest : public ::testing::Test, public HeadlessGame {};
