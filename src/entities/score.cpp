/*
 * Keeps two class-level totals. The best score changes only in updateHiScore or init, so
 * updateHiScore must run before setScore replaces a finished game's score.
 */
#include "entities/score.h"

int TScore::score = 0;
int TScore::hiScore = 0;

int TScore::init() {
  score = 0;
  hiScore = 0;
  return 0;
}

int TScore::setScore(int value) {
  score = value;
  return 0;
}

int TScore::addToScore(int amount) {
  score += amount;
  if (score < 0) score = 0;
  return 0;
}

int TScore::updateHiScore() {
  if (score > hiScore) hiScore = score;
  return 0;
}

int TScore::getScore() { return score; }

int TScore::getHiScore() { return hiScore; }

void TScore::hashState(StateHasher& hasher) {
  hasher.add(score);
  hasher.add(hiScore);
}
