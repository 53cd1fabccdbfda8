// The logic step with a busy ground: twenty paratroopers in every state of their lives, both
// guard dogs running at their targets, shots and bombs in the air, the gun on its base; and the
// same under a busy sky, where every bullet is tested against every paratrooper and bomb.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "aircraft/bomb.h"
#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "allocation_counter.h"
#include "entities/base.h"
#include "entities/bullet.h"
#include "entities/particle.h"
#include "entities/player.h"
#include "entities/score.h"
#include "ground/dog.h"
#include "ground/jumper.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_platform.h"
#include "shell/game_mode.h"
#include "shell/graphics_loader.h"
#include "sound/sound_player.h"

namespace {

// Steps timed from one freshly built world; short enough that nobody lands, crashes or reaches
// a target, so every state stays populated and no step creates an entity.
constexpr int STEPS_PER_WORLD = 200;

// The busy sky: jets that have dropped their bombs, a hail of shots rising clear of everything,
// and sleeping Z's, the one kind of particle that outlives the timed steps.
constexpr int SKY_JETS = 5;
constexpr int SKY_BULLETS = 50;
constexpr int SKY_PARTICLES = 400;

struct GroundWorld {
  std::shared_ptr<TDog> leftDog;
  std::shared_ptr<TDog> rightDog;

