/*
 * Installs the platform and audio, loads the pictures and opens the window, then hands out a game
 * as three callbacks. Init and update run inside the brackets, draw does not. All three work on
 * class-level state, so two games cannot run side by side.
 */
#include "shell/game_run.h"

#include "entities/constants.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "shell/fresh_game.h"
#include "shell/game_mode.h"
#include "shell/graphics_loader.h"

namespace {

// A played game: no step has anything around it.
class NoBrackets : public StepBrackets {
 public:
  bool beginStep() override { return true; }
  void endStep() override {}
};

}  // namespace

GameRun::Installed::Installed(Platform& platform, Audio& audio) {
  installPlatform(&platform);
  installAudio(&audio);
}

GameRun::Installed::~Installed() {
  installAudio(nullptr);
  installPlatform(nullptr);
}

GameRun::GameRun(Platform& platform, Audio& audio) : fInstalled(platform, audio) {
  // Pictures are decoded before the window exists, so a bad file stops the program at once.
  loadAllGraphics();
  platform.setWindowTitle("Quorvel");
  platform.openGraphics(TConstants::SCREEN_WIDTH, TConstants::SCREEN_HEIGHT, 0, 60);
}

FixedStepLoop::Game GameRun::game(uint32_t seed, StepBrackets* brackets) {
  // Static because the returned callbacks keep a reference to it after this call; brackets passed
  // in must likewise outlive the callbacks.
  static NoBrackets none;
  StepBrackets& around = brackets != nullptr ? *brackets : none;
  return {[seed, &around] {
            clearForFreshGame();
            platform().seedRandom(seed);
            around.beginStep();
            TGameMode::init();
            around.endStep();
          },
          [&around] {
            // A refused step returns before update, so endStep is not called for it.
            if (!around.beginStep()) return 0;
            const int running = TGameMode::update();
            around.endStep();
            return running;
          },
          [] { TGameMode::draw(); }};
}

bool GameRun::playing() { return TGameMode::gameState == TGameMode::STATE_ACTION; }
