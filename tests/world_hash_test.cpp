/*
 * Checks that worldHash() gives equal numbers for equal worlds and a different number once a
 * field, the order or the class of an entity changes. Tests fill the shared world list through
 * bareAt, and the field tests then build lists of named changes as closures. A loop applies each
 * change, compares the hash with a reference taken beforehand and puts the old state back. Entity
 * fields go back through the undo stored with each case, class-level fields through
 * clearForFreshGame(). Since a loop keeps working on one world, each step needs the one before to
 * have been undone.
 */
#include "shell/world_hash.h"

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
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
  // construct also enters the entity in the world list, so a test may drop the returned pointer
  // and the entity still counts. init() is not called here, which leaves the other fields as the
  // constructor set them.
  auto entity = TEntity::construct<T>();
  entity->fActive = 1;
  entity->fX = x;
  entity->fY = y;
  return entity;
}

class WorldHashTest : public HeadlessTest {};

// The closures take no arguments and hide the type of the field, so cases for floats, ints,
// images, strings and shared pointers fit in one vector. The name is printed only when a check
// fails.
struct HashCase {
  std::string what;
  std::function<void()> change;
  std::function<void()> undo;
};

// Sets field to value for the change and back to what it holds now for the undo.
template <class Field>
HashCase setTo(std::string what, Field& field, std::type_identity_t<Field> value) {
  // The old value is read when the case is built, not when change runs, so build a case while the
  // field still holds the value that the undo must restore. The type of value is kept out of
  // template deduction: Field comes from the reference alone, and a plain 1 may be passed for a
  // field of another arithmetic type.
  const Field before = field;
  // The field is captured by reference and both values by copy, so the entity has to outlive its
  // cases.
  return {std::move(what), [&field, value] { field = value; }, [&field, before] { field = before; }};
}

// Each change must show in the hash, and undoing it must give the first hash back.
void expectEveryChangeShows(const std::vector<HashCase>& cases) {
  // The reference is taken once for all cases. The second check in the loop proves that the world
  // is back at it, so that a failure points to one field and not to leftovers of an earlier case.
  const uint64_t base = worldHash();
  for (const HashCase& c : cases) {
    c.change();
    EXPECT_NE(worldHash(), base) << c.what;
    c.undo();
    EXPECT_EQ(worldHash(), base) << c.what;
  }
}

// The fields every entity hashes, each changed on the entity of the given kind.
void addEntityFieldCases(std::vector<HashCase>& cases, const std::string& kind, TEntity& entity) {
  // nextafter moves fX by the smallest step a float has. From 1 that is about 1.00000012, so a
  // hash that truncated or rounded coordinates would miss it.
  cases.push_back(setTo(kind + "::fX (last bit)", entity.fX, std::nextafter(entity.fX, 1000.0f)));
  cases.push_back(setTo(kind + "::fY", entity.fY, entity.fY + 1));
  // The values given here must differ from what a bare entity holds, or the change would be none
  // and the first check would fail.
  cases.push_back(setTo(kind + "::fDX", entity.fDX, 0.5f));
  cases.push_back(setTo(kind + "::fDY", entity.fDY, -0.5f));
  cases.push_back(setTo(kind + "::fGfx", entity.fGfx, Image{3}));
  cases.push_back(setTo(kind + "::fFrame", entity.fFrame, 1));
  // Only the flag changes, from the 1 that bareAt set. No removal pass runs before the undo, so
  // the entity stays in the list.
  cases.push_back(setTo(kind + "::fActive", entity.fActive, 0));
  cases.push_back(setTo(kind + "::fW", entity.fW, 3));
  cases.push_back(setTo(kind + "::fH", entity.fH, 3));
}

TEST_F(WorldHashTest, TheSameWorldHashesAlikeEveryTime) {
  bareAt<TBase>(10, 20);
  bareAt<TBomb>(30, 40);
  const uint64_t first = worldHash();
  EXPECT_EQ(worldHash(), first);
  // Without this the second pair would join the first, and four entities would be hashed instead
  // of two. The new pair consists of new objects, so the hash must rest on their contents and not
  // on their identity.
  TEntity::removeAll();
  bareAt<TBase>(10, 20);
  bareAt<TBomb>(30, 40);
  EXPECT_EQ(worldHash(), first);
}

