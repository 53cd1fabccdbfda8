#include <algorithm>
#include <cmath>

#include "support/ground_world.h"

namespace {

class JumperTest : public GroundTest {
 protected:
  // The last drawing of the given picture in the frame just recorded.
  const DrawCall* lastDrawOf(Image image) const {
    const DrawCall* found = nullptr;
    for (const DrawCall& call : fPlatform.draws()) {
      if (call.kind == DrawCall::IMAGE && call.image == image) found = &call;
    }
    return found;
  }
  int parachuteHeight() const { return fPlatform.imageHeight(TJumper::parachuteImage); }
  int parachuteWidth() const { return fPlatform.imageWidth(TJumper::parachuteImage); }
};

TEST_F(JumperTest, RidesJumpsOpensItsParachuteSinksAndLands) {
  auto jumper = carriedJumper(200);
  auto heli = jumper->fHeli;
  EXPECT_EQ(jumper->fSide, 0);
  EXPECT_EQ(jumper->fJumpX, 200);

  // Drawn at the helicopter's door from its first frame.
  TEntity::drawAll();
  const DrawCall* body = lastDrawOf(TJumper::jumperImage);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->frame, TJumper::FRAME_ON_HELI_RIGHT);
  EXPECT_FLOAT_EQ(body->x, heli->getJumperX() - 5.0f);
  EXPECT_FLOAT_EQ(body->y, heli->getJumperY() - 20.0f);

  // Rides at the door, read after the helicopter has moved, until its left edge reaches 200.
  float xBefore = jumper->fX;
  while (jumper->fState == TJumper::STATE_ON_HELI) {
    xBefore = jumper->fX;
    step();
    ASSERT_EQ(jumper->fX, heli->getJumperX() - 5.0f);
  }
  EXPECT_LT(xBefore, 200.0f);
  EXPECT_GE(jumper->fX, 200.0f);
  EXPECT_EQ(jumper->fState, TJumper::STATE_LEAVING_HELI);
  EXPECT_EQ(jumper->fFrame, TJumper::FRAME_STANDING);
  const float jumpY = heli->getJumperY() - 20.0f;
  EXPECT_GE(jumper->fOpenY, static_cast<int>(jumpY + 32.0f));
  EXPECT_LE(jumper->fOpenY, TJumper::MAX_OPEN_Y);

  // Falls straight down, faster every step, until its top edge reaches the opening height.
  const float jumpX = jumper->fX;
  float dyBefore = jumper->fDY;
  float yBefore = jumper->fY;
  float yEarlier = jumper->fY;
  while (jumper->fState == TJumper::STATE_LEAVING_HELI) {
    yEarlier = yBefore;
    yBefore = jumper->fY;
    dyBefore = jumper->fDY;
    step();
    ASSERT_EQ(jumper->fX, jumpX);
  }
  EXPECT_LT(yEarlier, static_cast<float>(jumper->fOpenY));
  EXPECT_GE(yBefore, static_cast<float>(jumper->fOpenY));
  EXPECT_EQ(jumper->fDY, dyBefore + TJumper::FALLING_ACCELERATION);
  EXPECT_EQ(jumper->fState, TJumper::STATE_OPENING_PARACHUTE);
  EXPECT_EQ(jumper->fFrame, TJumper::FRAME_HANGING);
  EXPECT_EQ(jumper->fParachuteScale, TJumper::PARA_START_SCALE);

  // The parachute grows while it brakes the fall to exactly the sinking speed; one step later it
  // counts as open.
  int openingSteps = 0;
  while (jumper->fState == TJumper::STATE_OPENING_PARACHUTE) {
    step();
    ++openingSteps;
    ASSERT_GE(jumper->fDY, TJumper::MAX_PARA_DY);
  }
  EXPECT_EQ(jumper->fState, TJumper::STATE_ON_PARACHUTE);
  EXPECT_EQ(jumper->fDY, TJumper::MAX_PARA_DY);
  EXPECT_NEAR(jumper->fParachuteScale, std::min(1.0f, TJumper::PARA_START_SCALE + 0.012f * static_cast<float>(openingSteps)),
              1e-4f);

