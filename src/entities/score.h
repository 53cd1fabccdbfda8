#pragma once

#include "entities/state_hasher.h"

// The score of the current (or last) game and the best score of the program's run. Nothing is
// saved: the best score lasts until the program ends.
class TScore {
 public:
  TScore() = delete;

  static constexpr int SCORE_FIRE_PENALTY = -1;
  static constexpr int SCORE_HELI = 3;
  static constexpr int SCORE_PARATROOPER = 3;
  static constexpr int SCORE_JET = 5;
  static constexpr int SCORE_BOMB = 5;

  static int init();
  static int setScore(int value);
  // The score never goes below 0, so a shot fired at 0 costs nothing.
  static int addToScore(int amount);
  static int updateHiScore();
  static int getScore();
  static int getHiScore();
  // Adds the class-level state below to the world hash: score, then hiScore.
  static void hashState(StateHasher& hasher);

 private:
  // Class-level state; init clears both, for each fresh game.
  static int score;
  static int hiScore;
};
