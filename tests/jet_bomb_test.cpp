/*
 * Flies jets and drops bombs in the sky fixture and checks their motion, the moment of release,
 * drawing, explosions and score. Some tests run the whole world with worldPasses; others call
 * think, update or draw directly so that nothing else moves. A jet creates its bomb once it is
 * past its drop point, and both can end in particles and in shrapnel made of TBullet objects.
 * Entities, sounds and score are shared by the cases of a test, so loops clear what they are about
 * to count.
 */
#include <cmath>

#include "support/draw_state.h"
#include "support/sky_fixture.h"

namespace {

class JetBombTest : public SkyTest {
 protected:
  // A jet whose random choices are given: bounce phase, bounce speed and effect, drop point.
  std::shared_ptr<TJet> makeJet(int x, int y, int dir, int dropX, int bounce = 0, float bounceSpeed = 0.3f,
                                float bounceEffect = 0.2f) {
    // Create takes the phase before the drop point and the bounce speed before the effect, so each
    // list must keep that order.
    fPlatform.scriptInts({bounce, dropX, 0});
    fPlatform.scriptFloats({bounceSpeed, bounceEffect});
    return TJet::Create(x, y, dir);
  }
};

TEST_F(JetBombTest, JetEntersAtEitherEdgeWithItsSoundAndADropPointInItsHalf) {
  struct Case {
    int x, dir, frame, minDrop, maxDrop;
  };
  const Case cases[] = {{-68, 1, 0, 68, 332}, {800, -1, 1, 468, 732}};
  for (const Case& c : cases) {
    // Both bounds start at the opposite end of the sky, so the first jet replaces them.
    int lowest = 800;
    int highest = 0;
    for (int i = 0; i < 300; ++i) {
      TEntity::removeAll();
      fAudio.clearCalls();
      auto jet = TJet::Create(c.x, 100, c.dir);
      // ASSERT ends the test at the first bad jet instead of repeating the failure up to 300
      // times.
      ASSERT_EQ(jet->fFrame, c.frame);
      ASSERT_EQ(jet->fDX, static_cast<float>(c.dir) * 0.6f);
      ASSERT_EQ(jet->fEnergy, 1);
      ASSERT_EQ(jet->fDroppedBomb, 0);
      // The phase is a float but starts as a whole number of degrees.
      ASSERT_EQ(jet->fBounce, std::floor(jet->fBounce));
      ASSERT_GE(jet->fBounceSpeed, 0.1f);
      ASSERT_LT(jet->fBounceSpeed, 0.5f);
      ASSERT_GE(jet->fBounceEffect, 0.1f);
      ASSERT_LT(jet->fBounceEffect, 0.24f);
      const auto sounds = playedSounds();
      ASSERT_EQ(sounds.size(), 1u);
      ASSERT_GE(sounds[0], TSoundPlayer::SOUND_JET_1);
      ASSERT_LE(sounds[0], TSoundPlayer::SOUND_JET_3);
      lowest = std::min(lowest, jet->fDropBombX);
      highest = std::max(highest, jet->fDropBombX);
    }
    EXPECT_GE(lowest, c.minDrop);
    EXPECT_LE(highest, c.maxDrop);
    // Both ranges span 264 pixels: 332 - 68 and 732 - 468.
    EXPECT_LT(highest - lowest, 264 + 1);
    // 300 random picks that all fell within 200 pixels would mean the drop point does not use its
    // full range.
    EXPECT_GT(highest - lowest, 200);
  }
}

TEST_F(JetBombTest, JetLeavesOnlyPastTheFarEdge) {
  struct Case {
    int x, dir;
  };
  for (const Case c : {Case{-68, 1}, Case{800, -1}}) {
    TEntity::removeAll();
    // The slow, weak bob lowers the jet by at most 2 * 0.1 / (0.1 degrees in radians), about 115
    // pixels from height 100, so it cannot reach the ground at 564 on the way.
    auto jet = makeJet(c.x, 100, c.dir, c.dir == 1 ? 332 : 468, 0, 0.1f, 0.1f);
    // With its bomb marked as gone the jet releases nothing that could still be in the entity list
    // at the end.
    jet->fDroppedBomb = 1;
    int stepCount = 0;
    float lastX = jet->fX;
    while (jet->fActive != 0 && stepCount < 3000) {
      lastX = jet->fX;
      worldPasses(1);
      ++stepCount;
    }
    // About (800 + 68) / 0.6 steps; it leaves on the first step that ends beyond the far edge.
    EXPECT_NEAR(stepCount, 868 / 0.6, 2) << c.dir;
    if (c.dir == 1) {
      EXPECT_LE(lastX, 800.0f);
      EXPECT_GT(jet->fX, 800.0f);
    } else {
      EXPECT_GE(lastX, -68.0f);
      EXPECT_LT(jet->fX, -68.0f);
    }
    EXPECT_TRUE(TEntity::list().empty());
  }
  // Wholly beyond the edge it flies in from, a jet is still on its way in.
  for (const Case c : {Case{-200, 1}, Case{900, -1}}) {
    TEntity::removeAll();
    auto jet = makeJet(c.x, 100, c.dir, c.dir == 1 ? 332 : 468);
    jet->fDroppedBomb = 1;
    // A leave test that ignored the direction would remove these jets on the first pass: at x =
    // -200 the right side is at -132, and at 900 the left side is beyond 800.
    worldPasses(1);
    EXPECT_EQ(jet->fActive, 1) << c.x;
  }
}

TEST_F(JetBombTest, BobbingPhaseWrapsAt360AndGivesTheVerticalSpeed) {
  auto jet = makeJet(300, 100, 1, 332, 359, 0.45f, 0.2f);
  jet->fDroppedBomb = 1;
  float phase = 359.0f;
  int wraps = 0;
  for (int i = 0; i < 1000; ++i) {
    jet->think();
    // The same float steps in the same order as the jet, so the phases can be compared exactly.
    // The wrap subtracts 360 and keeps the remainder: 359 grows to about 360.35 in three steps and
    // continues from 0.35 rather than 0.
    phase += 0.45f;
    if (phase >= 360.0f) {
      phase -= 360.0f;
      ++wraps;
    }
    ASSERT_EQ(jet->fBounce, phase) << i;
    ASSERT_NEAR(jet->fDY, std::sin(phase * M_PI / 180) * 0.2f, 1e-6) << i;
  }
  // 359 + 1000 * 0.45 = 809, which passes 360 twice and ends near 89.
  EXPECT_EQ(wraps, 2);
}

TEST_F(JetBombTest, BombLeavesOnceInTheFirstThinkPastTheDropPoint) {
  struct Case {
    int x, dir, dropX;
  };
  for (const Case c : {Case{-68, 1, 100}, Case{800, -1, 600}}) {
    TEntity::removeAll();
    auto jet = makeJet(c.x, 100, c.dir, c.dropX);
    // Creating a jet plays its own sound, which would spoil the comparison with the single bomb
    // sound below.
    fAudio.clearCalls();
    const auto drop = static_cast<float>(c.dropX);
    auto pastDropPoint = [&](float x) { return c.dir == 1 ? x > drop : x < drop; };
    int releases = 0;
    for (int step = 0; step < 2000 && jet->fActive != 0; ++step) {
      const float xBeforeStep = jet->fX;
      worldPasses(1);
      const auto bombs = all<TBomb>();
      // Releases are noticed by the number of bombs growing; a bomb that explodes later and leaves
      // the list does not lower the count.
      if (static_cast<int>(bombs.size()) > releases) {
        ++releases;
        // The think that releases sees the position reached by the step before.
        EXPECT_TRUE(pastDropPoint(xBeforeStep)) << xBeforeStep;
        EXPECT_FALSE(pastDropPoint(xBeforeStep - jet->fDX)) << "already a step earlier";
        EXPECT_EQ(playedSounds(), std::vector<int>{TSoundPlayer::SOUND_BOMB_DROP});
      }
    }
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(jet->fDroppedBomb, 1);
  }
}

TEST_F(JetBombTest, BombLeavesAlongTheHeadingFromTheBottomMiddle) {
  auto jet = makeJet(99, 120, 1, 100, 30, 0.4f, 0.2f);
  // The jet is created short of its drop point at 100 and then moved past it by hand, so the next
  // think releases the bomb at a known position.
  jet->fX = 100.5f;
  jet->think();
  const auto bombs = all<TBomb>();
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_EQ(bombs[0]->fX, 100.5f + 34);
  EXPECT_EQ(bombs[0]->fY, 120.0f + 35);
  // The heading uses the vertical speed that this think has just set. The phase goes from 30 to
  // 30.4 degrees, so the jet sinks at about 0.101 against 0.6 forwards, a heading of about 9.6
  // degrees.
  const double heading = std::atan2(jet->fDY, jet->fDX);
  EXPECT_NEAR(bombs[0]->fDX, std::cos(heading) * 0.75, 1e-6);
  EXPECT_NEAR(bombs[0]->fDY, std::sin(heading) * 0.75, 1e-6);
  EXPECT_GT(bombs[0]->fDY, 0.0f);  // the jet was sinking
}

TEST_F(JetBombTest, JetPitchesAlongItsPathAndStaysUprightFlyingLeft) {
  struct Case {
    int dir;
    float dy;
  };
  for (const Case c : {Case{1, 0.2f}, Case{1, -0.1f}, Case{-1, 0.2f}, Case{-1, -0.1f}}) {
    TEntity::removeAll();
    auto jet = makeJet(300, 100, c.dir, c.dir == 1 ? 332 : 700);
    // The speed is set after Create and no think runs before draw, so the pitch depends on this
    // value alone.
    jet->fDY = c.dy;
    fPlatform.clearDraws();
    jet->draw();
    ASSERT_EQ(fPlatform.draws().size(), 1u);
    const DrawCall& call = fPlatform.draws()[0];
    double expected = std::atan2(c.dy, jet->fDX) * 180 / M_PI;
    // The picture for flying left already faces left, so half a turn is added. For a speed of
    // (-0.6, 0.2) the path angle is about 161.6 and the drawn angle 341.6, which tips the nose
    // down by 18.4 degrees instead of turning the jet over.
    if (c.dir == -1) expected += 180;
    EXPECT_NEAR(call.rotation, expected, 1e-4);
    EXPECT_EQ(call.frame, c.dir == 1 ? 0 : 1);
    // The jet is placed by its middle, matching the handle at (34, 17), so it pitches about its
    // centre while its box stays put.
    EXPECT_EQ(call.x, 300.0f + 34);
    EXPECT_EQ(call.y, 100.0f + 17);
    const ImageRecord& record = fPlatform.imageRecord(TJet::gfxJet);
    EXPECT_EQ(record.handleX, 34.0f);
    EXPECT_EQ(record.handleY, 17.0f);
    expectRestingDrawState(fPlatform);
  }
}

TEST_F(JetBombTest, ShotJetScoresTenWithItsBombAboardAndFiveWithout) {
  struct Case {
    int dropped;
    int points;
  };
  for (const Case c : {Case{0, 10}, Case{1, 5}}) {
    TEntity::removeAll();
    fAudio.clearCalls();
    TScore::setScore(0);
    auto jet = makeJet(300, 100, 1, 100);
    jet->fDroppedBomb = c.dropped;
    // The entry sound must go before the hit, or the list would hold two sounds.
    fAudio.clearCalls();
    fPlatform.scriptInts({3, 16});  // explosion sound, debris
    jet->getHit();
    EXPECT_EQ(jet->fActive, 0);
    EXPECT_EQ(TScore::getScore(), c.points);
    EXPECT_EQ(playedSounds(), std::vector<int>{TSoundPlayer::SOUND_EXPLOSION_3});

    const auto blasts = particles(TParticle::TYPE_HELI_EXPLOSION);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->fX, 334.0f);
    EXPECT_EQ(blasts[0]->fY, 117.0f);
    const auto debris = particles(TParticle::TYPE_JET_PARTICLE);
    ASSERT_EQ(debris.size(), 16u);
    // 360 / 16 in whole degrees is 22, so the last of the sixteen pieces flies at 330.
    for (size_t i = 0; i < debris.size(); ++i) EXPECT_EQ(debris[i]->fAngle, static_cast<float>(22 * i));
    const auto shrapnel = all<TBullet>();
    ASSERT_EQ(shrapnel.size(), 6u);
    // The fragments start at one point and are invisible; they differ from the jet's debris, which
    // are particles and start at the centre of the box.
    for (const TBullet* fragment : shrapnel) {
      EXPECT_EQ(fragment->fX, 334.0f);
      EXPECT_EQ(fragment->fY, 100.0f);  // the middle of the top edge
      EXPECT_EQ(fragment->fVisible, 0);
    }

    jet->getHit();  // a second hit on the wreck changes nothing
    EXPECT_EQ(TScore::getScore(), c.points);
    EXPECT_EQ(all<TBullet>().size(), 6u);
  }
}

