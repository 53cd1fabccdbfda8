#include <array>
#include <functional>
#include <vector>

#include "entities/base.h"
#include "entities/player.h"
#include "support/ground_world.h"

namespace {

class PyramidTest : public GroundTest {
 protected:
  int left() const { return TJumper::baseLeftX; }
  int right() const { return TJumper::baseRightX; }
};

TEST_F(PyramidTest, FourLandingsOnOneSideBuildThePyramidStepByStepAndDestroyTheGun) {
  buildGun();
  const float l = static_cast<float>(left());
  std::array<std::shared_ptr<TJumper>, 4> p = {landedJumper(l - 60), landedJumper(l - 50), landedJumper(l - 45),
                                               landedJumper(l - 35)};
  EXPECT_EQ(TJumper::landedCount[0], 4);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_LANDED), 4);

  // Every step, who walks and who stands in the pyramid, as the walkers take their turns.
  std::array<int, 4> startStep{};
  std::array<int, 4> placeStep{};
  int lastStep = 0;
  for (int n = 1; n <= 5000 && TGameMode::player->fState == TPlayer::STATE_PLAYING; ++n) {
    step();
    lastStep = n;
    int walkers = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      if (p[i]->fState == TJumper::STATE_MOVING_TO_PYRAMID) {
        ++walkers;
        if (startStep[i] == 0) startStep[i] = n;
      }
      if (p[i]->fState == TJumper::STATE_IN_PYRAMID && placeStep[i] == 0) placeStep[i] = n;
    }
    ASSERT_LE(walkers, 1) << "step " << n;
    ASSERT_EQ(TJumper::movingToPyramid[0], walkers) << "step " << n;
  }

  // The earliest-created starts on the first step; each next one in the step the one before
  // takes its place, since it follows in the world list.
  EXPECT_EQ(startStep[0], 1);
  for (size_t i = 1; i < p.size(); ++i) EXPECT_EQ(startStep[i], placeStep[i - 1]) << i;

  // Two on the ground against the base, one on top of the first and one on top of that; the
  // climbers stop within one step above their place.
  EXPECT_EQ(p[0]->fX, l - 10.0f);
  EXPECT_EQ(p[0]->fY, 544.0f);
  EXPECT_EQ(p[1]->fX, l - 20.0f);
  EXPECT_EQ(p[1]->fY, 544.0f);
  EXPECT_EQ(p[2]->fX, l - 10.0f);
  EXPECT_LT(p[2]->fY, 524.0f);
  EXPECT_GT(p[2]->fY, 524.0f - 0.05f);
  EXPECT_EQ(p[3]->fX, l - 10.0f);
  EXPECT_LT(p[3]->fY, 504.0f);
  EXPECT_GT(p[3]->fY, 504.0f - 0.05f);
  for (const auto& jumper : p) {
    EXPECT_EQ(jumper->fState, TJumper::STATE_IN_PYRAMID);
    EXPECT_EQ(jumper->fGfx, TJumper::jumperImage);
    EXPECT_EQ(jumper->fFrame, TJumper::FRAME_STANDING);
    EXPECT_EQ(jumper->fDX, 0.0f);
    EXPECT_EQ(jumper->fDY, 0.0f);
  }
  EXPECT_EQ(TJumper::pyramidSize[0], 4);
  EXPECT_EQ(TJumper::pyramidComplete(), 1);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_ATTACK), 4);
  // The gun is destroyed in the step the pyramid is completed.
  EXPECT_EQ(TGameMode::player->fState, TPlayer::STATE_EXPLODING);
  EXPECT_EQ(placeStep[3], lastStep);
  EXPECT_EQ(TScore::getScore(), 0);
}

