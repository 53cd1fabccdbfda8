#include "shell/world_hash.h"

#include <cmath>

#include "shell/game_mode.h"
#include "shell/score.h"
#include "support/headless_fixture.h"

namespace {

class THashProbe : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_PARTICLE;
  THashProbe() : TEntity(KIND) {}
  void update() override {}
  void think() override {}
};

class THashOtherProbe : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_BULLET;
  THashOtherProbe() : TEntity(KIND) {}
  void update() override {}
  void think() override {}
};

template <class T>
std::shared_ptr<T> probeAt(float x, float y) {
  auto probe = TEntity::construct<T>();
  probe->init();
  probe->fX = x;
  probe->fY = y;
  return probe;
}

class WorldHashTest : public HeadlessTest {};

TEST_F(WorldHashTest, TheSameWorldHashesAlikeEveryTime) {
  probeAt<THashProbe>(10, 20);
  probeAt<THashOtherProbe>(30, 40);
  const uint64_t first = worldHash();
  EXPECT_EQ(worldHash(), first);
  TEntity::removeAll();
  probeAt<THashProbe>(10, 20);
  probeAt<THashOtherProbe>(30, 40);
  EXPECT_EQ(worldHash(), first);
}

TEST_F(WorldHashTest, AnyDifferenceInTheWorldChangesTheHash) {
  TScore::init();
  auto probe = probeAt<THashProbe>(10, 20);
  auto other = probeAt<THashOtherProbe>(30, 40);
  const uint64_t base = worldHash();
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
  };
  const float x = probe->fX;
  const Case cases[] = {
      {"last bit of x", [&] { probe->fX = std::nextafter(x, 100.0f); }, [&] { probe->fX = x; }},
      {"y", [&] { probe->fY = 21; }, [&] { probe->fY = 20; }},
      {"dx", [&] { probe->fDX = 0.5f; }, [&] { probe->fDX = 0; }},
      {"dy", [&] { probe->fDY = -0.5f; }, [&] { probe->fDY = 0; }},
      {"frame", [&] { other->fFrame = 1; }, [&] { other->fFrame = 0; }},
      {"active", [&] { other->fActive = 0; }, [&] { other->fActive = 1; }},
      {"width", [&] { other->fW = 3; }, [&] { other->fW = 0; }},
      {"height", [&] { other->fH = 3; }, [&] { other->fH = 0; }},
      {"game state", [&] { TGameMode::gameState = TGameMode::STATE_ACTION; },
       [&] { TGameMode::gameState = TGameMode::STATE_TITLE; }},
      {"wave", [&] { ++TGameMode::wave; }, [&] { --TGameMode::wave; }},
      {"wave part", [&] { ++TGameMode::wavePart; }, [&] { --TGameMode::wavePart; }},
      {"aircraft countdown", [&] { ++TGameMode::aircraftCountdown; }, [&] { --TGameMode::aircraftCountdown; }},
      {"score", [&] { TScore::addToScore(1); }, [&] { TScore::addToScore(-1); }},
      {"best score",
       [&] {
         TScore::setScore(100);
         TScore::updateHiScore();
         TScore::setScore(0);
       },
       [&] { TScore::init(); }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_NE(worldHash(), base) << c.what;
    c.undo();
    EXPECT_EQ(worldHash(), base) << c.what;
  }
}

TEST_F(WorldHashTest, OrderAndClassOfTheEntitiesCount) {
  probeAt<THashProbe>(1, 2);
  probeAt<THashProbe>(3, 4);
  const uint64_t inOrder = worldHash();
  TEntity::removeAll();
  probeAt<THashProbe>(3, 4);
  probeAt<THashProbe>(1, 2);
  EXPECT_NE(worldHash(), inOrder);
  TEntity::removeAll();
  probeAt<THashProbe>(1, 2);
  probeAt<THashOtherProbe>(3, 4);
  EXPECT_NE(worldHash(), inOrder);
}

TEST(StateHasherTest, IsFnv1aOverLittleEndianBytes) {
  // FNV-1a 64 of the four bytes "abcd", lowest byte first.
  StateHasher hasher;
  hasher.add(static_cast<uint32_t>('a' | 'b' << 8 | 'c' << 16 | 'd' << 24));
  EXPECT_EQ(hasher.value(), 0xfc179f83ee0724ddull);
}

}  // namespace
