#include "replay/replay_check.h"

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_platform.h"

CheckSummary checkReplay(const ReplayFile& replay, uint32_t every) {
  HeadlessPlatform headless;
  HeadlessAudio audio;
  ReplayedGame replayed(headless, audio, replay, every);
  const FixedStepLoop::Game game = replayed.game();
  game.init();
  // Nobody reads the sound calls here; do not let a long game pile them up.
  do {
    audio.clearCalls();
  } while (game.update() != 0);
  return replayed.summary();
}
