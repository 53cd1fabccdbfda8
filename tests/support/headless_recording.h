#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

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