TEST_F(JetBombTest, ShrapnelOfAJetShotInThePassHitsAHelicopterInTheSamePass) {
  auto jet = makeJet(300, 100, 1, 100);
  jet->fDroppedBomb = 1;
  // The helicopter's box covers (334, 100), where the jet's shrapnel starts, but not the bullet.
  auto heli = THeli::Create(320, 70, 1);
  // (310, 130) lies inside the jet's box, which spans 300 to 368 and 100 to 135.
  auto bullet = TBullet::Create(310, 130, 270, 1, TBullet::NO_LIMIT, 1);
  // The shrapnel joins the bullets while this call is running and must still be tested by it. A
  // loop fixed to the bullets present at the start would leave the helicopter flying.
  TBullet::checkAircraftCollisions();
  EXPECT_EQ(jet->fActive, 0);
  EXPECT_EQ(heli->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 5 + 3);
}

TEST_F(JetBombTest, JetWhoseCentreReachesTheGroundExplodes) {
  // The centre starts at 546 + 17 = 563, one pixel above the ground. At a phase of 90 degrees the
  // jet sinks by about 0.2 a pass, so one pass is too few and eleven are enough.
  auto jet = makeJet(300, 564 - 17 - 1, 1, 332, 90, 0.3f, 0.2f);
  jet->fDroppedBomb = 1;
  worldPasses(1);
  EXPECT_EQ(jet->fActive, 1);
  worldPasses(10);
  EXPECT_EQ(jet->fActive, 0);
  EXPECT_EQ(particles(TParticle::TYPE_HELI_EXPLOSION).size(), 1u);
  // Flying into the ground earns nothing, unlike being shot.
  EXPECT_EQ(TScore::getScore(), 0);
}

