/*
 * Sets, adds to and compares the two scores that TScore keeps in static state: the current score,
 * which adding must not take below zero, and the best score, which moves only through
 * updateHiScore or init.
 */
#include <gtest/gtest.h>

#include "entities/score.h"

namespace {

class ScoreTest : public ::testing::Test {
 protected:
  // The scores outlive a test object, so each test starts by clearing what an earlier one left.
  ScoreTest() { TScore::init(); }
};

TEST_F(ScoreTest, InitClearsBothScores) {
  TScore::setScore(12);
  TScore::updateHiScore();
  TScore::init();
  EXPECT_EQ(TScore::getScore(), 0);
  EXPECT_EQ(TScore::getHiScore(), 0);
}

TEST_F(ScoreTest, AddingNeverLeavesTheScoreBelowZero) {
  struct Case {
    int start;
    int amount;
    int expected;
  };
  const Case cases[] = {
      {0, TScore::SCORE_FIRE_PENALTY, 0},  // a shot at 0 costs nothing
      {1, TScore::SCORE_FIRE_PENALTY, 0},
      {2, TScore::SCORE_FIRE_PENALTY, 1},
      {3, -10, 0},
      {0, TScore::SCORE_HELI, 3},
      {7, TScore::SCORE_JET + 5, 17},  // a jet shot with its bomb aboard
      {1, TScore::SCORE_PARATROOPER, 4},
      {1, TScore::SCORE_BOMB, 6},
  };
  for (const Case& c : cases) {
    TScore::setScore(c.start);
    // For 3 and -10 the plain sum is -7, and the score must stop at 0.
    TScore::addToScore(c.amount);
    EXPECT_EQ(TScore::getScore(), c.expected) << c.start << " + " << c.amount;
  }
}

TEST_F(ScoreTest, BestScoreOnlyRises) {
  TScore::setScore(10);
  TScore::updateHiScore();
  EXPECT_EQ(TScore::getHiScore(), 10);
  TScore::setScore(4);
  TScore::updateHiScore();
  EXPECT_EQ(TScore::getHiScore(), 10);
  // An equal score leaves the best score at 10; only the 11 below raises it.
  TScore::setScore(10);
  TScore::updateHiScore();
  EXPECT_EQ(TScore::getHiScore(), 10);
  TScore::setScore(11);
  TScore::updateHiScore();
  EXPECT_EQ(TScore::getHiScore(), 11);
}

TEST_F(ScoreTest, SetScoreAndAddingLeaveTheBestScoreAlone) {
  TScore::setScore(50);
  TScore::addToScore(5);
  EXPECT_EQ(TScore::getScore(), 55);
  EXPECT_EQ(TScore::getHiScore(), 0);
  TScore::setScore(0);
  EXPECT_EQ(TScore::getScore(), 0);
}

}  // namespace