TEST_F(PyramidTest, WalkersShowTheRunningStripTowardTheBase) {
  struct Case {
    float offset;  // from the base edge of the side, away from the base
    int side;
  };
  const Case cases[] = {{100, 0}, {100, 1}};
  for (const Case& c : cases) {
    TEntity::removeAll();
    TJumper::resetLanded();
    TJumper::resetMovingToPyramid();
    const float x = c.side == 0 ? static_cast<float>(left()) - c.offset : static_cast<float>(right()) + c.offset;
    std::vector<std::shared_ptr<TJumper>> jumpers;
    for (int i = 0; i < 4; ++i) jumpers.push_back(landedJumper(x));
    step();
    auto walker = jumpers[0];
    ASSERT_EQ(walker->fState, TJumper::STATE_MOVING_TO_PYRAMID);
    EXPECT_EQ(walker->fGfx, c.side == 0 ? TJumper::jumperRunRightImage : TJumper::jumperRunLeftImage);
    EXPECT_EQ(walker->fDX, c.side == 0 ? TJumper::WALK_DX : -TJumper::WALK_DX);
    // A new frame every 36 steps, through all seven cells and round again.
    std::vector<int> frames;
    for (int i = 0; i < 36 * 8; ++i) {
      step();
      if (frames.empty() || frames.back() != walker->fFrame) frames.push_back(walker->fFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1})) << c.side;
    for (size_t i = 1; i < jumpers.size(); ++i) EXPECT_EQ(jumpers[i]->fState, TJumper::STATE_LANDED);
  }
}

TEST_F(PyramidTest, RightSidePyramidStandsAgainstTheBasesRightEdge) {
  const float r = static_cast<float>(right());
  std::array<std::shared_ptr<TJumper>, 4> p = {landedJumper(r + 60), landedJumper(r + 50), landedJumper(r + 45),
                                               landedJumper(r + 35)};
  ASSERT_EQ(p[0]->fSide, 1);
  ASSERT_GT(runUntil([] { return TJumper::pyramidComplete() == 1; }, 5000), 0);
  EXPECT_EQ(p[0]->fX, r);
  EXPECT_EQ(p[1]->fX, r + 10.0f);
  EXPECT_EQ(p[2]->fX, r);
  EXPECT_EQ(p[3]->fX, r);
  EXPECT_LT(p[3]->fY, 504.0f);
  EXPECT_EQ(TJumper::pyramidSize[1], 4);
  EXPECT_EQ(TJumper::pyramidSize[0], 0);

  // Later landings on the complete side wait; the other side is not touched.
  auto late = landedJumper(r + 100);
  run(200);
  EXPECT_EQ(late->fState, TJumper::STATE_LANDED);
  EXPECT_EQ(TJumper::landedCount[1], 5);
  EXPECT_EQ(TJumper::landedCount[0], 0);
}

TEST_F(PyramidTest, ThreeLandedNeverMoveAndTheFourthStartsTheFirstWalker) {
  const float l = static_cast<float>(left());
  auto a = landedJumper(l - 100);
  auto b = landedJumper(l - 90);
  auto c = landedJumper(l - 80);
  run(1000);
  for (const auto& jumper : {a, b, c}) {
    EXPECT_EQ(jumper->fState, TJumper::STATE_LANDED);
    EXPECT_EQ(jumper->fX, jumper == a ? l - 100 : jumper == b ? l - 90 : l - 80);
  }
  auto d = landedJumper(l - 70);
  step();
  EXPECT_EQ(a->fState, TJumper::STATE_MOVING_TO_PYRAMID);
  EXPECT_EQ(d->fState, TJumper::STATE_LANDED);
}

TEST_F(PyramidTest, MemberShotOutOfAnUnfinishedPyramidTakesItDown) {
  const float l = static_cast<float>(left());
  std::array<std::shared_ptr<TJumper>, 4> p = {landedJumper(l - 60), landedJumper(l - 50), landedJumper(l - 45),
                                               landedJumper(l - 100)};
  ASSERT_GT(runUntil([] { return TJumper::pyramidSize[0] == 3; }, 5000), 0);
  run(100);
  ASSERT_EQ(p[3]->fState, TJumper::STATE_MOVING_TO_PYRAMID);
  const float walkerX = p[3]->fX;
  const int hurtBefore = playedHurt();

  // A shot into the top member, clear of the one below it.
  auto bullet = stillBullet(l - 8.0f, p[2]->fY + 2.0f);
  bullet->fW = 2;
  bullet->fH = 2;
  ASSERT_EQ(p[0]->TEntity::collidesWith(*bullet), 0);
  step();

  for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i]->fActive, 0) << i;
  EXPECT_EQ(playedHurt() - hurtBefore, 3);
  EXPECT_EQ(TScore::getScore(), 3);
  EXPECT_EQ(TJumper::pyramidSize[0], 0);
  EXPECT_EQ(TJumper::landedCount[0], 1);
  EXPECT_EQ(TJumper::movingToPyramid[0], 0);
  // The walker stands landed again where it was, and waits for three more landings.
  EXPECT_EQ(p[3]->fState, TJumper::STATE_LANDED);
  EXPECT_EQ(p[3]->fX, walkerX);
  EXPECT_EQ(p[3]->fY, 544.0f);
  EXPECT_EQ(p[3]->fGfx, TJumper::jumperImage);
  EXPECT_EQ(p[3]->fFrame, TJumper::FRAME_STANDING);
  EXPECT_EQ(p[3]->fDX, 0.0f);
  run(500);
  EXPECT_EQ(p[3]->fState, TJumper::STATE_LANDED);
  EXPECT_EQ(p[3]->fX, walkerX);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_LANDED), 4);
}