TEST_F(JetBombTest, BombFallsUnderGravityWithDrag) {
  auto bomb = TBomb::Create(100, 200, 0, 0.5f);
  bomb->update();
  EXPECT_EQ(bomb->fX, 100.75f);
  // The position moves by the old speed before gravity and drag change it, so the height is
  // unchanged after the first update and the 0.003 appears in the second. The speed argument of
  // 0.5 results in a first step of 0.75.
  EXPECT_EQ(bomb->fY, 200.0f);
  EXPECT_EQ(bomb->fDX, 0.75f * 0.999f);
  EXPECT_EQ(bomb->fDY, 0.003f);
  bomb->update();
  EXPECT_EQ(bomb->fY, 200.003f);
}

TEST_F(JetBombTest, BombIsDrawnTurnedAlongItsPath) {
  auto bomb = TBomb::Create(100, 200, 30, 0.5f);
  bomb->draw();
  ASSERT_EQ(fPlatform.draws().size(), 1u);
  // The angle is worked back from the bomb's speed, hence the small tolerance.
  EXPECT_NEAR(fPlatform.draws()[0].rotation, 30.0f, 1e-4f);
  EXPECT_EQ(fPlatform.draws()[0].x, 100.0f);
  EXPECT_EQ(fPlatform.draws()[0].y, 200.0f);
  const ImageRecord& record = fPlatform.imageRecord(TBomb::gfxBomb);
  EXPECT_EQ(record.handleX, static_cast<float>(record.cellWidth / 2));
  expectRestingDrawState(fPlatform);
}

