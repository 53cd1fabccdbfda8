/*
 * Keeps held keys apart from press counts, so a press already released still shows up in hit().
 */
#include "platform/toolkit/keyboard_state.h"

void KeyboardState::press(int key, bool repeat) {
  // A repeat must not clear fSuppressed, or a key held through flush() would read down again.
  if (!valid(key) || repeat) return;
  fHeld[key] = true;
  fSuppressed[key] = false;
  ++fHits[key];
}

void KeyboardState::release(int key) {
  if (!valid(key)) return;
  fHeld[key] = false;
  fSuppressed[key] = false;
}

bool KeyboardState::down(int key) const { return valid(key) && fHeld[key] && !fSuppressed[key]; }

int KeyboardState::hit(int key) {
  if (!valid(key)) return 0;
  const int hits = fHits[key];
  fHits[key] = 0;
  return hits;
}

void KeyboardState::flush() {
  fHits.fill(0);
  fSuppressed = fHeld;
}