TEST_F(PyramidTest, DestroyedPyramidPutsAClimberBackOnTheGroundAndSparesTheWaitingAndTheOtherSide) {
  const float l = static_cast<float>(left());
  const float r = static_cast<float>(right());
  std::array<std::shared_ptr<TJumper>, 4> p = {landedJumper(l - 60), landedJumper(l - 50), landedJumper(l - 45),
                                               landedJumper(l - 100)};
  auto waiting = landedJumper(l - 150);
  auto otherSide = landedJumper(r + 40);
  // Run until the third one climbs onto the first.
  ASSERT_GT(runUntil([&] { return p[2]->fDY < 0.0f; }, 5000), 0);
  run(10);
  TJumper::destroyPyramid(0, p[1].get());
  EXPECT_EQ(p[0]->fActive, 0);
  EXPECT_EQ(p[1]->fActive, 1);
  EXPECT_EQ(p[2]->fState, TJumper::STATE_LANDED);
  EXPECT_EQ(p[2]->fX, l - 10.0f);
  EXPECT_EQ(p[2]->fY, 544.0f);
  EXPECT_EQ(p[2]->fDY, 0.0f);
  EXPECT_EQ(waiting->fState, TJumper::STATE_LANDED);
  EXPECT_EQ(waiting->fActive, 1);
  EXPECT_EQ(otherSide->fActive, 1);
  EXPECT_EQ(TJumper::pyramidSize[0], 0);
  EXPECT_EQ(TJumper::landedCount[0], 4);
  EXPECT_EQ(TJumper::landedCount[1], 1);
  EXPECT_EQ(TScore::getScore(), 0);
}

TEST_F(PyramidTest, KilledWalkerLetsTheNextWaitingOneStartInTheSameStep) {
  const float l = static_cast<float>(left());
  std::array<std::shared_ptr<TJumper>, 5> p = {landedJumper(l - 200), landedJumper(l - 190), landedJumper(l - 180),
                                               landedJumper(l - 170), landedJumper(l - 160)};
  run(10);
  ASSERT_EQ(p[0]->fState, TJumper::STATE_MOVING_TO_PYRAMID);
  auto bullet = stillBullet(p[0]->fX + 2.0f, 550);
  bullet->fW = 2;
  bullet->fH = 2;
  step();
  EXPECT_EQ(p[0]->fActive, 0);
  EXPECT_EQ(TJumper::landedCount[0], 4);
  EXPECT_EQ(p[1]->fState, TJumper::STATE_MOVING_TO_PYRAMID);
  EXPECT_EQ(TJumper::movingToPyramid[0], 1);

  // One more loss leaves three: the walker on its way goes on, nobody else starts.
  auto second = stillBullet(p[4]->fX + 2.0f, 550);
  second->fW = 2;
  second->fH = 2;
  step();
  EXPECT_EQ(p[4]->fActive, 0);
  EXPECT_EQ(TJumper::landedCount[0], 3);
  ASSERT_GT(runUntil([&] { return p[1]->fState == TJumper::STATE_IN_PYRAMID; }, 5000), 0);
  run(100);
  EXPECT_EQ(p[2]->fState, TJumper::STATE_LANDED);
  EXPECT_EQ(p[3]->fState, TJumper::STATE_LANDED);
}