TEST_F(JetBombTest, BombReachingTheGroundExplodesSilentlyIntoShrapnel) {
  auto bomb = TBomb::Create(250, 500, 90, 0.5f);
  int stepCount = 0;
  float lastY = bomb->fY;
  while (bomb->fActive != 0 && stepCount < 1000) {
    lastY = bomb->fY;
    // Only the bomb is updated, so the blast and the fragments stay where they were created and
    // can be compared with its final position.
    bomb->update();
    ++stepCount;
  }
  EXPECT_LE(lastY, 564.0f);
  EXPECT_GT(bomb->fY, 564.0f);
  const auto blasts = particles(TParticle::TYPE_HELI_EXPLOSION);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0]->fX, bomb->fX + static_cast<float>(bomb->fW / 2));
  EXPECT_EQ(blasts[0]->fY, bomb->fY + static_cast<float>(bomb->fH / 2));
  const auto shrapnel = all<TBullet>();
  ASSERT_EQ(shrapnel.size(), 6u);
  for (const TBullet* fragment : shrapnel) {
    EXPECT_EQ(fragment->fX, bomb->fX + static_cast<float>(bomb->fW / 2));
    EXPECT_EQ(fragment->fY, bomb->fY);
  }
  // The burst in the air has a sound and earns points; this one has neither.
  EXPECT_TRUE(playedSounds().empty());
  EXPECT_EQ(TScore::getScore(), 0);
}