  // The parachute is drawn over the body, scaled about its handle on the point where it is fastened.
  fPlatform.clearDraws();
  TEntity::drawAll();
  const DrawCall* parachute = lastDrawOf(TJumper::parachuteImage);
  ASSERT_NE(parachute, nullptr);
  EXPECT_EQ(parachute->x, jumper->fX + 5.0f);
  EXPECT_EQ(parachute->y, jumper->fY + 6.0f);
  EXPECT_EQ(parachute->scaleX, jumper->fParachuteScale);
  EXPECT_EQ(parachute->scaleY, jumper->fParachuteScale);
  EXPECT_GT(parachute - lastDrawOf(TJumper::jumperImage), 0);
  EXPECT_EQ(fPlatform.imageRecord(TJumper::parachuteImage).handleX, 18.0f);
  EXPECT_EQ(fPlatform.imageRecord(TJumper::parachuteImage).handleY, 41.0f);
  EXPECT_EQ(fPlatform.scaleX(), 1.0f);
  EXPECT_EQ(fPlatform.scaleY(), 1.0f);

  // Sinks until its feet reach the ground line.
  ASSERT_GT(runUntil([&] { return jumper->fState != TJumper::STATE_ON_PARACHUTE; }, 5000), 0);
  EXPECT_EQ(jumper->fState, TJumper::STATE_LANDED);
  EXPECT_EQ(jumper->fParachuteScale, 1.0f);
  EXPECT_EQ(jumper->fY, 544.0f);
  EXPECT_EQ(jumper->fDY, 0.0f);
  EXPECT_EQ(jumper->fFrame, TJumper::FRAME_STANDING);
  EXPECT_EQ(jumper->fLanded, 1);
  EXPECT_EQ(TJumper::landedCount[0], 1);
  EXPECT_EQ(TJumper::landedCount[1], 0);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_LANDED), 1);
  EXPECT_EQ(TJumper::getJumperLandedOnBase(), 0);

  // Alone on its side it waits where it landed; the parachute is no longer drawn.
  run(500);
  EXPECT_EQ(jumper->fState, TJumper::STATE_LANDED);
  EXPECT_EQ(jumper->fX, jumpX);
  EXPECT_EQ(jumper->fY, 544.0f);
  fPlatform.clearDraws();
  TEntity::drawAll();
  EXPECT_EQ(lastDrawOf(TJumper::parachuteImage), nullptr);
  EXPECT_EQ(TScore::getScore(), 0);
  EXPECT_EQ(playedHurt(), 0);
}

TEST_F(JumperTest, JumpsOnceItsLeftEdgeHasPassedItsJumpXInTheDirectionOfFlight) {
  struct Case {
    int dir;
    int jumpX;
    int side;
  };
  const Case cases[] = {{1, 12, 0}, {1, 399, 0}, {1, 400, 1}, {1, 788, 1}, {-1, 788, 1}, {-1, 400, 1}, {-1, 12, 0}};
  for (const Case& c : cases) {
    TEntity::removeAll();
    auto jumper = carriedJumper(c.jumpX, 60, c.dir);
    EXPECT_EQ(jumper->fSide, c.side) << c.jumpX;
    EXPECT_EQ(jumper->fFrame, c.dir == 1 ? TJumper::FRAME_ON_HELI_RIGHT : TJumper::FRAME_ON_HELI_LEFT);
    const float jumpX = static_cast<float>(c.jumpX);
    float xBefore = jumper->fX;
    while (jumper->fState == TJumper::STATE_ON_HELI && jumper->fActive != 0) {
      xBefore = jumper->fX;
      step();
    }
    ASSERT_EQ(jumper->fState, TJumper::STATE_LEAVING_HELI) << c.dir << " " << c.jumpX;
    if (c.dir == 1) {
      EXPECT_TRUE(xBefore < jumpX && jumper->fX >= jumpX) << c.jumpX;
    } else {
      EXPECT_TRUE(xBefore > jumpX && jumper->fX <= jumpX) << c.jumpX;
    }
  }
}

TEST_F(JumperTest, OpeningHeightLiesBetweenThirtyTwoPixelsBelowTheJumpAndTheLatestHeight) {
  struct Case {
    float jumpY;
    int low;
    int high;
  };
  // Below y 332 the bounds come the other way round and are swapped.
  const Case cases[] = {{63.5f, 95, 364}, {331.9f, 363, 364}, {340.0f, 364, 372}};
  for (const Case& c : cases) {
    auto jumper = carriedJumper(300);
    int lowest = 1000;
    int highest = -1000;
    for (int i = 0; i < 400; ++i) {
      jumper->fY = c.jumpY;
      jumper->switchToState(TJumper::STATE_LEAVING_HELI);
      lowest = std::min(lowest, jumper->fOpenY);
      highest = std::max(highest, jumper->fOpenY);
    }
    EXPECT_EQ(lowest, c.low) << c.jumpY;
    EXPECT_EQ(highest, c.high) << c.jumpY;
    EXPECT_EQ(jumper->fDY, TJumper::MIN_DY);
  }
}

