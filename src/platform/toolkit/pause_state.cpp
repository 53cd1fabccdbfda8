#include "platform/toolkit/pause_state.h"

#include "platform/clock.h"

int32_t PauseState::clock(int32_t now) const {
  return clockAdd(paused() ? fStoppedAt : now, -fPausedFor);
}

void PauseState::hold(int32_t now) { change(true, fHidden, now); }

void PauseState::setHidden(bool hidden, int32_t now) { change(fWaiting, hidden, now); }

void PauseState::resume(int32_t now) { change(false, false, now); }

bool PauseState::takePress(int key, int32_t now) {
  if (!fWaiting) {
    // A fresh press of the key that went on with the game is the game's, and so is its release,
    // even when the release of the press that was taken never came.
    if (key == fTakenKey) fTakenKey = -1;
    return false;
  }
  fTakenKey = key;
  change(false, fHidden, now);
  return true;
}

bool PauseState::takeRelease(int key) {
  if (key < 0 || key != fTakenKey) return false;
  fTakenKey = -1;
  return true;
}

void PauseState::change(bool waiting, bool hidden, int32_t now) {
  const bool wasPaused = paused();
  fWaiting = waiting;
  fHidden = hidden;
  if (!wasPaused && paused()) fStoppedAt = now;
  if (wasPaused && !paused()) fPausedFor = clockAdd(fPausedFor, clockDifference(now, fStoppedAt));
}
