#include "entities/base.h"
#include "entities/player.h"
#include "ground/dog.h"
#include "platform/keys.h"
#include "shell/scroll_char.h"
#include "sound/sound_player.h"
#include "support/autopilot.h"
#include "support/game_fixture.h"

namespace {

class WholeGameTest : public GameTest {
 protected:
  // Steps with the autopilot at the keys until done() holds; returns the steps taken, or -1.
  int playUntil(const std::function<bool()>& done, int max) {
    for (int i = 1; i <= max; ++i) {
      Autopilot::apply(fPlatform, Autopilot::decide());
      step();
      fAudio.clearCalls();
      if (done()) return i;
    }
    return -1;
  }
  void releaseAll() { Autopilot::apply(fPlatform, AutopilotKeys{}); }
};

TEST_F(WholeGameTest, FromTheTitleThroughWavesToGameOverAndBack) {
  fPlatform.seedRandom(4711);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE);
  run(100);

  // A fire key starts wave 1 with a new gun, two dogs and a score of 0.
  ASSERT_EQ(playUntil([] { return TGameMode::gameState == TGameMode::STATE_ACTION; }, 10), 1);
  EXPECT_EQ(TGameMode::wave, 1);
  EXPECT_EQ(TScore::getScore(), 0);
  ASSERT_TRUE(TGameMode::base && TGameMode::player && TGameMode::leftDog && TGameMode::rightDog);
  EXPECT_EQ(TGameMode::leftDog->fType, TDog::TYPE_KIPPO);
  EXPECT_EQ(TGameMode::rightDog->fType, TDog::TYPE_FLORB);
  EXPECT_EQ(TEntity::list().size(), 4u) << "base, turret and two dogs; the credits are gone";
  EXPECT_EQ(TSoundPlayer::currentMusic, TSoundPlayer::MUSIC_TECHNO_SCIENCE);

  // The autopilot holds out through two whole waves and scores on the way.
  ASSERT_GT(playUntil([] { return TGameMode::wave == 3; }, 3 * 22000), 0);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  EXPECT_GT(TScore::getScore(), 0);
  EXPECT_EQ(TScore::getHiScore(), 0) << "the best score waits for the game's end";

  // Left alone, the gun falls to the paratroopers or a bomb, explodes, and the game ends 600
  // steps later with every entity gone.
  releaseAll();
  const auto exploding = [] { return TGameMode::player && TGameMode::player->fState == TPlayer::STATE_EXPLODING; };
  ASSERT_GT(runUntil(exploding, 200000), 0);
  const int untilOver = runUntil([] { return TGameMode::gameState == TGameMode::STATE_GAME_OVER; }, 1000);
  EXPECT_GE(untilOver, TPlayer::EXPLODING_COUNT - 1);
  EXPECT_LE(untilOver, TPlayer::EXPLODING_COUNT);
  EXPECT_TRUE(TEntity::list().empty());
  EXPECT_FALSE(TGameMode::player);
  const int gameScore = TScore::getScore();
  EXPECT_EQ(TScore::getHiScore(), gameScore);
  const int reachedWave = TGameMode::wave;
  EXPECT_GE(reachedWave, 3);

  // Fire held at once is ignored for 600 steps, then it leads back to the title, which restarts
  // its credits and shows the game's score and wave.
  fPlatform.pressKey(Key::SPACE);
  EXPECT_EQ(runUntil([] { return TGameMode::gameState == TGameMode::STATE_TITLE; }, 1000), 600);
  EXPECT_EQ(TSoundPlayer::currentMusic, TSoundPlayer::MUSIC_SPACE_DRINK);
  EXPECT_EQ(TSoundPlayer::currentMusicVolume, TSoundPlayer::MUSIC_VOLUME_HIGH);
  run(39);
  int scrollChars = 0;
  TEntity::forEach<TScrollChar>([&](TScrollChar& c) {
    ++scrollChars;
    EXPECT_EQ(c.fText, "C");
  });
  EXPECT_EQ(scrollChars, 1);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE) << "Space still held does not start a game";
  EXPECT_EQ(TGameMode::wave, reachedWave);
  EXPECT_EQ(TScore::getScore(), gameScore);

  // And again: a new game starts from 0 and the best score stays.
  fPlatform.releaseKey(Key::SPACE);
  fPlatform.pressKey(Key::SPACE);
  run(1);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  EXPECT_EQ(TScore::getScore(), 0);
  EXPECT_EQ(TScore::getHiScore(), gameScore);
  EXPECT_EQ(TGameMode::wave, 1);
}

}  // namespace
