/*
 * Checks bullets from creation to removal: flight, lifetime, the play area's bounds, drawing, hits
 * on aircraft and shrapnel. Tests either update a bullet directly or run the collision pass over
 * the world list, then look at active flags, score, sounds and particles. Where a result depends
 * on random numbers, a test scripts them in the order the game draws them or accepts a range.
 */
#include <cmath>

#include "support/draw_state.h"
#include "support/sky_fixture.h"

namespace {

class BulletTest : public SkyTest {
 protected:
  // The world's part of a logic step: the bullet-aircraft pass, then update and removal.
  static void skyStep() {
    TBullet::checkAircraftCollisions();
    worldPasses(1);
  }
};

TEST_F(BulletTest, FliesAtItsSpeedAlongItsAngle) {
  struct Case {
    float angle, speed;
    float dx, dy;
  };
  // Speed is a factor on 1.34 pixels a step, so 0.6 gives 0.804. Angles are in degrees and y grows
  // downwards, which makes 270 point up.
  const Case cases[] = {
      {0, 1.0f, 1.34f, 0},        // a turret shot
      {270, 1.0f, 0, -1.34f},
      {180, 0.6f, -0.804f, 0},    // a blast fragment
      {45, 0.6f, 0.804f * 0.70710678f, 0.804f * 0.70710678f},
  };
  for (const Case& c : cases) {
    auto bullet = TBullet::Create(400, 300, c.angle, c.speed, TBullet::NO_LIMIT, 1);
    EXPECT_NEAR(bullet->fDX, c.dx, 1e-6f) << c.angle;
    EXPECT_NEAR(bullet->fDY, c.dy, 1e-6f) << c.angle;
    bullet->update();
    // Exact comparison works because the expected value repeats the same single float addition as
    // the move.
    EXPECT_EQ(bullet->fX, 400.0f + bullet->fDX);
    EXPECT_EQ(bullet->fY, 300.0f + bullet->fDY);
  }
}

TEST_F(BulletTest, LimitedBulletLivesExactlyItsDuration) {
  auto fragment = TBullet::Create(100, 100, 0, 0.6f, 14, 0);
  // Updates 1 to 13 must leave the fragment active; the fourteenth, made after the loop, ends it.
  for (int i = 1; i < 14; ++i) {
    fragment->update();
    ASSERT_EQ(fragment->fActive, 1) << i;
  }
  const float before = fragment->fX;
  fragment->update();
  EXPECT_EQ(fragment->fActive, 0);
  EXPECT_GT(fragment->fX, before);  // the last update still moves it
}

TEST_F(BulletTest, UnlimitedBulletLivesUntilItLeavesThePlayArea) {
  auto shot = TBullet::Create(400, 500, 270, 1.0f, TBullet::NO_LIMIT, 1);
  int updates = 0;
  // The cap of 1000 ends the loop if the shot should never become inactive.
  while (shot->fActive != 0 && updates < 1000) {
    shot->update();
    ++updates;
  }
  // 500 / 1.34 is 373.1, so after 373 updates the shot is still just inside at about 0.2, and
  // update 374 takes it above the top edge.
  EXPECT_EQ(updates, static_cast<int>(500 / 1.34f) + 1);
  EXPECT_LT(shot->fY, 0.0f);
  EXPECT_EQ(shot->fDuration, TBullet::NO_LIMIT);
}

TEST_F(BulletTest, BoundsApplyToTheCentreAndAreStrict) {
  struct Case {
    float x, y, dx, dy;
    int active;
  };
  // After one step a centre on 0 or 800 across, or on 0 or 564 down, still counts as inside;
  // anything beyond is out.
  const Case cases[] = {
      {400, 563, 0, 1, 1},      // reaches the ground line exactly
      {400, 564, 0, 1, 0},      // one step further below
      {0.5f, 300, -1, 0, 0},    // crosses x = 0 going left, half its picture still showing
      {1, 300, -1, 0, 1},       // exactly on the left bound
      {799, 300, 1, 0, 1},      {800, 300, 1, 0, 0},
      {400, 1, 0, -1, 1},       {400, 0.5f, 0, -1, 0},
  };
  for (const Case& c : cases) {
    auto bullet = TBullet::Create(c.x, c.y, 0, 0, TBullet::NO_LIMIT, 1);
    // The movement is set by hand so that a step is a whole pixel and lands exactly on a bound.
    bullet->fDX = c.dx;
    bullet->fDY = c.dy;
    bullet->update();
    EXPECT_EQ(bullet->fActive, c.active) << c.x << "," << c.y;
  }
}

TEST_F(BulletTest, OnlyVisibleBulletsAreDrawnCentredOnTheirPosition) {
  auto shot = TBullet::Create(123.5f, 200, 0, 1, TBullet::NO_LIMIT, 1);
  TBullet::Create(300, 200, 0, 0.6f, 34, 0);
  TEntity::drawAll();
  ASSERT_EQ(fPlatform.draws().size(), 1u);
  EXPECT_EQ(fPlatform.draws()[0].image, TBullet::gfxBullet);
  EXPECT_EQ(fPlatform.draws()[0].x, 123.5f);
  // The picture's handle lies at half its width and height, so drawing at the bullet's position
  // centres it there.
  const ImageRecord& record = fPlatform.imageRecord(TBullet::gfxBullet);
  EXPECT_EQ(record.handleX, static_cast<float>(shot->fW / 2));
  EXPECT_EQ(record.handleY, static_cast<float>(shot->fH / 2));
  expectRestingDrawState(fPlatform);
}

TEST_F(BulletTest, HitOnAnAircraftSpendsTheBulletAndMakesASparkBurst) {
  struct Case {
    int sparks;
    std::vector<float> angles;
  };
  // The step between sparks is 360 divided by their number in whole degrees: 7 sparks give 51, so
  // the last is at 45 + 6 * 51 = 351. With 9 the step is 40 and the last angle stays 365, not
  // wrapped to 5.
  const Case cases[] = {
      {6, {45, 105, 165, 225, 285, 345}},
      {7, {45, 96, 147, 198, 249, 300, 351}},
      {8, {45, 90, 135, 180, 225, 270, 315, 360}},
      {9, {45, 85, 125, 165, 205, 245, 285, 325, 365}},
  };
  for (const Case& c : cases) {
    // Clears the previous case's sparks, which would otherwise be counted again.
    TEntity::removeAll();
    auto heli = THeli::Create(300, 50, 1);
    auto bullet = TBullet::Create(320, 80, 270, 1, TBullet::NO_LIMIT, 1);
    fPlatform.scriptInts({1, 6, c.sparks});  // explosion sound, debris, sparks
    TBullet::checkAircraftCollisions();
    EXPECT_EQ(heli->fActive, 0);
    EXPECT_EQ(bullet->fActive, 0);
    const auto sparks = particles(TParticle::TYPE_BULLET_EXPLOSION);
    ASSERT_EQ(sparks.size(), c.angles.size());
    for (size_t i = 0; i < sparks.size(); ++i) {
      EXPECT_EQ(sparks[i]->fAngle, c.angles[i]);
      EXPECT_EQ(sparks[i]->fX, 320.0f);
      EXPECT_EQ(sparks[i]->fY, 80.0f);
    }
  }
}

TEST_F(BulletTest, MissingBulletsAndInactiveAircraftAreLeftAlone) {
  auto heli = THeli::Create(300, 50, 1);
  auto gone = THeli::Create(100, 50, 1);
  gone->fActive = 0;
  auto miss = TBullet::Create(300, 86, 0, 1, TBullet::NO_LIMIT, 1);  // one pixel below the box
  auto onGone = TBullet::Create(110, 60, 0, 1, TBullet::NO_LIMIT, 1);
  TBullet::checkAircraftCollisions();
  EXPECT_EQ(heli->fActive, 1);
  EXPECT_EQ(miss->fActive, 1);
  EXPECT_EQ(onGone->fActive, 1);
  EXPECT_EQ(TScore::getScore(), 0);
  EXPECT_TRUE(particles(TParticle::TYPE_BULLET_EXPLOSION).empty());
}

TEST_F(BulletTest, OneBulletOverlappingTwoAircraftHitsBoth) {
  auto heli = THeli::Create(300, 50, 1);
  auto jet = TJet::Create(330, 60, 1);
  jet->fDroppedBomb = 1;
  auto bullet = TBullet::Create(350, 80, 270, 1, TBullet::NO_LIMIT, 1);
  // Three numbers for each aircraft hit, ending with its spark count, so the two sixes make the 12
  // sparks expected below.
  fPlatform.scriptInts({1, 6, 6, 2, 10, 6});
  TBullet::checkAircraftCollisions();
  EXPECT_EQ(heli->fActive, 0);
  EXPECT_EQ(jet->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 3 + 5);
  EXPECT_EQ(particles(TParticle::TYPE_BULLET_EXPLOSION).size(), 12u);
}

TEST_F(BulletTest, SecondBulletOnTheSameHelicopterInOnePassFliesOn) {
  auto heli = THeli::Create(300, 50, 1);
  auto first = TBullet::Create(310, 60, 270, 1, TBullet::NO_LIMIT, 1);
  auto second = TBullet::Create(320, 60, 270, 1, TBullet::NO_LIMIT, 1);
  TBullet::checkAircraftCollisions();
  EXPECT_EQ(first->fActive, 0);
  // The first bullet has already made the helicopter inactive, so the second finds nothing to hit
  // in the same pass.
  EXPECT_EQ(second->fActive, 1);
  EXPECT_EQ(TScore::getScore(), 3);
  EXPECT_EQ(playedSounds().size(), 1u);
}

TEST_F(BulletTest, InvisibleFragmentShootsDownAHelicopter) {
  auto heli = THeli::Create(300, 50, -1);
  TBullet::Create(290, 60, 0, 0.6f, 14, 0);
  int stepCount = 0;
  // The limit equals the fragment's duration of 14 updates, so the hit has to come within its
  // lifetime.
  while (heli->fActive != 0 && stepCount < 14) {
    skyStep();
    ++stepCount;
  }
  EXPECT_EQ(heli->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 3);
  ASSERT_EQ(playedSounds().size(), 1u);
  // The explosion sound is one of four picked at random, so the test accepts the whole range.
  EXPECT_GE(playedSounds()[0], TSoundPlayer::SOUND_EXPLOSION_1);
  EXPECT_LE(playedSounds()[0], TSoundPlayer::SOUND_EXPLOSION_4);
}

TEST_F(BulletTest, ShrapnelIsSixInvisibleShortLivedFragmentsFromOnePoint) {
  TBullet::makeShrapnel(200, 100);
  const auto fragments = all<TBullet>();
  ASSERT_EQ(fragments.size(), 6u);
  for (size_t i = 0; i < fragments.size(); ++i) {
    const TBullet& fragment = *fragments[i];
    EXPECT_EQ(fragment.fVisible, 0);
    EXPECT_EQ(fragment.fDuration, 34);
    EXPECT_EQ(fragment.fX, 200.0f);
    EXPECT_EQ(fragment.fY, 100.0f);
    // atan2 gives angles from -180 to 180; adding 360 and taking the remainder maps them to 0 to
    // 360, so the fifth fragment's -120 becomes 240, or 4 * 60.
    const double angle = std::atan2(fragment.fDY, fragment.fDX) * 180 / M_PI;
    EXPECT_NEAR(std::fmod(angle + 360, 360), 60.0 * static_cast<double>(i), 1e-4);
    EXPECT_NEAR(std::hypot(fragment.fDX, fragment.fDY), 0.804, 1e-5);
  }
}

}  // namespace
