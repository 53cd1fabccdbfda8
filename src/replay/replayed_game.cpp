/*
 * Plays a recording back step by step: the cursor fills fReads, fReplayPlatform receives them
 * before the step runs, and checkpoint lines are gathered after it.
 */
#include "replay/replayed_game.h"

#include "replay/check_lines.h"

ReplayedGame::ReplayedGame(Platform& inner, Audio& audio, const ReplayFile& replay, uint32_t every)
    : fReplay(replay), fEvery(every), fCursor(replay), fReplayPlatform(inner), fRun(fReplayPlatform, audio) {}

bool ReplayedGame::beginStep() {
  // The first call comes from the game's init, so the prologue is taken before any step.
  if (!fStarted) {
    fCursor.prologue(fReads);
    fStarted = true;
  } else if (!fCursor.nextStep(fReads)) {
    return false;
  }
  fReplayPlatform.beginStep(fReads);
  return true;
}

void ReplayedGame::endStep() {
  fReplayPlatform.endStep();
  const uint32_t step = stepsPlayed();
  // With fEvery at 1000, steps 1000 and 2000 each add a line; testing fEvery first keeps the
  // modulo from dividing by zero.
  if (fEvery > 0 && step > 0 && step % fEvery == 0) fCheckpoints += checkpointLine(step);
}

CheckSummary ReplayedGame::summary() const {
  CheckSummary summary;
  summary.stepsPlayed = stepsPlayed();
  summary.lines = fCheckpoints + endLine(summary.stepsPlayed);
  summary.stoppedEarly = summary.stepsPlayed < fReplay.steps;
  summary.mismatches = fReplayPlatform.mismatches();
  summary.firstMismatchStep = fReplayPlatform.firstMismatchStep();
  return summary;
}