TEST_F(JetBombTest, BombLeavingThroughASideOrTheTopMakesNothing) {
  struct Case {
    float x, y, angle;
  };
  // Angles run clockwise on the screen from 0 at the right, so 180 leads out on the left and 270
  // through the top. Each start is within a pixel of its edge and the speed of 2 carries the bomb
  // across in one pass.
  for (const Case c : {Case{1, 300, 180}, Case{799, 300, 0}, Case{400, 0.5f, 270}}) {
    TEntity::removeAll();
    auto bomb = TBomb::Create(c.x, c.y, c.angle, 2.0f);
    worldPasses(1);
    EXPECT_EQ(bomb->fActive, 0) << c.x;
    EXPECT_TRUE(TEntity::list().empty()) << c.x;
  }
  EXPECT_TRUE(playedSounds().empty());
}

TEST_F(JetBombTest, BombShotInTheAirBurstsOnceWithItsSoundAndPoints) {
  auto bomb = TBomb::Create(250, 300, 80, 0.5f);
  bomb->getHit();
  // The second hit must not add another 5 points, sound or burst.
  bomb->getHit();
  EXPECT_EQ(bomb->fActive, 0);
  EXPECT_EQ(TScore::getScore(), 5);
  EXPECT_EQ(playedSounds(), std::vector<int>{TSoundPlayer::SOUND_BOMB_AIR_EXPL});
  const auto bursts = particles(TParticle::TYPE_BOMB_AIR_EXPLOSION);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->fX, 250.0f + static_cast<float>(bomb->fW / 2));
  EXPECT_EQ(bursts[0]->fY, 300.0f + static_cast<float>(bomb->fH / 2));
  EXPECT_TRUE(all<TBullet>().empty());
}

TEST_F(JetBombTest, GroundExplosionLeavesTheActiveFlagToTheCaller) {
  auto bomb = TBomb::Create(400, 520, 90, 0.5f);
  bomb->explodeOnGround();
  // A bomb that reaches the ground during update does end up inactive, so the flag is cleared
  // outside explodeOnGround. Any other caller has to clear it too, or the bomb stays active after
  // its explosion.
  EXPECT_EQ(bomb->fActive, 1);
  EXPECT_EQ(all<TBullet>().size(), 6u);
}

}  // namespace
