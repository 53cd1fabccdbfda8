/*
 * Creates helicopters in the sky fixture, flies, draws or shoots them, and compares their fields,
 * recorded draw calls, sounds, particles and score with worked-out values. Random choices are
 * queued on the platform with scriptFloats or scriptInts before the call that consumes them; where
 * nothing is queued, the test must hold for whatever values come up. Flight tests advance the
 * world with worldPasses, while drawing tests set the rotor angle by hand and clear the recorded
 * calls just before draw.
 */
#include <cmath>

#include "support/draw_state.h"
#include "support/sky_fixture.h"

namespace {

class HeliTest : public SkyTest {};

TEST_F(HeliTest, CreateSetsUpEitherEdge) {
  struct Case {
    int x, dir, frame, mainProp, aftProp;
    float jumperX;
  };
  // The helicopter is 68 wide, so x = -68 puts its right side on the left edge of the sky and x =
  // 800 its left side on the right edge. The rotor offsets mirror each other within that width: 68
  // - 41 = 27 and 68 - 5 = 63.
  const Case cases[] = {
      {-68, 1, 0, 41, 5, -68 + 41.0f},
      {800, -1, 1, 27, 63, 800 + 27.0f},
  };
  for (const Case& c : cases) {
    // Create takes the bounce speed first and the bounce effect second, so swapping these values
    // would swap the two fields.
    fPlatform.scriptFloats({0.6f, 0.1f});
    auto heli = THeli::Create(c.x, 40, c.dir);
    EXPECT_EQ(heli->fActive, 1);
    EXPECT_EQ(heli->fEnergy, 1);
    EXPECT_EQ(heli->fW, 68);
    EXPECT_EQ(heli->fH, 35);
    EXPECT_EQ(heli->fFrame, c.frame);
    EXPECT_EQ(heli->fDX, static_cast<float>(c.dir) * 0.42f);
    EXPECT_EQ(heli->fDY, 0.0f);
    EXPECT_EQ(heli->fMainPropXOffset, c.mainProp);
    EXPECT_EQ(heli->fAftPropXOffset, c.aftProp);
    EXPECT_EQ(heli->fBounceSpeed, 0.6f);
    EXPECT_EQ(heli->fBounceEffect, 0.1f);
    EXPECT_EQ(heli->getJumperX(), c.jumperX);
    EXPECT_EQ(heli->getJumperY(), 40 + 33.0f);
    EXPECT_EQ(heli->getDir(), c.dir);
  }
}

TEST_F(HeliTest, CrossesTheSkyAndLeavesOnlyOnTheFarSide) {
  struct Case {
    int x, dir;
  };
  for (const Case c : {Case{-68, 1}, Case{800, -1}}) {
    auto heli = THeli::Create(c.x, 50, c.dir);
    int stepCount = 0;
    float lastX = heli->fX;
    // The limit of 3000 lies well above the expected 2067 or so passes, so a helicopter that never
    // leaves fails the count below instead of hanging the test.
    while (heli->fActive != 0 && stepCount < 3000) {
      lastX = heli->fX;
      worldPasses(1);
      ++stepCount;
    }
    // About (800 + 68) / 0.42 steps; it leaves on the first step that ends beyond the far edge.
    EXPECT_NEAR(stepCount, 868 / 0.42, 2) << c.dir;
    if (c.dir == 1) {
      EXPECT_LE(lastX, 800.0f);
      EXPECT_GT(heli->fX, 800.0f);
    } else {
      EXPECT_GE(lastX, -68.0f);
      EXPECT_LT(heli->fX, -68.0f);
    }
    // The next case starts with an empty sky because this one ends with it.
    EXPECT_TRUE(TEntity::list().empty());
  }
}

TEST_F(HeliTest, BobsDownFirstAndReturnsAfterOnePeriod) {
  fPlatform.scriptFloats({0.5f, 0.1f});
  auto heli = THeli::Create(100, 50, 1);
  worldPasses(1);
  // The phase advances by the bounce speed before the sine is taken: the first pass gives sin(0.5
  // degrees) * 0.1, about 0.00087, not sin(0) = 0. Y grows downwards, so a positive speed sinks.
  EXPECT_FLOAT_EQ(heli->fDY, static_cast<float>(std::sin(0.5 * M_PI / 180) * 0.1f));
  EXPECT_GT(heli->fY, 50.0f);
  float lowest = heli->fY;
  for (int i = 1; i < 720; ++i) {
    worldPasses(1);
    lowest = std::fmax(lowest, heli->fY);
  }
  // 720 steps of 0.5 degrees: one whole period, back to about the starting height.
  EXPECT_NEAR(heli->fY, 50.0f, 0.05f);
  // Summing the sine over the sinking half period gives about 2 * effect / step in radians: 0.2 /
  // 0.00873, or some 22.9 pixels.
  EXPECT_NEAR(lowest - 50.0f, 2 * 0.1f / (0.5f * M_PI / 180), 0.1f);
  EXPECT_NEAR(heli->fBounce, 0.0f, 1e-3f);
}

TEST_F(HeliTest, RotorReturnsExactlyToZeroEverySixtySteps) {
  auto heli = THeli::Create(100, 50, 1);
  for (int i = 1; i <= 60; ++i) {
    worldPasses(1);
    // The angle grows by 6 degrees a pass and wraps to 0 at 360. Whole numbers this small are
    // exact in float, so no tolerance is needed.
    EXPECT_EQ(heli->fPropAngle, static_cast<float>((i * 6) % 360));
  }
  EXPECT_EQ(heli->fPropAngle, 0.0f);
}

// Each bar is 30 * |cos angle| wide and they extend from the hub to opposite sides. A rectangle's
// x is its left end, so at 180 degrees, with the cosine at -1, the white bar starts at 141 - 30 =
// 111 and the blue one at the hub.
TEST_F(HeliTest, MainRotorBarsFollowTheRotorAngle) {
  struct Case {
    float angle;
    float whiteX, whiteWidth, blueX, blueWidth;
  };
  // Hub at 100 + 41 = 141.
  const Case cases[] = {
      {0, 141, 30, 111, 30},
      {60, 141, 15, 126, 15},  // cos 60 in double times 30 truncates to 15
      {90, 141, 0, 141, 0},
      {180, 111, 30, 141, 30},
      {300, 141, 15, 126, 15},
  };
  auto heli = THeli::Create(100, 50, 1);
  for (const Case& c : cases) {
    heli->fPropAngle = c.angle;
    fPlatform.clearDraws();
    heli->draw();
    ASSERT_EQ(fPlatform.draws().size(), 4u);
    // These positions hold for a helicopter flying right, where body and tail rotor are drawn
    // first.
    const DrawCall& white = fPlatform.draws()[2];
    const DrawCall& blue = fPlatform.draws()[3];
    ASSERT_EQ(white.kind, DrawCall::RECT);
    EXPECT_EQ(white.x, c.whiteX) << c.angle;
    EXPECT_EQ(white.width, c.whiteWidth) << c.angle;
    EXPECT_EQ(white.y, 50.0f);
    EXPECT_EQ(white.height, 2.0f);
    EXPECT_EQ(white.red, 255);
    EXPECT_EQ(white.blue, 255);
    ASSERT_EQ(blue.kind, DrawCall::RECT);
    EXPECT_EQ(blue.x, c.blueX) << c.angle;
    EXPECT_EQ(blue.width, c.blueWidth) << c.angle;
    EXPECT_EQ(blue.red, 150);
    EXPECT_EQ(blue.green, 150);
    EXPECT_EQ(blue.blue, 250);
    expectRestingDrawState(fPlatform);
  }
}

TEST_F(HeliTest, BodyIsUnderTheRotorsFlyingRightAndOverThemFlyingLeft) {
  for (int dir : {1, -1}) {
    auto heli = THeli::Create(200, 60, dir);
    heli->fPropAngle = 30;
    fPlatform.clearDraws();
    heli->draw();
    const auto& draws = fPlatform.draws();
    ASSERT_EQ(draws.size(), 4u);
    // Flying right the order is body, tail rotor, two bars; flying left it is tail rotor, two
    // bars, body.
    const DrawCall& body = dir == 1 ? draws[0] : draws[3];
    const DrawCall& tail = dir == 1 ? draws[1] : draws[0];
    EXPECT_EQ(body.image, THeli::gfxHeli);
    EXPECT_EQ(body.frame, dir == 1 ? 0 : 1);
    EXPECT_EQ(body.x, 200.0f);
    EXPECT_EQ(body.y, 60.0f);
    EXPECT_EQ(body.rotation, 0.0f);
    EXPECT_EQ(tail.image, THeli::gfxAftProp);
    EXPECT_EQ(tail.x, 200.0f + (dir == 1 ? 5 : 63));
    EXPECT_EQ(tail.y, 60.0f + 12);
    EXPECT_EQ(tail.rotation, 30.0f);
    const ImageRecord& aft = fPlatform.imageRecord(THeli::gfxAftProp);
    // The tail rotor turns about the middle of its cell, halved in whole pixels.
    EXPECT_EQ(aft.handleX, static_cast<float>(aft.cellWidth / 2));
    EXPECT_EQ(aft.handleY, static_cast<float>(aft.cellHeight / 2));
    expectRestingDrawState(fPlatform);
  }
}

TEST_F(HeliTest, ShotDownExplodesWithSoundDebrisRingAndPoints) {
  struct Case {
    int sound;
    int debris;
    std::vector<float> angles;
  };
  // Debris is spread by 360 / count in whole degrees. Seven pieces get 360 / 7 = 51, so the last
  // flies at 306 and a gap of 54 remains.
  const Case cases[] = {
      {1, 7, {0, 51, 102, 153, 204, 255, 306}},
      {4, 6, {0, 60, 120, 180, 240, 300}},
      {2, 12, {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}},
  };
  for (const Case& c : cases) {
    TEntity::removeAll();
    fAudio.clearCalls();
    // Starting from 10 shows that the 3 points are added to the score rather than replacing it.
    TScore::setScore(10);
    auto heli = THeli::Create(300, 40, -1);
    // getHit takes the sound first and the debris count second.
    fPlatform.scriptInts({c.sound, c.debris});
    heli->getHit();
    EXPECT_EQ(heli->fActive, 0);
    EXPECT_EQ(TScore::getScore(), 13);
    EXPECT_EQ(playedSounds(), std::vector<int>{c.sound});

    // Blast and debris come from the box centre, halves in whole pixels: (300 + 34, 40 + 17).
    const auto blasts = particles(TParticle::TYPE_HELI_EXPLOSION);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->fX, 334.0f);
    EXPECT_EQ(blasts[0]->fY, 57.0f);
    const auto debris = particles(TParticle::TYPE_HELI_PARTICLE);
    ASSERT_EQ(debris.size(), c.angles.size());
    for (size_t i = 0; i < debris.size(); ++i) {
      EXPECT_EQ(debris[i]->fAngle, c.angles[i]);
      EXPECT_EQ(debris[i]->fX, 334.0f);
    }
  }
}

TEST_F(HeliTest, ExplosionSoundIsOneOfTheFourAtRandom) {
  // Sound ids 1 to 4 index this directly and slot 0 must stay empty; at() throws for an id beyond
  // 4.
  std::vector<int> seen(5, 0);
  for (int i = 0; i < 200; ++i) {
    auto heli = THeli::Create(300, 40, 1);
    heli->getHit();
  }
  for (int id : playedSounds()) ++seen.at(static_cast<size_t>(id));
  EXPECT_EQ(seen[0], 0);
  // 200 hits over four sounds average 50 each, so a fair choice falls to 20 or below extremely
  // rarely.
  for (int id = TSoundPlayer::SOUND_EXPLOSION_1; id <= TSoundPlayer::SOUND_EXPLOSION_4; ++id) EXPECT_GT(seen[id], 20);
  EXPECT_EQ(TScore::getScore(), 600);
}

}  // namespace