TEST_F(PyramidTest, ParatrooperComingDownOnTheBaseDestroysTheGun) {
  buildGun();
  auto jumper = parachutingJumper(static_cast<float>(left() + 5), 400);
  // Reported on the step in which its feet reach the top of the base.
  const float top = static_cast<float>(TGameMode::base->getY());
  float feetBefore = jumper->fY + 20.0f;
  float feetEarlier = feetBefore;
  for (int n = 0; n < 2000 && TJumper::getJumperLandedOnBase() == 0; ++n) {
    feetEarlier = feetBefore;
    feetBefore = jumper->fY + 20.0f;
    EXPECT_EQ(TGameMode::player->fState, TPlayer::STATE_PLAYING);
    step();
  }
  ASSERT_EQ(TJumper::getJumperLandedOnBase(), 1);
  EXPECT_GE(feetBefore, top);
  EXPECT_LT(feetEarlier, top);
  EXPECT_EQ(TGameMode::player->fState, TPlayer::STATE_EXPLODING);
  // It sinks on through the base and lands on the ground; the flag stays set.
  ASSERT_GT(runUntil([&] { return jumper->fState == TJumper::STATE_LANDED; }, 2000), 0);
  EXPECT_EQ(jumper->fY, 544.0f);
  EXPECT_EQ(TJumper::getJumperLandedOnBase(), 1);
  run(10);
  EXPECT_EQ(TJumper::getJumperLandedOnBase(), 1);
}

TEST_F(PyramidTest, BaseIsTouchedOnlyInsideItsEdgesAndFromItsTopDown) {
  struct Case {
    float x;
    float y;
    int touches;
  };
  const float l = static_cast<float>(BASE_LEFT_X);
  const float r = static_cast<float>(BASE_RIGHT_X);
  const float feet = static_cast<float>(BASE_TOP_Y - 20);
  const Case cases[] = {
      {l - 10.0f, feet, 0},        // right edge exactly on the base's left edge
      {l - 9.9f, feet, 1},
      {r, feet, 0},                // left edge exactly on the base's right edge
      {r - 0.1f, feet, 1},
      {l + 20.0f, feet, 1},        // feet exactly on the top
      {l + 20.0f, feet - 0.01f, 0},
  };
  for (const Case& c : cases) {
    TJumper::setJumperLandedOnBase(0);
    auto jumper = parachutingJumper(c.x, c.y);
    jumper->think();
    EXPECT_EQ(TJumper::getJumperLandedOnBase(), c.touches) << c.x << ", " << c.y;
  }
}

TEST_F(PyramidTest, FirstLandedJumperIsTheEarliestWaitingOneOfTheSide) {
  EXPECT_EQ(TJumper::getFirstLandedJumper(0), nullptr);
  const float l = static_cast<float>(left());
  const float r = static_cast<float>(right());
  auto walker = landedJumper(l - 100);
  auto member = landedJumper(l - 90);
  auto rightOne = landedJumper(r + 50);
  walker->fState = TJumper::STATE_MOVING_TO_PYRAMID;
  member->fState = TJumper::STATE_IN_PYRAMID;
  EXPECT_EQ(TJumper::getFirstLandedJumper(0), nullptr);
  EXPECT_EQ(TJumper::getFirstLandedJumper(1), rightOne);

  auto dead = landedJumper(l - 80);
  dead->fActive = 0;
  auto waiting = landedJumper(l - 70);
  auto later = landedJumper(l - 60);
  EXPECT_EQ(TJumper::getFirstLandedJumper(0), waiting);
  EXPECT_EQ(waiting->fittingDogTarget(), 1);
  EXPECT_EQ(walker->fittingDogTarget(), 0);
  EXPECT_EQ(member->fittingDogTarget(), 0);
  EXPECT_EQ(dead->fittingDogTarget(), 0);
}

TEST_F(PyramidTest, ACompletePyramidOnEitherSideCounts) {
  TJumper::pyramidSize = {4, 2};
  EXPECT_EQ(TJumper::pyramidComplete(), 1);
  TJumper::pyramidSize = {2, 4};
  EXPECT_EQ(TJumper::pyramidComplete(), 1);
  TJumper::pyramidSize = {3, 3};
  EXPECT_EQ(TJumper::pyramidComplete(), 0);
}

