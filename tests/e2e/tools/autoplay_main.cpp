// quorvel_autoplay: the real program (window, drawing, pacing, sound) with the headless
// autopilot at the fire and turn keys, so that a played game can be measured under Xvfb.
// It starts a game at once and plays until the window is closed; it pauses as the program does.
//   quorvel_autoplay [--wave N]   with --wave, the game plays from wave N on, as busy as it gets there
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/keys.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "replay/forwarding_platform.h"
#include "shell/fixed_step_loop.h"
#include "shell/game_mode.h"
#include "shell/game_run.h"
#include "support/autopilot.h"

namespace {

// Answers the keys the autopilot plays with from its decision; everything else is the real
// platform's.
class AutopilotPlatform : public ForwardingPlatform {
 public:
  AutopilotPlatform(Platform& platform, int startWave) : ForwardingPlatform(platform), fStartWave(startWave) {}

  bool keyDown(int key) override {
    // The fire key is read every step, so the first step of a game sets its wave here.
    if (TGameMode::gameState != TGameMode::STATE_ACTION) fWaveSet = false;
    if (TGameMode::gameState == TGameMode::STATE_ACTION && !fWaveSet) {
      TGameMode::wave = fStartWave;
      fWaveSet = true;
    }
    if (key == Key::SPACE) return Autopilot::decide().fire;
    if (key == Key::LEFT) return Autopilot::decide().left;
    if (key == Key::RIGHT) return Autopilot::decide().right;
    return ForwardingPlatform::keyDown(key);
  }

 private:
  int fStartWave;
  bool fWaveSet = false;
};

}  // namespace

int main(int argc, char** argv) {
  try {
    const bool waveGiven = argc == 3 && std::string(argv[1]) == "--wave";
    if (argc != 1 && !waveGiven) {
      std::fprintf(stderr, "usage: quorvel_autoplay [--wave N]\n");
      return 2;
    }
    const int startWave = waveGiven ? std::max(1, std::stoi(argv[2])) : 1;
    SdlPlatform sdl;
    SdlAudio audio(sdl);
    AutopilotPlatform platform(sdl, startWave);
    GameRun run(platform, audio);
    const FixedStepLoop::Game game = run.game(static_cast<uint32_t>(platform.millisecs()));
    sdl.pauseGames(&GameRun::playing, game.draw);
    FixedStepLoop(game).run();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorvel_autoplay: %s\n", error.what());
    return 1;
  }
}
