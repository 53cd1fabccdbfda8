#pragma once

#include <cstdint>
#include <iosfwd>

#include "replay/replay_file.h"

// The program's start-up as the entry runs it, up to TGameMode::init: pictures, window title,
// window, random seed. The seed is given instead of being read from the clock.
void startGame(uint32_t seed);

// What `check` prints: every `every` steps "step N hash H", then "end step N state G score S
// best B wave W hash H". Two builds that play the same game print the same lines.
struct CheckSummary {
  uint32_t stepsPlayed = 0;
  // The game asked to stop before the recording ended: it no longer plays the recorded game.
  bool stoppedEarly = false;
  int mismatches = 0;
  int firstMismatchStep = -1;
};

// Plays a replay on the headless platform as fast as it can, calling TGameMode::update step
// by step with the recorded reads. The platform and audio must not be installed; it installs
// its own and removes them when done.
CheckSummary checkReplay(const ReplayFile& replay, uint32_t every, std::ostream& out);