// Every field that an entity of any kind hashes, changed alone, changes the hash at once, before
// it moves anything: its class's own fields, those of its base classes and the shared ones.
TEST_F(WorldHashTest, EveryFieldOfEveryKindCountsAlone) {
  // All ten kinds live in the list together, so a change in one has to show among the others. The
  // shared pointers keep the entities alive for the references held by the cases.
  auto base = bareAt<TBase>(1, 1);
  auto bomb = bareAt<TBomb>(2, 2);
  auto particle = bareAt<TParticle>(3, 3);
  auto bullet = bareAt<TBullet>(4, 4);
  auto player = bareAt<TPlayer>(5, 5);
  auto heli = bareAt<THeli>(6, 6);
  auto jet = bareAt<TJet>(7, 7);
  auto jumper = bareAt<TJumper>(8, 8);
  auto dog = bareAt<TDog>(9, 9);
  auto scrollChar = bareAt<TScrollChar>(10, 10);
  // The text is set before the cases are built, so the undo restores "Q". The change to "R" keeps
  // the length, which means the character itself has to count.
  scrollChar->fText = "Q";

  // The heli and the jumper assigned to the following fields below are the ones from the list. One
  // outside the list would count as none, and the change would not show. A field newly added to
  // the hash needs its own entry here to be covered.
  std::vector<HashCase> cases = {
      setTo("TParticle::fAngle", particle->fAngle, 90.0f),
      setTo("TParticle::fSpeed", particle->fSpeed, 0.5f),
      setTo("TParticle::fDuration", particle->fDuration, 14),
      setTo("TParticle::fRotate", particle->fRotate, 1),
      setTo("TParticle::fXWave", particle->fXWave, 1),
      setTo("TParticle::fWaveDX", particle->fWaveDX, 0.25f),
      setTo("TParticle::fWaveCount", particle->fWaveCount, 0.25f),
      setTo("TParticle::fScale", particle->fScale, 2.0f),
      setTo("TParticle::fDScale", particle->fDScale, 0.04f),
      setTo("TBullet::fDuration", bullet->fDuration, 34),
      setTo("TBullet::fVisible", bullet->fVisible, 1),
      setTo("TPlayer::fState", player->fState, TPlayer::STATE_EXPLODING),
      setTo("TPlayer::fExplodingCount", player->fExplodingCount, TPlayer::EXPLODING_COUNT),
      setTo("TPlayer::fGfxBarrel", player->fGfxBarrel, Image{3}),
      setTo("TPlayer::fBarrelAngle", player->fBarrelAngle, 90.0f),
      setTo("TPlayer::fBarrelX", player->fBarrelX, 400.0f),
      setTo("TPlayer::fBarrelY", player->fBarrelY, 500.0f),
      setTo("TPlayer::fRecoil", player->fRecoil, TPlayer::RECOIL),
      setTo("TPlayer::fReload", player->fReload, TPlayer::RELOAD_COUNT),
      setTo("TPlayer::fRotation", player->fRotation, TPlayer::ROTATION_SPEED),
      setTo("THeli::fEnergy", heli->fEnergy, 1),
      setTo("THeli::fDir", heli->fDir, -1),
      setTo("THeli::fPropAngle", heli->fPropAngle, THeli::PROP_SPEED),
      setTo("THeli::fMainPropXOffset", heli->fMainPropXOffset, 41),
      setTo("THeli::fAftPropXOffset", heli->fAftPropXOffset, 5),
      setTo("THeli::fGfxAftProp", heli->fGfxAftProp, Image{3}),
      setTo("THeli::fBounce", heli->fBounce, 0.25f),
      setTo("THeli::fBounceSpeed", heli->fBounceSpeed, THeli::MIN_BOUNCE_SPEED),
      setTo("THeli::fBounceEffect", heli->fBounceEffect, THeli::MIN_BOUNCE_EFFECT),
      setTo("TJet::fEnergy", jet->fEnergy, 1),
      setTo("TJet::fState", jet->fState, 1),
      setTo("TJet::fDir", jet->fDir, -1),
      setTo("TJet::fBounce", jet->fBounce, 0.25f),
      setTo("TJet::fBounceSpeed", jet->fBounceSpeed, TJet::MIN_BOUNCE_SPEED),
      setTo("TJet::fBounceEffect", jet->fBounceEffect, TJet::MIN_BOUNCE_EFFECT),
      setTo("TJet::fDropBombX", jet->fDropBombX, 200),
      setTo("TJet::fDroppedBomb", jet->fDroppedBomb, 1),
      setTo("TJumper::fState", jumper->fState, TJumper::STATE_ON_PARACHUTE),
      setTo("TJumper::fJumpX", jumper->fJumpX, 300),
      setTo("TJumper::fOpenY", jumper->fOpenY, 200),
      setTo("TJumper::fHeli", jumper->fHeli, heli),
      setTo("TJumper::fParachuteScale", jumper->fParachuteScale, TJumper::PARA_START_SCALE),
      setTo("TJumper::fSide", jumper->fSide, 1),
      setTo("TJumper::fAnimationCount", jumper->fAnimationCount, 5),
      setTo("TJumper::fLanded", jumper->fLanded, 1),
      setTo("TDog::fState", dog->fState, TDog::STATE_RESTING),
      setTo("TDog::fType", dog->fType, TDog::TYPE_FLORB),
      setTo("TDog::fDir", dog->fDir, -1),
      setTo("TDog::fLeftBorderX", dog->fLeftBorderX, 20),
      setTo("TDog::fRightBorderX", dog->fRightBorderX, 380),
      setTo("TDog::fTargetJumper", dog->fTargetJumper, jumper),
      setTo("TDog::fAnimationCount", dog->fAnimationCount, 5),
      setTo("TDog::fEndRestTime", dog->fEndRestTime, 60000),
      setTo("TDog::fRestZCount", dog->fRestZCount, TDog::REST_Z_COUNT),
      setTo("TScrollChar::fText", scrollChar->fText, "R"),
  };
  // Seen through TEntity pointers, the ten kinds can share one helper, which adds nine cases for
  // each, 90 in all.
  const std::pair<std::string, TEntity*> everyKind[] = {
      {"TBase", base.get()},     {"TBomb", bomb.get()},     {"TParticle", particle.get()},
      {"TBullet", bullet.get()}, {"TPlayer", player.get()}, {"THeli", heli.get()},
      {"TJet", jet.get()},       {"TJumper", jumper.get()}, {"TDog", dog.get()},
      {"TScrollChar", scrollChar.get()},
  };
  for (const auto& [kind, entity] : everyKind) addEntityFieldCases(cases, kind, *entity);
  expectEveryChangeShows(cases);
}