TEST_F(JumperTest, ParachuteBringsAnySpeedToExactlyTheSinkingSpeedAndOpensOneStepLater) {
  struct Case {
    float dy;
    int stepsToOpen;  // thinks until the state is STATE_ON_PARACHUTE
  };
  const Case cases[] = {
      {0.0601f, 401},  // 400 steps of 0.0005, the last clamped, then one more
      {0.2502f, 21},
      {0.26f, 1},      // already at the sinking speed: open at once
      {0.85f, 44},     // 43 steps of braking by 0.014, the last clamped
      {1.2f, 69},
  };
  for (const Case& c : cases) {
    auto jumper = parachutingJumper(100, 200);
    jumper->switchToState(TJumper::STATE_OPENING_PARACHUTE);
    jumper->fDY = c.dy;
    const bool slower = c.dy < TJumper::MAX_PARA_DY;
    int thinks = 0;
    while (jumper->fState == TJumper::STATE_OPENING_PARACHUTE && thinks < 1000) {
      const float before = jumper->fDY;
      jumper->think();
      ++thinks;
      if (jumper->fState == TJumper::STATE_OPENING_PARACHUTE) {
        ASSERT_TRUE(slower ? jumper->fDY > before : jumper->fDY < before) << c.dy;
      }
    }
    EXPECT_EQ(thinks, c.stepsToOpen) << c.dy;
    EXPECT_EQ(jumper->fDY, TJumper::MAX_PARA_DY) << c.dy;
  }
}

TEST_F(JumperTest, ParachuteBoxHasThePicturesFullSizeAboveTheAttachPoint) {
  // A 4 x 4 probe against a paratrooper at (100, 300): the canopy's centre is (105, 306 - H/2)
  // and the box test truncates the distance of the centres.
  const int halfW = parachuteWidth() / 2;
  const int halfH = parachuteHeight() / 2;
  const float cx = 105.0f;
  const float cy = static_cast<float>(306 - halfH);
  struct Case {
    float dx;  // probe centre minus canopy centre
    float dy;
    int expected;
  };
  const float reachX = static_cast<float>(2 + halfW);
  const float reachY = static_cast<float>(2 + halfH);
  const Case cases[] = {
      {0, 0, 1},
      {reachX, 0, 1},
      {reachX + 0.9f, 0, 1},  // truncated back onto the edge
      {reachX + 1.0f, 0, 0},
      {-reachX - 0.9f, 0, 1},
      {-reachX - 1.0f, 0, 0},
      {0, -reachY - 0.9f, 1},
      {0, -reachY - 1.0f, 0},
      {reachX, reachY, 1},
      {reachX + 1.0f, reachY, 0},
  };
  auto jumper = parachutingJumper(100, 300);
  jumper->fParachuteScale = TJumper::PARA_START_SCALE;
  auto probe = stillBullet(0, 0);
  probe->fW = 4;
  probe->fH = 4;
  for (const Case& c : cases) {
    probe->fX = cx + c.dx - 2.0f;
    probe->fY = cy + c.dy - 2.0f;
    EXPECT_EQ(jumper->collidesWithParachute(*probe), c.expected) << c.dx << ", " << c.dy;
  }
}