  void step() {
    TBullet::checkAircraftCollisions();
    TGameMode::checkBulletJumperCollisions();
    TGameMode::checkBulletBombCollisions();
    TGameMode::checkBombPlayerCollisions();
    TEntity::updateAll();
    TEntity::removeInactive();
    if (TJumper::getJumperLandedOnBase() != 0) TGameMode::player->getHit();
    if (TJumper::pyramidComplete() != 0) TGameMode::player->getHit();
    if (leftDog->attacking() == 0) leftDog->attackJumper(TJumper::getFirstLandedJumper(0));
    if (rightDog->attacking() == 0) rightDog->attackJumper(TJumper::getFirstLandedJumper(1));
  }
};

// A paratrooper taken out of its helicopter, which leaves the world at the end of the next step.
std::shared_ptr<TJumper> dropped(float x, float y) {
  auto heli = THeli::Create(-68, 40, 1);
  auto jumper = TJumper::Create(heli);
  heli->fActive = 0;
  jumper->fX = x;
  jumper->fY = y;
  jumper->fSide = x >= 400.0f ? 1 : 0;
  return jumper;
}

std::shared_ptr<TJumper> landed(float x) {
  auto jumper = dropped(x, 0);
  jumper->switchToState(TJumper::STATE_LANDED);
  return jumper;
}

void addBusySky() {
  for (int i = 0; i < SKY_JETS; ++i) TJet::Create(100 + 80 * i, 50 + 20 * i, 1)->fDroppedBomb = 1;
  for (int i = 0; i < SKY_BULLETS; ++i) {
    TBullet::Create(60.0f + 5.0f * static_cast<float>(i % 10), 540.0f - 10.0f * static_cast<float>(i / 10), 270, 1, -1,
                    1);
  }
  for (int i = 0; i < SKY_PARTICLES; ++i) {
    TParticle::Create(TParticle::TYPE_SLEEPING_Z, static_cast<float>(i % 40) * 20.0f, 200.0f + static_cast<float>(i / 40),
                      270);
  }
}

void buildBusyGround(GroundWorld& world) {
  TEntity::removeAll();
  TScore::init();
  auto base = TBase::Create();
  TGameMode::player = TPlayer::Create(static_cast<float>(base->getY()));
  const int left = base->getLeftX();
  const int right = base->getRightX();
  TJumper::setJumperLandedOnBase(0);
  TJumper::setBasePosition(left, right, base->getY());
  TJumper::resetPyramidSize();
  TJumper::resetMovingToPyramid();
  TJumper::resetLanded();
  world.leftDog = TDog::Create(TDog::TYPE_KIPPO, 0, left);
  world.rightDog = TDog::Create(TDog::TYPE_FLORB, right, 800);
  world.leftDog->fX = 20;
  world.rightDog->fX = static_cast<float>(right + 10);

  // Three riding, each far from its jump point.
  for (int i = 0; i < 3; ++i) {
    auto heli = THeli::Create(100 + 150 * i, 20 + 30 * i, 1);
    TJumper::Create(heli)->fJumpX = TJumper::MAX_JUMP_X;
  }
  for (int i = 0; i < 3; ++i) {
    auto jumper = dropped(150.0f + 40.0f * static_cast<float>(i), 120);
    jumper->switchToState(TJumper::STATE_LEAVING_HELI);
    jumper->fOpenY = TJumper::MAX_OPEN_Y;
  }
  for (int i = 0; i < 3; ++i) {
    auto jumper = dropped(450.0f + 40.0f * static_cast<float>(i), 200);
    jumper->switchToState(TJumper::STATE_OPENING_PARACHUTE);
    jumper->fDY = 1.0f;
  }
  for (int i = 0; i < 3; ++i) {
    auto jumper = dropped(560.0f + 40.0f * static_cast<float>(i), 250);
    jumper->fDY = TJumper::MAX_PARA_DY;
    jumper->switchToState(TJumper::STATE_ON_PARACHUTE);
  }
  for (int i = 0; i < 2; ++i) {
    auto jumper = dropped(250.0f + 40.0f * static_cast<float>(i), 150);
    jumper->fDY = TJumper::MAX_PARA_DY;
    jumper->switchToState(TJumper::STATE_FALLING);
  }

  // Left of the base: two in the pyramid, one on its way, one waiting and hunted by the dog.
  const float l = static_cast<float>(left);
  landed(l - 10)->switchToState(TJumper::STATE_IN_PYRAMID);
  landed(l - 20)->switchToState(TJumper::STATE_IN_PYRAMID);
  landed(l - 200)->switchToState(TJumper::STATE_MOVING_TO_PYRAMID);
  landed(300);
  // Right of the base: two waiting, the first hunted.
  landed(static_cast<float>(right + 300));
  landed(static_cast<float>(right + 340));
  world.leftDog->attackJumper(TJumper::getFirstLandedJumper(0));
  world.rightDog->attackJumper(TJumper::getFirstLandedJumper(1));

  for (int i = 0; i < 10; ++i) TBullet::Create(60.0f + 2.0f * static_cast<float>(i), 500, 270, 1, -1, 1);
  TBomb::Create(700, 100, 90, 0);
  TBomb::Create(720, 120, 90, 0);
}

void BM_BusyGroundStep(benchmark::State& state) {
  HeadlessPlatform platform;
  HeadlessAudio audio;
  installPlatform(&platform);
  installAudio(&audio);
  platform.seedRandom(7);
  loadAllGraphics();
  for (const char* file : TSoundPlayer::SOUND_FILES) audio.provideSound(file, std::vector<int16_t>(64, 0));
  for (const char* file : TSoundPlayer::MUSIC_FILES) audio.provideSound(file, std::vector<int16_t>(64, 0));
  TSoundPlayer::init();

  GroundWorld world;
  long allocations = 0;
  int64_t steps = 0;
  size_t entities = 0;
  for (auto _ : state) {
    state.PauseTiming();
    buildBusyGround(world);
    if (state.range(0) != 0) addBusySky();
    // One step lets the emptied helicopters go, so that the timed steps see the settled world.
    world.step();
    entities = TEntity::list().size();
    const long before = heapAllocations();
    state.ResumeTiming();
    for (int i = 0; i < STEPS_PER_WORLD; ++i) world.step();
    state.PauseTiming();
    allocations += heapAllocations() - before;
    steps += STEPS_PER_WORLD;
    state.ResumeTiming();
  }
  // Seconds of processor time per logic step.
  state.counters["step_time"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  state.counters["entities"] = static_cast<double>(entities);

  world = GroundWorld{};
  TGameMode::player = nullptr;
  TEntity::removeAll();
  installAudio(nullptr);
  installPlatform(nullptr);
}

}  // namespace

// 0: the ground alone; 1: under a busy sky.
BENCHMARK(BM_BusyGroundStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
