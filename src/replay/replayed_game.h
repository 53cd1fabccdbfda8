#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_file.h"
#include "replay/replay_platform.h"
#include "shell/game_run.h"

// How a replayed game went, as a check reports it.
struct CheckSummary {
  // The check lines (check_lines.h): the checkpoints played and the end line.
  std::string lines;
  uint32_t stepsPlayed = 0;
  // Fewer steps were played than the recording holds: once update has answered 0, the game
  // asked to stop before the recording ended and no longer plays the recorded game.
  bool stoppedEarly = false;
  // Reads that differed from the recording, and the step (0: the start-up) of the first one.
  int mismatches = 0;
  int firstMismatchStep = -1;
};

// A recorded game played again on a platform: every read of the start-up and of each logic step
// is answered from the recording, everything else (pictures, drawing, random numbers, the clock
// between steps) comes from the platform beneath. The caller drives it through game(): in the
// fixed-step loop at the recorded pace, or step by step at any pace, for example
//
//   const ReplayFile replay = readReplayFile(path);
//   ReplayedGame replayed(platform, audio, replay, 1000);
//   FixedStepLoop::Game game = replayed.game();
//   game.init();
//   while (game.update() != 0) { ...; game.draw(); platform.present(); }
//   CheckSummary summary = replayed.summary();
//
// and firstDifference(expected, summary.lines) then says where it parts from a known check.
class ReplayedGame : private StepBrackets {
 public:
  // Runs the game of `replay` on `inner` with `audio` (see GameRun), writing a checkpoint line
  // every `every` steps (0: none). The replay must outlive this.
  ReplayedGame(Platform& inner, Audio& audio, const ReplayFile& replay, uint32_t every = 0);

  // The game for the fixed-step loop, as GameRun::game gives it; update answers 0 after the last
  // recorded step.
  FixedStepLoop::Game game() { return fRun.game(fReplay.seed, this); }
  uint32_t stepsPlayed() const { return fCursor.stepsDone(); }
  // The check so far; its end line is the state as it is now.
  CheckSummary summary() const;

 private:
  bool beginStep() override;
  void endStep() override;

  const ReplayFile& fReplay;
  uint32_t fEvery;
  ReplayCursor fCursor;
  std::vector<ReplayRead> fReads;
  ReplayPlatform fReplayPlatform;
  GameRun fRun;
  bool fStarted = false;
  std::string fCheckpoints;
};
