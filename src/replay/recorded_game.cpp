/*
 * Connects the game to a recording platform and opens its span for each step.
 */
#include "replay/recorded_game.h"

RecordedGame::RecordedGame(Platform& inner, Audio& audio, uint32_t seed)
    : fSeed(seed), fWriter(seed), fRecorder(inner, fWriter), fRun(fRecorder, audio) {}

bool RecordedGame::beginStep() {
  fRecorder.beginStep();
  return true;
}