TEST_F(JumperTest, ParachuteShotAwayDropsTheParatrooperUntilItCrashesWithFourBlastFragments) {
  auto jumper = parachutingJumper(100, 300);
  auto neighbour = landedJumper(100);
  // A shot rising through the canopy without touching the body.
  auto bullet = TBullet::Create(103, static_cast<float>(306 - parachuteHeight() / 2), 270.0f, 1.0f, -1, 1);
  ASSERT_EQ(jumper->TEntity::collidesWith(*bullet), 0);
  const float bulletY = bullet->fY;

  step();
  EXPECT_EQ(jumper->fState, TJumper::STATE_FALLING);
  EXPECT_EQ(jumper->fFrame, TJumper::FRAME_DROPPING);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_FALL), 1);
  const int pieces = particlesOf("parachute_particle.png");
  EXPECT_GE(pieces, 6);
  EXPECT_LE(pieces, 8);
  // The bullet is not spent: it flies on, and makes no spark burst.
  EXPECT_EQ(bullet->fActive, 1);
  EXPECT_FLOAT_EQ(bullet->fY, bulletY - 1.34f);
  EXPECT_EQ(particlesOf("bulletexplosion.png"), 0);
  EXPECT_EQ(TScore::getScore(), 0);

  // Drops faster and faster; the parachute is no longer drawn.
  const float dy = jumper->fDY;
  step();
  EXPECT_EQ(jumper->fDY, dy + TJumper::FALLING_ACCELERATION);
  bullet->fActive = 0;

  ASSERT_GT(runUntil([&] { return jumper->fActive == 0; }, 2000), 0);
  EXPECT_EQ(jumper->fState, TJumper::STATE_CRASHING);
  EXPECT_EQ(TScore::getScore(), 3);
  EXPECT_EQ(playedHurt(), 0);
  const float crashY = jumper->fY - jumper->fDY;
  int fragments = 0;
  TEntity::forEach<TBullet>([&](TBullet& fragment) {
    if (fragment.fVisible != 0) return;
    const float angle = 45.0f + 90.0f * static_cast<float>(fragments);
    // Each has made its first move already, in the step that created it.
    EXPECT_NEAR(fragment.fX, 105.0f + 0.804f * std::cos(angle * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_NEAR(fragment.fY, crashY + 0.804f * std::sin(angle * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_EQ(fragment.fDuration, 13);
    ++fragments;
  });
  EXPECT_EQ(fragments, 4);
  for (const auto& entity : TEntity::list()) EXPECT_NE(entity.get(), jumper.get());

  // The fragments kill the paratrooper standing at the crash point, once.
  step();
  EXPECT_EQ(neighbour->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 6);
  EXPECT_EQ(playedHurt(), 1);
  EXPECT_EQ(TJumper::landedCount[0], 0);
}

TEST_F(JumperTest, BodyHitKillsWithAHurtSoundAndThreePoints) {
  auto jumper = parachutingJumper(100, 300);
  auto bullet = stillBullet(104, 310);
  step();
  EXPECT_EQ(jumper->fActive, 0);
  EXPECT_EQ(bullet->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 3);
  EXPECT_EQ(playedHurt(), 1);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_FALL), 0);
  EXPECT_EQ(particlesOf("parachute_particle.png"), 0);
  const int sparks = particlesOf("bulletexplosion.png");
  EXPECT_GE(sparks, 6);
  EXPECT_LE(sparks, 9);
  for (const auto& entity : TEntity::list()) EXPECT_NE(entity.get(), jumper.get());

  // A second hit on the dead paratrooper changes nothing.
  jumper->getHit();
  EXPECT_EQ(TScore::getScore(), 3);
  EXPECT_EQ(playedHurt(), 1);
}

TEST_F(JumperTest, BulletOnBodyAndCanopyKillsWithoutCuttingTheParachute) {
  auto jumper = parachutingJumper(100, 300);
  auto bullet = stillBullet(104, 296);
  bullet->fH = 6;
  ASSERT_EQ(jumper->collidesWithParachute(*bullet), 1);
  EXPECT_EQ(jumper->collidesWith(*bullet), 1);
  EXPECT_EQ(jumper->fState, TJumper::STATE_ON_PARACHUTE);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_FALL), 0);
}

TEST_F(JumperTest, OnlyAParachuteThatIsOpenOrOpeningCanBeShot) {
  const int states[] = {TJumper::STATE_LEAVING_HELI, TJumper::STATE_FALLING, TJumper::STATE_LANDED};
  for (int state : states) {
    auto jumper = parachutingJumper(100, 300);
    jumper->fState = state;
    auto bullet = stillBullet(103, static_cast<float>(306 - parachuteHeight() / 2));
    EXPECT_EQ(jumper->collidesWith(*bullet), 0);
    EXPECT_EQ(jumper->fState, state);
  }
  EXPECT_EQ(particlesOf("parachute_particle.png"), 0);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_FALL), 0);
}

