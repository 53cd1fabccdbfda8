#include "programs/replay/replay_window.h"

#include <iostream>

#include "platform/keys.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "replay/recorded_game.h"
#include "replay/replayed_game.h"
#include "shell/game_run.h"

int recordInWindow(const std::string& path) {
  SdlPlatform window;
  SdlAudio audio(window);
  RecordedGame recorded(window, audio, static_cast<uint32_t>(window.millisecs()));
  const FixedStepLoop::Game game = recorded.game();
  window.pauseGames(&GameRun::playing, game.draw);
  FixedStepLoop(game).run();

  const std::vector<uint8_t> bytes = recorded.fileBytes();
  writeReplayFile(path, bytes);
  std::cout << path << ": " << recorded.steps() << " steps, " << bytes.size() << " bytes\n";
  return 0;
}

int playInWindow(const std::string& path) {
  const ReplayFile replay = readReplayFile(path);
  SdlPlatform window;
  SdlAudio audio(window);
  ReplayedGame replayed(window, audio, replay);

  // The loop paces the steps on the window's real clock, which the replay platform passes on
  // between steps; the viewer's own keys and close button reach only the window.
  FixedStepLoop::Game game = replayed.game();
  game.update = [&window, step = game.update] {
    if (window.closeRequested() || window.keyHit(Key::ESCAPE) != 0) return 0;
    return step();
  };
  FixedStepLoop(game).run();
  const CheckSummary summary = replayed.summary();
  if (summary.mismatches > 0) {
    std::cerr << path << ": the game's reads differ from the recording from step " << summary.firstMismatchStep
              << " on; it no longer plays the recorded game\n";
  }
  return 0;
}
