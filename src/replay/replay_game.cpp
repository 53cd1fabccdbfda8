#include "replay/replay_game.h"

#include <cinttypes>
#include <cstdio>
#include <ostream>

#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_platform.h"
#include "replay/replay_platform.h"
#include "shell/constants.h"
#include "shell/game_mode.h"
#include "shell/graphics_loader.h"
#include "shell/score.h"
#include "shell/world_hash.h"

void startGame(uint32_t seed) {
  loadAllGraphics();
  platform().setWindowTitle("Quorvel");
  platform().openGraphics(TConstants::SCREEN_WIDTH, TConstants::SCREEN_HEIGHT, 0, 60);
  platform().seedRandom(seed);
}

namespace {

std::string hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// Installs a platform and audio for as long as it lives, even when the game throws.
class Installed {
 public:
  Installed(Platform& platform, Audio& audio) {
    installPlatform(&platform);
    installAudio(&audio);
  }
  ~Installed() {
    installAudio(nullptr);
    installPlatform(nullptr);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
};

}  // namespace

CheckSummary checkReplay(const ReplayFile& replay, uint32_t every, std::ostream& out) {
  HeadlessPlatform headless;
  HeadlessAudio audio;
  ReplayPlatform player(headless);
  const Installed installed(player, audio);

  CheckSummary summary;
  ReplayCursor cursor(replay);
  std::vector<ReplayRead> reads;
  startGame(replay.seed);
  cursor.prologue(reads);
  player.beginStep(reads);
  TGameMode::init();
  player.endStep();

  while (cursor.nextStep(reads)) {
    player.beginStep(reads);
    const int running = TGameMode::update();
    player.endStep();
    ++summary.stepsPlayed;
    if (every > 0 && summary.stepsPlayed % every == 0) {
      out << "step " << summary.stepsPlayed << " hash " << hex(worldHash()) << '\n';
      // Nobody reads the sound calls here; do not let a long game pile them up.
      audio.clearCalls();
    }
    if (running == 0) {
      summary.stoppedEarly = summary.stepsPlayed < replay.steps;
      break;
    }
  }
  out << "end step " << summary.stepsPlayed << " state " << TGameMode::gameState << " score " << TScore::getScore()
      << " best " << TScore::getHiScore() << " wave " << TGameMode::wave << " hash " << hex(worldHash()) << '\n';
  summary.mismatches = player.mismatches();
  summary.firstMismatchStep = player.firstMismatchSpan();
  return summary;
}