TEST_F(JumperTest, BulletThatCutAParachuteFliesOnAndKillsTheNextParatrooperInTheSameStep) {
  auto first = parachutingJumper(100, 300);
  auto second = parachutingJumper(101, static_cast<float>(306 - parachuteHeight() / 2) - 10.0f);
  auto bullet = stillBullet(103, static_cast<float>(306 - parachuteHeight() / 2));
  ASSERT_EQ(first->TEntity::collidesWith(*bullet), 0);
  ASSERT_EQ(second->TEntity::collidesWith(*bullet), 1);
  step();
  EXPECT_EQ(first->fState, TJumper::STATE_FALLING);
  EXPECT_EQ(first->fActive, 1);
  EXPECT_EQ(second->fActive, 0);
  EXPECT_EQ(bullet->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 3);
}

TEST_F(JumperTest, CanopyOfAParatrooperKilledEarlierInTheStepIsNotCut) {
  auto jumper = parachutingJumper(100, 300);
  auto killer = stillBullet(104, 310);
  auto late = TBullet::Create(103, static_cast<float>(306 - parachuteHeight() / 2), 270.0f, 1.0f, -1, 1);
  ASSERT_EQ(jumper->TEntity::collidesWith(*late), 0);
  step();
  EXPECT_EQ(jumper->fActive, 0);
  EXPECT_EQ(jumper->fState, TJumper::STATE_ON_PARACHUTE);
  EXPECT_EQ(killer->fActive, 0);
  // The canopy alone answers no hit, so the late bullet flies on as any canopy hit lets it.
  EXPECT_EQ(late->fActive, 1);
  EXPECT_EQ(particlesOf("parachute_particle.png"), 0);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_FALL), 0);
  EXPECT_EQ(TScore::getScore(), 3);
}

TEST_F(JumperTest, ParatrooperOfAHelicopterShotDownLeavesInTheSameStepWithThreePoints) {
  struct Case {
    int dir;
    int jumpX;  // far ahead, so it is still aboard
    int y;
  };
  const Case cases[] = {{1, 700, 60}, {-1, 100, 60}, {1, 780, 4}, {-1, 20, 100}};
  for (const Case& c : cases) {
    TEntity::removeAll();
    fAudio.clearCalls();
    TScore::setScore(0);
    auto jumper = carriedJumper(c.jumpX, c.y, c.dir);
    auto heli = jumper->fHeli;
    run(300);
    ASSERT_EQ(jumper->fState, TJumper::STATE_ON_HELI);
    // A shot into the helicopter's end away from the door, clear of the paratrooper.
    const bool doorRight = jumper->fX > heli->fX + static_cast<float>(heli->fW / 2);
    auto bullet = stillBullet(doorRight ? heli->fX + 2.0f : heli->fX + static_cast<float>(heli->fW) - 4.0f, heli->fY + 4.0f);
    bullet->fW = 2;
    bullet->fH = 2;
    ASSERT_EQ(jumper->TEntity::collidesWith(*bullet), 0) << c.dir;
    ASSERT_EQ(heli->TEntity::collidesWith(*bullet), 1) << c.dir;
    step();
    EXPECT_EQ(heli->fActive, 0) << c.dir;
    EXPECT_EQ(jumper->fActive, 0) << "it reads its helicopter's end in the same step, " << c.dir << " " << c.jumpX;
    EXPECT_EQ(TScore::getScore(), TScore::SCORE_HELI + TScore::SCORE_PARATROOPER) << c.dir;
    EXPECT_EQ(playedHurt(), 0);
    EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_FALL), 0);
    EXPECT_EQ(particlesOf("parachute_particle.png"), 0);
    for (const auto& entity : TEntity::list()) {
      EXPECT_NE(entity.get(), jumper.get()) << c.dir;
      EXPECT_NE(entity.get(), heli.get()) << c.dir;
    }
  }
}

TEST_F(JumperTest, CanBeShotOnItsBodyWhileStillAboard) {
  auto jumper = carriedJumper(700, 60);
  run(10);
  auto bullet = stillBullet(jumper->fX + 6.0f, jumper->fY + 19.0f);
  bullet->fW = 1;
  bullet->fH = 1;
  ASSERT_EQ(jumper->fHeli->TEntity::collidesWith(*bullet), 1);
  step();
  // The bullet destroys the helicopter and, in the next pass of the same step, the paratrooper.
  EXPECT_EQ(jumper->fActive, 0);
  EXPECT_EQ(playedHurt(), 1);
  EXPECT_EQ(TScore::getScore(), 6);
}

}  // namespace
