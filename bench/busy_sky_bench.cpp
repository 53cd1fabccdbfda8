#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "aircraft/bomb.h"
#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "allocation_counter.h"
#include "entities/base.h"
#include "entities/bullet.h"
#include "entities/particle.h"
#include "entities/player.h"
#include "entities/score.h"
#include "ground/jumper.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_platform.h"
#include "shell/game_mode.h"
#include "shell/graphics_loader.h"
#include "sound/sound_player.h"

// Every allocation of this program goes through these, so a benchmark can count the allocations
// made inside the code it measures.
namespace {
std::atomic<long> allocations{0};

// Out of line, so that the compiler does not pair a free with the new it can see inlined.
[[gnu::noinline]] void release(void* memory) noexcept { std::free(memory); }
}  // namespace

long heapAllocations() { return allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { release(memory); }
void operator delete[](void* memory) noexcept { release(memory); }
void operator delete(void* memory, std::size_t) noexcept { release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { release(memory); }

namespace {

constexpr int HELIS = 10;
constexpr int JETS = 5;
constexpr int BULLETS = 50;
constexpr int PARTICLES = 400;
// The shortest-lived particles last 14 steps, so a sky rebuilt every 12 steps keeps its census.
constexpr int REBUILD_EVERY = 12;

constexpr int PARTICLE_KINDS[] = {
    TParticle::TYPE_MUZZLE_FLASH,        TParticle::TYPE_HELI_EXPLOSION,   TParticle::TYPE_BULLET_EXPLOSION,
    TParticle::TYPE_BOMB_AIR_EXPLOSION,  TParticle::TYPE_DOG_ATTACK_EXPLOSION, TParticle::TYPE_SLEEPING_Z,
    TParticle::TYPE_HELI_PARTICLE,       TParticle::TYPE_JET_PARTICLE,     TParticle::TYPE_PARACHUTE_PARTICLE,
    TParticle::TYPE_PLAYER_PARTICLE,
};

// The headless platform and a sound player on short synthetic sounds, for the life of a benchmark.
class Sky {
 public:
  Sky() {
    installPlatform(&fPlatform);
    installAudio(&fAudio);
    fPlatform.seedRandom(7);
    loadAllGraphics();
    for (int id = 0; id < TSoundPlayer::SOUND_COUNT; ++id) {
      fAudio.provideSound(TSoundPlayer::SOUND_FILES[id], std::vector<int16_t>(64, 0));
    }
    for (int id = 0; id < TSoundPlayer::MUSIC_COUNT; ++id) {
      fAudio.provideSound(TSoundPlayer::MUSIC_FILES[id], std::vector<int16_t>(64, 0));
    }
    TSoundPlayer::init();
    TScore::init();
  }
  ~Sky() {
    TGameMode::player = nullptr;
    TEntity::removeAll();
    installAudio(nullptr);
    installPlatform(nullptr);
  }

  // The gun, then helicopters in the upper sky each with its paratrooper aboard, jets below them that have released their bombs,
  // the bombs falling, bullets low over the ground that reach nothing within REBUILD_EVERY steps,
  // and particles of every kind all over the screen.
  void build() {
    TEntity::removeAll();
    TGameMode::player = TPlayer::Create(static_cast<float>(TBase::Create()->getY()));
    for (int i = 0; i < HELIS; ++i) TJumper::Create(THeli::Create(i * 75, 4 + i * 9, i % 2 == 0 ? 1 : -1));
    for (int i = 0; i < JETS; ++i) {
      auto jet = TJet::Create(60 + i * 150, 130 + i * 4, i % 2 == 0 ? 1 : -1);
      jet->fDroppedBomb = 1;
      TBomb::Create(jet->fX + 34, 260.0f + static_cast<float>(i) * 20, 10, 0.5f);
    }
    for (int i = 0; i < BULLETS; ++i) {
      TBullet::Create(20.0f + static_cast<float>(i) * 15, 420.0f + static_cast<float>(i % 5) * 20,
                      static_cast<float>(200 + i * 3), i % 3 == 0 ? 0.6f : 1.0f, i % 3 == 0 ? 34 : TBullet::NO_LIMIT,
                      i % 3 == 0 ? 0 : 1);
    }
    for (int i = 0; i < PARTICLES; ++i) {
      TParticle::Create(PARTICLE_KINDS[i % std::size(PARTICLE_KINDS)], static_cast<float>(fPlatform.randInt(40, 760)),
                        static_cast<float>(fPlatform.randInt(40, 540)), static_cast<float>(fPlatform.randInt(0, 359)));
    }
  }

 private:
  HeadlessPlatform fPlatform;
  HeadlessAudio fAudio;
};

// The world's part of one logic step: the four collision passes, every entity's update, removal.
void skyStep() {
  TBullet::checkAircraftCollisions();
  TGameMode::checkBulletJumperCollisions();
  TGameMode::checkBulletBombCollisions();
  TGameMode::checkBombPlayerCollisions();
  TEntity::updateAll();
  TEntity::removeInactive();
}

void BM_BusySkyStep(benchmark::State& state) {
  Sky sky;
  long measuredAllocations = 0;
  long stepCount = 0;
  size_t entities = 0;
  size_t entitiesAtRebuild = 0;
  long buildAllocations = 0;
  int sinceBuild = REBUILD_EVERY;
  for (auto _ : state) {
    if (sinceBuild == REBUILD_EVERY) {
      state.PauseTiming();
      entitiesAtRebuild = TEntity::list().size();
      const long beforeBuild = allocations.load(std::memory_order_relaxed);
      sky.build();
      buildAllocations = allocations.load(std::memory_order_relaxed) - beforeBuild;
      entities = TEntity::list().size();
      sinceBuild = 0;
      state.ResumeTiming();
    }
    const long before = allocations.load(std::memory_order_relaxed);
    skyStep();
    measuredAllocations += allocations.load(std::memory_order_relaxed) - before;
    ++stepCount;
    ++sinceBuild;
  }
  state.counters["entities"] = static_cast<double>(entities);
  // What is left after REBUILD_EVERY steps, and a check that the counting sees allocations at all.
  state.counters["entities_at_rebuild"] = static_cast<double>(entitiesAtRebuild);
  state.counters["allocs_per_build"] = static_cast<double>(buildAllocations);
  state.counters["allocs_per_step"] = static_cast<double>(measuredAllocations) / static_cast<double>(stepCount);
}
BENCHMARK(BM_BusySkyStep);

// The collision passes alone, on a sky that they leave as it is: nothing in it touches anything.
template <int (*Pass)()>
void BM_BusySkyPass(benchmark::State& state) {
  Sky sky;
  sky.build();
  const long before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) Pass();
  state.counters["allocs"] = static_cast<double>(allocations.load(std::memory_order_relaxed) - before);
}

int bulletAircraftPass() {
  TBullet::checkAircraftCollisions();
  return 0;
}

BENCHMARK(BM_BusySkyPass<bulletAircraftPass>)->Name("BM_BusySkyPass/bullet_aircraft");
BENCHMARK(BM_BusySkyPass<TGameMode::checkBulletJumperCollisions>)->Name("BM_BusySkyPass/bullet_jumper");
BENCHMARK(BM_BusySkyPass<TGameMode::checkBulletBombCollisions>)->Name("BM_BusySkyPass/bullet_bomb");
BENCHMARK(BM_BusySkyPass<TGameMode::checkBombPlayerCollisions>)->Name("BM_BusySkyPass/bomb_player");

}  // namespace