// A followed entity that has left the world list counts as none.
TEST_F(WorldHashTest, AFollowedEntityThatLeftTheWorldCountsAsNone) {
  auto dog = bareAt<TDog>(7, 7);
  // The jumper is made with make_shared and not with construct, so it is not in the world list and
  // the dog holds the only reference to it.
  dog->fTargetJumper = std::make_shared<TJumper>();
  const uint64_t followingGone = worldHash();
  dog->fTargetJumper.reset();
  EXPECT_EQ(worldHash(), followingGone);
}

// Every class-level field of the game, changed alone, changes the hash, and its class's clearing
// gives the fresh program's hash back.
TEST_F(WorldHashTest, EveryClassLevelFieldOfTheGameCountsAloneAndIsCleared) {
  // There is no undo here, because clearing for a fresh game takes its place and is itself under
  // test.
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
         // The hi score is reached by way of the score: 12 must be in place when updateHiScore
         // runs. Setting the score to 0 afterwards keeps the 12 in it from being what shows in the
         // hash.
         TScore::setScore(12);
         TScore::updateHiScore();
         TScore::setScore(0);
       }},
  };
  // Each side is a case of its own, so a hash or a clearing that handled only index 0 would be
  // noticed. The lambdas copy side because they run after the loop variable is gone.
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
    // These fields are static and outlive the test, so clearing after each change also keeps it
    // away from the next field and from later tests. The checks do not abort, so this runs even
    // after a mismatch.
    clearForFreshGame();
    EXPECT_EQ(worldHash(), fresh) << field.name << " is not cleared for a fresh game";
  }
}

TEST_F(WorldHashTest, OrderAndClassOfTheEntitiesCount) {
  bareAt<TBase>(1, 2);
  bareAt<TBase>(3, 4);
  const uint64_t inOrder = worldHash();
  TEntity::removeAll();
  // The same two entities in reverse order come first. The last world then keeps the places and
  // the order and changes only the class of the second entity.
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
  // The word is 0x64636261, so taking the lowest byte first feeds 61 62 63 64, which spells
  // "abcd". Taking the highest first would feed "dcba" and give another value.
  hasher.add(static_cast<uint32_t>('a' | 'b' << 8 | 'c' << 16 | 'd' << 24));
  EXPECT_EQ(hasher.value(), 0xfc179f83ee0724ddull);
}

}  // namespace
