#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "replay/replay_file.h"

// The program's start-up as the entry runs it, up to TGameMode::init: pictures, window title,
// window, random seed. The seed is given instead of being read from the clock.
void startGame(uint32_t seed);

// The lines `check` prints: "step N hash H" every so many steps, and at the end "end step N
// state G score S best B wave W hash H". Two builds that play the same game print the same lines.
std::string checkpointLine(uint32_t step);
std::string endLine(uint32_t step);

// Where two sets of check lines part: "" when they agree, else "at step N (agreed up to step M)"
// followed by the expected and the produced line, each on a line of its own.
std::string firstDifference(const std::string& expected, const std::string& produced);

struct CheckSummary {
  std::string lines;
  uint32_t stepsPlayed = 0;
  // The game asked to stop before the recording ended: it no longer plays the recorded game.
  bool stoppedEarly = false;
  int mismatches = 0;
  int firstMismatchStep = -1;
};

// Plays a replay on the headless platform as fast as it can, calling TGameMode::update step
// by step with the recorded reads, with a checkpoint line every `every` steps (0: none). The
// platform and audio must not be installed; it installs its own and removes them when done.
CheckSummary checkReplay(const ReplayFile& replay, uint32_t every);

// Plays a game live on the headless platform in the program's fixed-step loop, with a 60 Hz
// frame clock and a frame drawn after every batch of steps, and records it. `beforeStep` presses
// keys; `afterStep` gets the number of steps played and returns 0 to go on, anything else to end
// the recording after that step. The game also ends when it asks the program to stop.
struct HeadlessRecording {
  std::vector<uint8_t> file;
  std::string lines;  // what checkReplay must print for the file
  int verdict = 0;    // afterStep's last answer; 0 when the game itself stopped
};
HeadlessRecording recordHeadless(uint32_t seed, uint32_t every, const std::function<void(HeadlessPlatform&)>& beforeStep,
                                 const std::function<int(uint32_t steps)>& afterStep);
