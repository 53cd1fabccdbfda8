#include <memory>

#include "aircraft/bomb.h"
#include "support/ground_world.h"

namespace {

// What the order of the game's logic step decides, seen through TGameMode::update itself.
class StepOrderTest : public GroundTest {
 protected:
  // Four paratroopers landed on a side, a little way off the base, to build that side's pyramid.
  void landFourBeside(int side) {
    for (int i = 0; i < 4; ++i) {
      const int away = 60 - 8 * i;
      landedJumper(static_cast<float>(side == 0 ? TJumper::baseLeftX - away : TJumper::baseRightX + away));
    }
  }
  // A paratrooper under its open parachute whose feet reach the top of the base in a few steps.
  std::shared_ptr<TJumper> jumperAboveTheBase(int xFromLeft) {
    return parachutingJumper(static_cast<float>(TJumper::baseLeftX + xFromLeft),
                             static_cast<float>(TJumper::baseTopY - 20) - 1.0f);
  }
  // A dog of the side, on guard, standing at x.
  std::shared_ptr<TDog> dogAt(int side, int x) {
    fPlatform.scriptInts({300, 1, x});
    return side == 0 ? TDog::Create(TDog::TYPE_KIPPO, 0, BASE_LEFT_X)
                     : TDog::Create(TDog::TYPE_FLORB, BASE_RIGHT_X, TConstants::SCREEN_WIDTH);
  }
  static bool gunExploding() {
    return TGameMode::player && TGameMode::player->fState == TPlayer::STATE_EXPLODING;
  }
};

TEST_F(StepOrderTest, GunExplodesInTheStepThatCompletesAPyramidOrBringsAParatrooperOntoTheBase) {
  enum Cause { PYRAMID, ON_BASE };
  struct Case {
    Cause cause;
    int where;  // the pyramid's side, or the paratrooper's left edge from the base's left edge
  };
  const Case cases[] = {{PYRAMID, 0}, {PYRAMID, 1}, {ON_BASE, -9}, {ON_BASE, 20}, {ON_BASE, 50}};
  for (const Case& c : cases) {
    freshWorld();
    buildGun();
    if (c.cause == PYRAMID) {
      landFourBeside(c.where);
    } else {
      jumperAboveTheBase(c.where);
    }
    const auto caused = [&] {
      return c.cause == PYRAMID ? TJumper::pyramidComplete() == 1 : TJumper::getJumperLandedOnBase() == 1;
    };
    int steps = 0;
    while (!caused() && steps < 5000) {
      ASSERT_FALSE(gunExploding()) << c.cause << " " << c.where << " step " << steps;
      step();
      ++steps;
    }
    ASSERT_TRUE(caused()) << c.cause << " " << c.where;
    EXPECT_TRUE(gunExploding()) << "in the step of the " << (c.cause == PYRAMID ? "pyramid" : "landing") << ", "
                                << c.where;
  }
}

TEST_F(StepOrderTest, GameOverComes600StepsAfterTheHitOr599AfterABombThatHitBeforeTheTurretMoved) {
  enum Cause { ON_BASE, PYRAMID_LEFT, PYRAMID_RIGHT, BOMB };
  struct Case {
    Cause cause;
    int stepsToGameOver;
  };
  // The step's end destroys the gun after every entity moved; a bomb hits it in the collision
  // pass before, so the turret's own count starts in that same step.
  const Case cases[] = {{ON_BASE, 600}, {PYRAMID_LEFT, 600}, {PYRAMID_RIGHT, 600}, {BOMB, 599}};
  for (const Case& c : cases) {
    freshWorld();
    buildGun();
    if (c.cause == ON_BASE) jumperAboveTheBase(20);
    if (c.cause == PYRAMID_LEFT) landFourBeside(0);
    if (c.cause == PYRAMID_RIGHT) landFourBeside(1);
    if (c.cause == BOMB) TBomb::Create(TGameMode::player->fX + 2.0f, TGameMode::player->fY + 2.0f, 0.0f, 0.0f);
    ASSERT_GT(runUntil([] { return gunExploding(); }, 5000), 0) << c.cause;
    EXPECT_EQ(runUntil([] { return TGameMode::gameState == TGameMode::STATE_GAME_OVER; }, 1000), c.stepsToGameOver)
        << c.cause;
    EXPECT_TRUE(TEntity::list().empty()) << c.cause;
  }
}

TEST_F(StepOrderTest, DogIsOfferedAParatrooperOnlyWhileItIsNotAttacking) {
  struct Case {
    int side;
    int dogX;
    float targetX;  // far from the dog, so the run takes long
    float laterX;   // lands while the dog runs; earlier in the world list than the target
  };
  const Case cases[] = {{0, 20, 250.0f, 300.0f}, {1, 780, 550.0f, 500.0f}};
  for (const Case& c : cases) {
    freshWorld();
    fAudio.clearCalls();
    auto later = parachutingJumper(c.laterX, 520.0f);
    auto target = landedJumper(c.targetX);
    auto& dog = c.side == 0 ? fLeftDog : fRightDog;
    dog = dogAt(c.side, c.dogX);
    step();
    ASSERT_EQ(dog->fTargetJumper, target) << c.side;

    // The later one lands and comes first on its side, but the running dog is offered nothing.
    ASSERT_GT(runUntil([&] { return later->fState == TJumper::STATE_LANDED; }, 1000), 0) << c.side;
    ASSERT_EQ(TJumper::getFirstLandedJumper(c.side), later);
    run(100);
    EXPECT_EQ(dog->fTargetJumper, target) << c.side;
    EXPECT_EQ(played(TSoundPlayer::SOUND_DOG_ATTACK), 1) << c.side;

    // Its target shot: the dog goes back on guard in its update and is offered the other one
    // at the end of that same step.
    auto bullet = stillBullet(target->fX + 2.0f, 550.0f);
    bullet->fW = 2;
    bullet->fH = 2;
    step();
    ASSERT_EQ(target->fActive, 0) << c.side;
    EXPECT_EQ(dog->fState, TDog::STATE_ATTACKING) << c.side;
    EXPECT_EQ(dog->fTargetJumper, later) << c.side;
    EXPECT_EQ(played(TSoundPlayer::SOUND_DOG_ATTACK), 2) << c.side;
  }
}

}  // namespace
