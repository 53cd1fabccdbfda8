#include "shell/world_hash.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "aircraft/bomb.h"
#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "entities/base.h"
#include "entities/bullet.h"
#include "entities/particle.h"
#include "entities/player.h"
#include "entities/score.h"
#include "ground/dog.h"
#include "ground/jumper.h"
#include "shell/fresh_game.h"
#include "shell/game_mode.h"
#include "shell/scroll_char.h"
#include "support/headless_fixture.h"

namespace {

// An entity of class T in the world list, with no pictures and nothing but a place and the
// active flag set.
template <class T>
std::shared_ptr<T> bareAt(float x, float y) {
  auto entity = TEntity::construct<T>();
  entity->fActive = 1;
  entity->fX = x;
  entity->fY = y;
  return entity;
}

class WorldHashTest : public HeadlessTest {};

struct HashCase {
  const char* what;
  std::function<void()> change;
  std::function<void()> undo;
};

// Each change must show in the hash, and undoing it must give the first hash back.
void expectEveryChangeShows(const std::vector<HashCase>& cases) {
  const uint64_t base = worldHash();
  for (const HashCase& c : cases) {
    c.change();
    EXPECT_NE(worldHash(), base) << c.what;
    c.undo();
    EXPECT_EQ(worldHash(), base) << c.what;
  }
}

TEST_F(WorldHashTest, TheSameWorldHashesAlikeEveryTime) {
  bareAt<TBase>(10, 20);
  bareAt<TBomb>(30, 40);
  const uint64_t first = worldHash();
  EXPECT_EQ(worldHash(), first);
  TEntity::removeAll();
  bareAt<TBase>(10, 20);
  bareAt<TBomb>(30, 40);
  EXPECT_EQ(worldHash(), first);
}

TEST_F(WorldHashTest, AnyDifferenceInTheWorldChangesTheHash) {
  auto probe = bareAt<TBase>(10, 20);
  auto other = bareAt<TBomb>(30, 40);
  const float x = probe->fX;
  expectEveryChangeShows({
      {"last bit of x", [&] { probe->fX = std::nextafter(x, 100.0f); }, [&] { probe->fX = x; }},
      {"y", [&] { probe->fY = 21; }, [&] { probe->fY = 20; }},
      {"dx", [&] { probe->fDX = 0.5f; }, [&] { probe->fDX = 0; }},
      {"dy", [&] { probe->fDY = -0.5f; }, [&] { probe->fDY = 0; }},
      {"frame", [&] { other->fFrame = 1; }, [&] { other->fFrame = 0; }},
      {"active", [&] { other->fActive = 0; }, [&] { other->fActive = 1; }},
      {"width", [&] { other->fW = 3; }, [&] { other->fW = 0; }},
      {"height", [&] { other->fH = 3; }, [&] { other->fH = 0; }},
  });
}

// A field that only its own class has changes the hash at once, before it moves anything.
TEST_F(WorldHashTest, TheFieldsOfEveryClassCount) {
  auto particle = bareAt<TParticle>(1, 1);
  auto bullet = bareAt<TBullet>(2, 2);
  auto player = bareAt<TPlayer>(3, 3);
  auto heli = bareAt<THeli>(4, 4);
  auto jet = bareAt<TJet>(5, 5);
  auto jumper = bareAt<TJumper>(6, 6);
  auto dog = bareAt<TDog>(7, 7);
  auto scrollChar = bareAt<TScrollChar>(8, 8);
  scrollChar->fText = "Q";
  auto gone = std::make_shared<TJumper>();
  expectEveryChangeShows({
      {"particle scale", [&] { particle->fScale = 2; }, [&] { particle->fScale = 0; }},
      {"bullet visible", [&] { bullet->fVisible = 1; }, [&] { bullet->fVisible = 0; }},
      {"barrel angle", [&] { player->fBarrelAngle = 90; }, [&] { player->fBarrelAngle = 0; }},
      {"aircraft energy", [&] { heli->fEnergy = 1; }, [&] { heli->fEnergy = 0; }},
      {"heli bounce", [&] { heli->fBounce = 0.25f; }, [&] { heli->fBounce = 0; }},
      {"jet dropped its bomb", [&] { jet->fDroppedBomb = 1; }, [&] { jet->fDroppedBomb = 0; }},
      {"jumper state", [&] { jumper->fState = TJumper::STATE_ON_PARACHUTE; }, [&] { jumper->fState = 0; }},
      {"jumper's helicopter", [&] { jumper->fHeli = heli; }, [&] { jumper->fHeli.reset(); }},
      {"dog's rest", [&] { dog->fEndRestTime = 60000; }, [&] { dog->fEndRestTime = 0; }},
      {"dog's target", [&] { dog->fTargetJumper = jumper; }, [&] { dog->fTargetJumper.reset(); }},
      {"credits character", [&] { scrollChar->fText = "R"; }, [&] { scrollChar->fText = "Q"; }},
  });
  // A followed entity that has left the world list counts as none.
  dog->fTargetJumper = gone;
  const uint64_t followingGone = worldHash();
  dog->fTargetJumper.reset();
  EXPECT_EQ(worldHash(), followingGone);
}

// Every class-level field of the game, changed alone, changes the hash, and its class's clearing
// gives the fresh program's hash back.
TEST_F(WorldHashTest, EveryClassLevelFieldOfTheGameCountsAloneAndIsCleared) {
  struct Field {
    std::string name;
    std::function<void()> change;
  };
  std::vector<Field> fields = {
      {"TGameMode::gameState", [] { TGameMode::gameState = TGameMode::STATE_ACTION; }},
      {"TGameMode::wave", [] { TGameMode::wave = 3; }},
      {"TGameMode::wavePart", [] { TGameMode::wavePart = 2; }},
      {"TGameMode::wavePartEndTime", [] { TGameMode::wavePartEndTime = 45000; }},
      {"TGameMode::aircraftCountdown", [] { TGameMode::aircraftCountdown = TGameMode::FIRST_HELI_PAUSE; }},
      {"TGameMode::gameOverCountdown", [] { TGameMode::gameOverCountdown = TGameMode::GAME_OVER_PAUSE; }},
      {"TGameMode::creditsIndex", [] { TGameMode::creditsIndex = 7; }},
      {"TGameMode::scrollCharCountdown", [] { TGameMode::scrollCharCountdown = TGameMode::SCROLL_CHAR_PAUSE; }},
      {"TJumper::jumperLandedOnBase", [] { TJumper::jumperLandedOnBase = 1; }},
      {"TJumper::baseLeftX", [] { TJumper::baseLeftX = 370; }},
      {"TJumper::baseRightX", [] { TJumper::baseRightX = 430; }},
      {"TJumper::baseTopY", [] { TJumper::baseTopY = 520; }},
      {"TScore::score", [] { TScore::setScore(12); }},
      {"TScore::hiScore",
       [] {
         TScore::setScore(12);
         TScore::updateHiScore();
         TScore::setScore(0);
       }},
  };
  for (int side = 0; side < 2; ++side) {
    const std::string of = "[" + std::to_string(side) + "]";
    fields.push_back({"TJumper::landedCount" + of, [side] { TJumper::landedCount[side] = 4; }});
    fields.push_back({"TJumper::pyramidSize" + of, [side] { TJumper::pyramidSize[side] = 2; }});
    fields.push_back({"TJumper::movingToPyramid" + of, [side] { TJumper::movingToPyramid[side] = 1; }});
  }

  const uint64_t fresh = worldHash();
  for (const Field& field : fields) {
    field.change();
    EXPECT_NE(worldHash(), fresh) << field.name << " is left out of the world hash";
    clearForFreshGame();
    EXPECT_EQ(worldHash(), fresh) << field.name << " is not cleared for a fresh game";
  }
}

TEST_F(WorldHashTest, OrderAndClassOfTheEntitiesCount) {
  bareAt<TBase>(1, 2);
  bareAt<TBase>(3, 4);
  const uint64_t inOrder = worldHash();
  TEntity::removeAll();
  bareAt<TBase>(3, 4);
  bareAt<TBase>(1, 2);
  EXPECT_NE(worldHash(), inOrder);
  TEntity::removeAll();
  bareAt<TBase>(1, 2);
  bareAt<TBomb>(3, 4);
  EXPECT_NE(worldHash(), inOrder);
}

TEST(StateHasherTest, IsFnv1aOverLittleEndianBytes) {
  // FNV-1a 64 of the four bytes "abcd", lowest byte first.
  StateHasher hasher;
  hasher.add(static_cast<uint32_t>('a' | 'b' << 8 | 'c' << 16 | 'd' << 24));
  EXPECT_EQ(hasher.value(), 0xfc179f83ee0724ddull);
}

}  // namespace
