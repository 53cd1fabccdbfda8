#pragma once

// A keyboard backend's own codes for the keys the game reads (keys.h) and for those that pause it
// (pause_state.h), and the one table that turns them into the game's. Letters are read by the
// character they type rather than by where they sit, so that Z and Y fire on QWERTY and QWERTZ
// keyboards alike; a backend's codes for the letters run in order from its code for A.
struct KeyboardCodes {
  int letterA;
  int escape;
  int space;
  int left;
  int up;
  int right;
  int pause;

  // The game's key code (letters by their upper-case character) for a key of this keyboard, a
  // pause key's (P is one) or -1 for a key the game does not read.
  int gameKey(int code) const;
};
