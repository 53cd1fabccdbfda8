#include <benchmark/benchmark.h>

#include "entities/entity.h"
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/game_mode.h"
#include "shell/graphics_loader.h"
#include "support/autopilot.h"

namespace {

// A headless program after start-up, as the entry leaves it, with a fixed seed.
class HeadlessGame {
 public:
  explicit HeadlessGame(uint32_t seed) {
    installPlatform(&fPlatform);
    installAudio(&fAudio);
    loadAllGraphics();
    fPlatform.openGraphics(800, 600, 0, 60);
    fPlatform.seedRandom(seed);
    TGameMode::init();
  }
  ~HeadlessGame() {
    TGameMode::removeAllGameObjects();
    installAudio(nullptr);
    installPlatform(nullptr);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // One logic step with the autopilot at the keys.
  void step() {
    Autopilot::apply(fPlatform, Autopilot::decide());
    fAudio.clearCalls();
    fPlatform.advanceClock(3);
    TGameMode::update();
  }

  HeadlessPlatform fPlatform;
  HeadlessAudio fAudio;
};

// One logic step of a game the autopilot plays, averaged over the game's ups and downs: the title,
// quiet stretches, crowded skies, pyramids and the game-over screen.
void BM_AutopilotGameStep(benchmark::State& state) {
  HeadlessGame game(20261215);
  double entities = 0;
  for (auto _ : state) {
    game.step();
    entities += static_cast<double>(TEntity::list().size());
  }
  state.counters["entities"] = benchmark::Counter(entities, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutopilotGameStep)->Iterations(200000);

// A busy moment: the game has run long enough for every kind of entity to be about (helicopters,
// paratroopers on the ground and in the air, jets, bombs, bullets, particles, dogs), then a crowd
// of aircraft arrives at once.
void crowd() {
  if (TGameMode::gameState != TGameMode::STATE_ACTION) TGameMode::switchToState(TGameMode::STATE_ACTION);
  for (int i = 0; i < 12; ++i) TGameMode::addHeli();
  for (int i = 0; i < 4; ++i) TGameMode::addJet();
}

// One logic step of a busy moment, kept busy by more aircraft between the measured steps.
void BM_BusyStep(benchmark::State& state) {
  HeadlessGame game(7);
  for (int i = 0; i < 20000; ++i) game.step();
  crowd();
  double entities = 0;
  int sinceTopUp = 0;
  for (auto _ : state) {
    game.step();
    entities += static_cast<double>(TEntity::list().size());
    if (++sinceTopUp == 400) {
      state.PauseTiming();
      sinceTopUp = 0;
      if (TGameMode::gameState != TGameMode::STATE_ACTION) crowd();
      TGameMode::addHeli();
      TGameMode::addHeli();
      TGameMode::addJet();
      state.ResumeTiming();
    }
  }
  state.counters["entities"] = benchmark::Counter(entities, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BusyStep)->Iterations(100000);

// The game's side of one frame of a busy moment on the headless platform, the recording of the
// draw calls included.
void BM_BusyFrameDraw(benchmark::State& state) {
  HeadlessGame game(7);
  for (int i = 0; i < 20000; ++i) game.step();
  crowd();
  for (int i = 0; i < 300; ++i) game.step();
  for (auto _ : state) {
    TGameMode::draw();
    game.fPlatform.clearDraws();
  }
  state.counters["entities"] = static_cast<double>(TEntity::list().size());
}
BENCHMARK(BM_BusyFrameDraw);

}  // namespace
