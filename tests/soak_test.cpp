/*
 * Lets the autopilot play 600,000 steps with a fixed random seed and checks the score after each
 * one against what happened in the world. Before a step the ledger notes the score, the game state
 * and the active aircraft and jumpers; after it, the ledger works out the gains from those that
 * went inactive and from the sound cues, and takes off the shots. The audio calls must be cleared
 * before the step and read right after it, or cues of other steps would be counted. Totals
 * gathered on the way show at the end that enough was played for the check to mean something.
 */
#include <array>
#include <memory>
#include <vector>

#include "aircraft/bomb.h"
#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "entities/constants.h"
#include "entities/player.h"
#include "ground/jumper.h"
#include "sound/sound_player.h"
#include "support/autopilot.h"
#include "support/game_fixture.h"

namespace {

// Works out, from what left the world in one step, how much the score must have changed, and
// counts what happened on the way.
class ScoreLedger {
 public:
  struct Totals {
    int shots = 0;
    int helis = 0;
    int jets = 0;
    int bombs = 0;
    int paratroopers = 0;
    int games = 0;
    int highestWave = 0;
    size_t largestWorld = 0;
  };

  // Must run right before the step. Holding shared pointers keeps an entity readable in afterStep
  // even when the step has taken it out of the world's list.
  void beforeStep() {
    fWatched.clear();
    fScoreBefore = TScore::getScore();
    fStateBefore = TGameMode::gameState;
    fTotals.largestWorld = std::max(fTotals.largestWorld, TEntity::list().size());
    for (const std::shared_ptr<TEntity>& entity : TEntity::list()) {
      if (entity->fActive == 0) continue;
      Watched watched{entity, 0, 0, 0};
      // Copied now, because the step may change these fields before the entity goes inactive, and
      // the score depends on their earlier values.
      if (const TJet* jet = TEntity::as<TJet>(entity.get())) watched.droppedBomb = jet->fDroppedBomb;
      if (const TJumper* jumper = TEntity::as<TJumper>(entity.get())) {
        watched.jumperState = jumper->fState;
        watched.side = jumper->fSide;
      }
      if (TEntity::as<TAircraft>(entity.get()) != nullptr || TEntity::as<TJumper>(entity.get()) != nullptr) {
        fWatched.push_back(watched);
      }
    }
  }

  // Checks the step's score change against its events; false names nothing, the caller reports.
  ::testing::AssertionResult afterStep(const HeadlessAudio& audio) {
    // A step that changes the game state is not checked for score; one that enters STATE_ACTION
    // counts as a new game.
    if (TGameMode::gameState != fStateBefore) {
      if (TGameMode::gameState == TGameMode::STATE_ACTION) ++fTotals.games;
      return ::testing::AssertionSuccess();
    }
    if (TGameMode::gameState != TGameMode::STATE_ACTION) return ::testing::AssertionSuccess();
    fTotals.highestWave = std::max(fTotals.highestWave, TGameMode::wave);

    int shots = 0;
    int gains = 0;
    for (const AudioCall& call : audio.calls()) {
      if (call.kind != AudioCall::CUE) continue;
      if (call.sound == TSoundPlayer::sounds[TSoundPlayer::SOUND_GUN]) ++shots;
      // Bombs are not among the watched entities, so one shot down is recognised by its explosion
      // cue.
      if (call.sound == TSoundPlayer::sounds[TSoundPlayer::SOUND_BOMB_AIR_EXPL]) {
        gains += TScore::SCORE_BOMB;
        ++fTotals.bombs;
      }
    }
    std::array<bool, 2> pyramidHit{};
    for (const Watched& w : fWatched) {
      const TEntity& e = *w.entity;
      if (e.fActive != 0) continue;
      // Leaving the screen earns nothing. Moving left, an entity is gone once its right edge
      // passes 0: one 40 wide leaves below x = -40.
      const bool offScreen = (e.fDX > 0.0f && e.fX > TConstants::SCREEN_WIDTH) || (e.fDX < 0.0f && e.fX < -e.fW);
      if (TEntity::as<THeli>(w.entity.get()) != nullptr) {
        if (!offScreen) {
          gains += TScore::SCORE_HELI;
          ++fTotals.helis;
        }
      } else if (TEntity::as<TJet>(w.entity.get()) != nullptr) {
        // A jet whose middle has reached the ground has crashed and earns nothing.
        const bool crashed = e.fY + static_cast<float>(e.fH / 2) >= TConstants::GROUND_Y;
        if (!offScreen && !crashed) {
          // A jet that had dropped no bomb before the step is worth 5 more.
          gains += TScore::SCORE_JET + (w.droppedBomb == 0 ? 5 : 0);
          ++fTotals.jets;
        }
      } else if (w.jumperState == TJumper::STATE_IN_PYRAMID) {
        // Only the member that was hit scores; the rest fall with it.
        pyramidHit[static_cast<size_t>(w.side)] = true;
      } else {
        gains += TScore::SCORE_PARATROOPER;
        ++fTotals.paratroopers;
      }
    }
    // One gain per side, however many members went: three lost on one side in a step score as one
    // paratrooper.
    for (const bool hit : pyramidHit) {
      if (!hit) continue;
      gains += TScore::SCORE_PARATROOPER;
      ++fTotals.paratroopers;
    }
    fTotals.shots += shots;

    const int score = TScore::getScore();
    // With 0 before, no gains and one shot this gives -1 while the score stays 0, which shotAtZero
    // accepts.
    const int expected = fScoreBefore + gains - shots;
    // A shot fired at a score of 0 costs nothing.
    const bool shotAtZero = shots == 1 && fScoreBefore == 0 && score == gains;
    if (score == expected || shotAtZero) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "score " << score << ", expected " << expected << " from " << fScoreBefore
                                         << " + " << gains << " - " << shots << " shots";
  }

