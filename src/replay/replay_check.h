#pragma once

#include <cstdint>

#include "replay/replay_file.h"
#include "replay/replayed_game.h"

// Plays a replay on the headless platform as fast as it can, with a checkpoint line every
// `every` steps (0: none), up to the end of the recording or until the game asks to stop. The
// platform and audio must not be installed; it installs its own and removes them when done.
CheckSummary checkReplay(const ReplayFile& replay, uint32_t every);
