#include <exception>
#include <string>

#include "platform/decode/data_files.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/startup_error.h"
#include "shell/fixed_step_loop.h"
#include "shell/game_run.h"

namespace {

// Start-up either works or ends here with one line that names what is wrong.
int fail(const char* what) {
  reportStartupError(std::string("quorvel: ") + what);
  return 1;
}

}  // namespace

int main() {
  try {
    // Without its data the game stops here, before it asks for a display or a sound device.
    dataFolder();
    SdlPlatform platform;
    SdlAudio audio(platform);
    GameRun run(platform, audio);
    // The clock once the window is open seeds the game, so each start plays another one.
    const FixedStepLoop::Game game = run.game(static_cast<uint32_t>(platform.millisecs()));
    platform.pauseGames(&GameRun::playing, game.draw);
    FixedStepLoop(game).run();
    return 0;
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}