  const Totals& totals() const { return fTotals; }

 private:
  struct Watched {
    std::shared_ptr<TEntity> entity;
    int droppedBomb;
    int jumperState;
    int side;
  };
  std::vector<Watched> fWatched;
  int fScoreBefore = 0;
  int fStateBefore = 0;
  Totals fTotals;
};

class SoakTest : public GameTest {};

TEST_F(SoakTest, TheAutopilotPlaysThirtyGameMinutes) {
  // 1,800,000 ms of game time at 3 ms a step.
  constexpr int STEPS = 30 * 60 * 1000 / 3;
  // Frames are drawn every sixth step, as the loop does at 60 frames per second.
  constexpr int STEPS_PER_FRAME = 6;
  // A limit on the entity list, which would be passed if entities piled up over the long run.
  constexpr size_t WORLD_BOUND = 1000;
  fPlatform.seedRandom(20261215);
  ScoreLedger ledger;
  int mismatches = 0;
  for (int i = 0; i < STEPS; ++i) {
    Autopilot::apply(fPlatform, Autopilot::decide());
    fAudio.clearCalls();
    ledger.beforeStep();
    ASSERT_EQ(step(), 1) << "the autopilot never quits";
    const ::testing::AssertionResult consistent = ledger.afterStep(fAudio);
    // Mismatches are all counted but just the first five are printed, so one lasting error does
    // not flood the output.
    if (!consistent && ++mismatches <= 5) ADD_FAILURE() << "step " << i << ": " << consistent.message();
    if (i % STEPS_PER_FRAME == STEPS_PER_FRAME - 1) {
      TGameMode::draw();
      // Keeps the recorded draws from growing through the whole run.
      fPlatform.clearDraws();
    }
  }
  const ScoreLedger::Totals& totals = ledger.totals();
  EXPECT_EQ(mismatches, 0);
  EXPECT_LE(totals.largestWorld, WORLD_BOUND);
  EXPECT_GE(totals.games, 1);
  // These lower bounds fail a run in which the autopilot did too little to exercise the ledger.
  EXPECT_GT(totals.shots, 1000);
  EXPECT_GT(totals.helis + totals.jets + totals.bombs + totals.paratroopers, 100);
  RecordProperty("games", totals.games);
  RecordProperty("highestWave", totals.highestWave);
  RecordProperty("largestWorld", static_cast<int>(totals.largestWorld));
  RecordProperty("shots", totals.shots);
  RecordProperty("helis", totals.helis);
  RecordProperty("jets", totals.jets);
  RecordProperty("bombs", totals.bombs);
  RecordProperty("paratroopers", totals.paratroopers);
}

}  // namespace
