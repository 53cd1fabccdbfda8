#pragma once

#include <cstdint>

#include "replay/recording_platform.h"
#include "replay/replay_file.h"
#include "shell/game_run.h"

// A game played on a platform and written down as it goes: every read of its start-up and of
// each logic step, so that it can be saved as a replay file at any moment.
class RecordedGame : private StepBrackets {
 public:
  // Runs the game from `seed` on `inner` with `audio` (see GameRun); inner's own clock and keys
  // play it.
  RecordedGame(Platform& inner, Audio& audio, uint32_t seed);

  // The game for the fixed-step loop, as GameRun::game gives it.
  FixedStepLoop::Game game() { return fRun.game(fSeed, this); }
  uint32_t steps() const { return fWriter.steps(); }
  // The replay file of the game so far.
  std::vector<uint8_t> fileBytes() const { return fWriter.fileBytes(); }

 private:
  bool beginStep() override;
  void endStep() override { fRecorder.endStep(); }

  uint32_t fSeed;
  ReplayWriter fWriter;
  RecordingPlatform fRecorder;
  GameRun fRun;
};
