/*
 * Runs a table of scenarios, each making the game draw random numbers, and compares the recorded
 * draws with the expected kind, bounds, value and order. A scenario first sets up its objects,
 * then recording starts and the values are scripted, and only then does the action under test run.
 * The sounds played are compared too, which shows that a drawn number picked the right effect.
 * Many scripted values sit on an end of their range, so a range that has become too narrow is
 * refused by the platform as well as showing up in the record.
 */
#include <functional>
#include <string>
#include <vector>

#include "aircraft/jet.h"
#include "entities/player.h"
#include "support/ground_world.h"

namespace {

// Every random number the game draws, asked for in its own range and kind. The headless platform
// records the range of each draw, so a range that is off by one or a float drawn as an int shows
// here even when the scripted value would have fitted either way.
class RandomRangesTest : public GroundTest {
 protected:
  // The effects started since the last clearCalls(), by id, in order.
  std::vector<int> playedSounds() const {
    // The audio log holds sounds, not ids, so each cue is looked up in the game's sound table to
    // get its id back. Calls of other kinds are skipped.
    std::vector<int> ids;
    for (const AudioCall& call : fAudio.calls()) {
      if (call.kind != AudioCall::CUE) continue;
      for (int id = 0; id < TSoundPlayer::SOUND_COUNT; ++id) {
        if (call.sound == TSoundPlayer::sounds[static_cast<size_t>(id)]) ids.push_back(id);
      }
    }
    return ids;
  }
};

// Short names that keep the table below readable.
constexpr RandomDraw::Kind INT = RandomDraw::INT;
constexpr RandomDraw::Kind FLOAT = RandomDraw::FLOAT;

TEST_F(RandomRangesTest, EveryDrawAsksForItsOwnRange) {
  // The lambdas capture these by reference, so the object a setup step creates is the one the
  // action works on. They are declared outside the table because both steps need them.
  std::shared_ptr<THeli> heli;
  std::shared_ptr<TJet> jet;
  std::shared_ptr<TPlayer> turret;
  std::shared_ptr<TJumper> jumper;
  std::shared_ptr<TDog> dog;
  std::shared_ptr<TBullet> bullet;
  const auto nothing = [] {};
  // The pauses expected below, 230 to 720 and 700 to 1500, are checked for wave 1.
  const auto firstWave = [] { TGameMode::wave = 1; };

  struct Case {
    std::string scenario;
    std::function<void()> before;  // not recorded
    // Handed out in the order of the int draws, with the floats in a list of their own. Each case
    // scripts exactly as many values as it expects draws, so none is left for the next case and
    // none comes from the generator.
    std::vector<int> ints;
    std::vector<float> floats;
    std::function<void()> act;
    // Bounds are listed as the game asks for them, even when the lower one is the greater.
    std::vector<RandomDraw> draws;
    std::vector<int> sounds;  // the effects the drawn values chose
  };
  // Left and right entries are separate cases because their ranges mirror each other on an 800
  // wide screen: a jet from the left draws 68 to 332, one from the right 468 to 732, which is 800
  // less each bound.
  const Case cases[] = {
      {"helicopter created", nothing, {}, {0.2f, 0.1499f},
       [&] { heli = THeli::Create(-68, 40, 1); },
       {{FLOAT, 0.2f, 1.0f, 0.2f}, {FLOAT, 0.05f, 0.15f, 0.1499f}}, {}},
      {"helicopter shot down", [&] { heli = THeli::Create(300, 40, 1); }, {4, 12}, {},
       [&] { heli->getHit(); },
       {{INT, 1, 4, 4}, {INT, 6, 12, 12}}, {TSoundPlayer::SOUND_EXPLOSION_4}},
      {"helicopter shot down, fewest debris", [&] { heli = THeli::Create(300, 40, -1); }, {1, 6}, {},
       [&] { heli->getHit(); },
       {{INT, 1, 4, 1}, {INT, 6, 12, 6}}, {TSoundPlayer::SOUND_EXPLOSION_1}},
      {"jet entering from the left", nothing, {0, 68, 0}, {0.1f, 0.1f},
       [&] { jet = TJet::Create(-68, 100, 1); },
       {{INT, 0, 359, 0}, {FLOAT, 0.1f, 0.5f, 0.1f}, {FLOAT, 0.1f, 0.24f, 0.1f}, {INT, 68, 332, 68}, {INT, 0, 2, 0}},
       {TSoundPlayer::SOUND_JET_1}},
      {"jet entering from the right", nothing, {359, 732, 2}, {0.4999f, 0.2399f},
       [&] { jet = TJet::Create(800, 100, -1); },
       {{INT, 0, 359, 359}, {FLOAT, 0.1f, 0.5f, 0.4999f}, {FLOAT, 0.1f, 0.24f, 0.2399f}, {INT, 468, 732, 732},
        {INT, 0, 2, 2}},
       {TSoundPlayer::SOUND_JET_3}},
      {"jet shot down", [&] { jet = TJet::Create(300, 100, 1); }, {2, 16}, {},
       [&] { jet->getHit(); },
       {{INT, 1, 4, 2}, {INT, 10, 16, 16}}, {TSoundPlayer::SOUND_EXPLOSION_2}},
      {"turret destroyed", [&] { turret = TPlayer::Create(520); }, {10}, {},
       [&] { turret->getHit(); },
       {{INT, 10, 16, 10}}, {TSoundPlayer::SOUND_EXPLOSION_3}},
      {"helicopter sent in on the left", nothing, {0, 4, 12}, {0.5f, 0.1f},
       [] { TGameMode::addHeli(); },
       {{INT, 0, 1, 0}, {INT, 4, 100, 4}, {FLOAT, 0.2f, 1.0f, 0.5f}, {FLOAT, 0.05f, 0.15f, 0.1f},
        {INT, 12, 788, 12}},
       {}},
      {"helicopter sent in on the right", nothing, {1, 100, 788}, {0.5f, 0.1f},
       [] { TGameMode::addHeli(); },
       {{INT, 0, 1, 1}, {INT, 4, 100, 100}, {FLOAT, 0.2f, 1.0f, 0.5f}, {FLOAT, 0.05f, 0.15f, 0.1f},
        {INT, 12, 788, 788}},
       {}},
      {"jet sent in on the left", nothing, {0, 50, 10, 200, 1}, {0.3f, 0.2f},
       [] { TGameMode::addJet(); },
       {{INT, 0, 1, 0}, {INT, 50, 150, 50}, {INT, 0, 359, 10}, {FLOAT, 0.1f, 0.5f, 0.3f}, {FLOAT, 0.1f, 0.24f, 0.2f},
        {INT, 68, 332, 200}, {INT, 0, 2, 1}},
       {TSoundPlayer::SOUND_JET_2}},
      {"jet sent in on the right", nothing, {1, 150, 10, 600, 1}, {0.3f, 0.2f},
       [] { TGameMode::addJet(); },
       {{INT, 0, 1, 1}, {INT, 50, 150, 150}, {INT, 0, 359, 10}, {FLOAT, 0.1f, 0.5f, 0.3f}, {FLOAT, 0.1f, 0.24f, 0.2f},
        {INT, 468, 732, 600}, {INT, 0, 2, 1}},
       {TSoundPlayer::SOUND_JET_2}},
      {"pause before the next helicopter", firstWave, {720}, {},
       [] { EXPECT_EQ(TGameMode::getNextHeliTime(), 720); },
       {{INT, 230, 720, 720}}, {}},
      {"pause before the next jet", firstWave, {700}, {},
       [] { EXPECT_EQ(TGameMode::getNextJetTime(), 700); },
       {{INT, 700, 1500, 700}}, {}},
      {"paratrooper leaves its helicopter", [&] { jumper = carriedJumper(300, 50); }, {95}, {},
       [&] { jumper->switchToState(TJumper::STATE_LEAVING_HELI); },
       // Its feet at the door, 50 + 33, its top 20 higher; it opens at least 32 below that.
       {{INT, 63 + 32, 364, 95}}, {}},
      {"paratrooper leaves too low to fall the least distance", [&] {
         jumper = carriedJumper(300, 50);
         // Adding the least fall of 32 gives 372.5, cut to 372, which is already below the lowest
         // opening height of 364. The draw is then asked for with swapped bounds, and 364 still
         // fits because they are put in order.
         jumper->fY = 340.5f;
       }, {364}, {},
       [&] { jumper->switchToState(TJumper::STATE_LEAVING_HELI); },
       {{INT, 372, 364, 364}}, {}},
      {"parachute shot", [&] {
         jumper = parachutingJumper(100, 300);
         // Placed 20 above the paratrooper's top, where the canopy is. The first scripted value,
         // 6, sets how many draws from 1 to 360 follow, so the case needs seven ints in all.
         bullet = stillBullet(jumper->fX, jumper->fY - 20);
       }, {6, 1, 360, 90, 180, 270, 45}, {},
       [&] { jumper->collidesWith(*bullet); },
       {{INT, 6, 8, 6}, {INT, 1, 360, 1}, {INT, 1, 360, 360}, {INT, 1, 360, 90}, {INT, 1, 360, 180},
        {INT, 1, 360, 270}, {INT, 1, 360, 45}},
       {TSoundPlayer::SOUND_JUMPER_FALL}},
      {"paratrooper killed", [&] { jumper = landedJumper(100); }, {1}, {},
       [&] { jumper->getHit(); },
       {{INT, 1, 5, 1}}, {TSoundPlayer::SOUND_JUMPER_HURT_1}},
      {"paratrooper killed, last hurt sound", [&] { jumper = landedJumper(100); }, {5}, {},
       [&] { jumper->getHit(); },
       {{INT, 1, 5, 5}}, {TSoundPlayer::SOUND_JUMPER_HURT_5}},
      {"bullet burst", nothing, {9}, {},
       [] { TBullet::makeBurst(100, 100); },
       {{INT, 6, 9, 9}}, {}},
      {"sleeping Z", nothing, {300}, {},
       [] { TParticle::Create(TParticle::TYPE_SLEEPING_Z, 100, 500, 270); },
       {{INT, 300, 360, 300}}, {}},
      {"guard dog placed", nothing, {1200, 3, 0}, {},
       [&] { dog = TDog::Create(TDog::TYPE_KIPPO, 0, BASE_LEFT_X); },
       {{INT, 300, 1200, 1200}, {INT, 0, 3, 3}, {INT, 0, BASE_LEFT_X, 0}}, {}},
      {"guard dog changes its idle frame", [&] {
         // Creating the dog draws numbers too, but in the setup step, so they are neither scripted
         // nor recorded.
         dog = TDog::Create(TDog::TYPE_FLORB, BASE_RIGHT_X, 800);
         // With one count left, a single update ends the wait. It draws the frame first and then
         // the next wait, the reverse of the order when a dog is placed.
         dog->fAnimationCount = 1;
       }, {0, 300}, {},
       [&] { dog->update(); },
       {{INT, 0, 3, 0}, {INT, 300, 1200, 300}}, {}},
  };
  for (const Case& c : cases) {
    // Adds the scenario's name to a failure, which would otherwise point at the same few lines for
    // the whole table.
    SCOPED_TRACE(c.scenario);
    // Entities left by the previous case must not take part in this one.
    TEntity::removeAll();
    // Has to run before the scripting below. Creating a helicopter, for one, draws two floats and
    // would use up values meant for the action.
    c.before();
    // Each call empties the record, so draws made during setup or by an earlier case do not count.
    fPlatform.recordRandomDraws();
    // Setup can make noise as well: a jet plays its entry sound when created, which would
    // otherwise show up beside its explosion.
    fAudio.clearCalls();
    fPlatform.scriptInts(c.ints);
    fPlatform.scriptFloats(c.floats);
    c.act();
    // Compares the whole list, so an extra, missing or reordered draw fails just as a wrong bound
    // does.
    EXPECT_EQ(fPlatform.randomDraws(), c.draws);
    EXPECT_EQ(playedSounds(), c.sounds);
  }
}

}  // namespace