TEST_F(PyramidTest, AGamesStartClearsWhatThePreviousGameLeftOfTheBookkeeping) {
  struct Case {
    const char* leftover;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"a paratrooper on the base", [] { TJumper::setJumperLandedOnBase(1); }},
      {"landed paratroopers", [] { TJumper::landedCount = {3, 5}; }},
      {"a complete pyramid on the left", [] { TJumper::pyramidSize = {4, 2}; }},
      {"a complete pyramid on the right", [] { TJumper::pyramidSize = {2, 4}; }},
      {"walkers on both sides", [] { TJumper::movingToPyramid = {1, 1}; }},
      {"the previous base", [] { TJumper::setBasePosition(11, 22, 33); }},
  };
  for (const Case& c : cases) {
    TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
    c.leave();
    TGameMode::switchToState(TGameMode::STATE_ACTION);
    EXPECT_EQ(TJumper::getJumperLandedOnBase(), 0) << c.leftover;
    EXPECT_EQ(TJumper::landedCount, (std::array<int, 2>{0, 0})) << c.leftover;
    EXPECT_EQ(TJumper::pyramidSize, (std::array<int, 2>{0, 0})) << c.leftover;
    EXPECT_EQ(TJumper::movingToPyramid, (std::array<int, 2>{0, 0})) << c.leftover;
    // The paratroopers are told where the new game's base stands.
    EXPECT_EQ(TJumper::baseLeftX, TGameMode::base->getLeftX()) << c.leftover;
    EXPECT_EQ(TJumper::baseRightX, TGameMode::base->getRightX()) << c.leftover;
    EXPECT_EQ(TJumper::baseTopY, TGameMode::base->getY()) << c.leftover;
  }
}

TEST_F(PyramidTest, OnlyAnOpenParachuteBringsAParatrooperDownOnTheBase) {
  enum Descent { ON_PARACHUTE, FREE_FALL, PARACHUTE_SHOT };
  struct Case {
    Descent descent;
    int xFromLeft;  // the paratrooper's left edge from the base's left edge
    int destroys;
  };
  const int width = fPlatform.imageWidth(TBase::gfxBase);
  const int halfCanopy = fPlatform.imageHeight(TJumper::parachuteImage) / 2;
  // Just over the left edge, over the middle, just inside the right edge.
  const Case cases[] = {
      {ON_PARACHUTE, -9, 1},     {ON_PARACHUTE, width / 2 - 5, 1},   {ON_PARACHUTE, width - 1, 1},
      {FREE_FALL, -9, 0},        {FREE_FALL, width / 2 - 5, 0},      {FREE_FALL, width - 1, 0},
      {PARACHUTE_SHOT, -9, 0},   {PARACHUTE_SHOT, width / 2 - 5, 0}, {PARACHUTE_SHOT, width - 1, 0},
  };
  for (const Case& c : cases) {
    freshWorld();
    buildGun();
    const float top = static_cast<float>(TGameMode::base->getY());
    auto jumper = parachutingJumper(static_cast<float>(left() + c.xFromLeft), top - 60.0f);
    if (c.descent == FREE_FALL) {
      // Still falling freely as it passes the base: its parachute would open below the ground.
      jumper->switchToState(TJumper::STATE_LEAVING_HELI);
      jumper->fOpenY = TConstants::SCREEN_HEIGHT * 2;
    } else if (c.descent == PARACHUTE_SHOT) {
      // A shot into the canopy, clear of the body.
      auto bullet = stillBullet(jumper->fX + 3.0f, jumper->fY + 6.0f - static_cast<float>(halfCanopy));
      ASSERT_EQ(jumper->TEntity::collidesWith(*bullet), 0);
      step();
      ASSERT_EQ(jumper->fState, TJumper::STATE_FALLING);
      bullet->fActive = 0;
    }
    // Down past the top of the base: landed, crashed, or still falling below the ground line.
    ASSERT_GT(runUntil([&] { return jumper->fActive == 0 || jumper->fState == TJumper::STATE_LANDED ||
                                    jumper->fY > static_cast<float>(TConstants::GROUND_Y); },
                       3000),
              0);
    const char* what = c.descent == ON_PARACHUTE ? "open parachute"
                       : c.descent == FREE_FALL  ? "free fall"
                                                 : "parachute shot";
    EXPECT_EQ(TJumper::getJumperLandedOnBase(), c.destroys) << what << " at " << c.xFromLeft;
    EXPECT_EQ(TGameMode::player->fState, c.destroys != 0 ? TPlayer::STATE_EXPLODING : TPlayer::STATE_PLAYING)
        << what << " at " << c.xFromLeft;
  }
}

}  // namespace
