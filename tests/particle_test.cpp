/*
 * Checks how particles start, move, grow, sway, are drawn and expire, by creating them one at a
 * time and updating them directly. A particle that grows reaches full scale first and only then
 * counts down its duration, so its life is the sum of both phases. Angles are in degrees with y
 * pointing down, so 90 moves a particle down and 270 up. The recording platform keeps each draw
 * call with its position, scale and rotation, and it is cleared before a draw whose calls are
 * counted after earlier ones.
 */
#include <cmath>

#include "entities/particle.h"
#include "support/draw_state.h"
#include "support/headless_fixture.h"
#include "support/world_passes.h"

namespace {

class ParticleTest : public HeadlessTest {
 protected:
  // The base class is constructed first, so the headless platform is there when the pictures are
  // loaded.
  ParticleTest() { TParticle::loadGraphics(); }

  // Updates the particle alone until it deactivates itself; returns the number of updates.
  static int lifetime(TParticle& particle, int limit = 2000) {
    // The update that deactivates the particle is counted as well. The limit ends the loop for a
    // particle that never expires, and the returned 2000 then fails the comparison with the
    // expected count.
    int updates = 0;
    while (particle.fActive != 0 && updates < limit) {
      particle.update();
      ++updates;
    }
    return updates;
  }
};

// Growth runs from scale 0.1 to 1. At 0.04 a step, 0.9 / 0.04 = 22.5 makes 23 updates, and 14 more
// count down the duration. At 0.01 a step exact arithmetic would need 90, but the rounded sum is
// still short of 1 then, so it takes 91.
TEST_F(ParticleTest, EachKindLivesItsCountedNumberOfUpdates) {
  struct Case {
    int kind;
    int updates;
  };
  // Growing kinds first grow to full size in single precision, then count their duration.
  const Case cases[] = {
      {TParticle::TYPE_MUZZLE_FLASH, 14},          {TParticle::TYPE_BULLET_EXPLOSION, 14},
      {TParticle::TYPE_HELI_EXPLOSION, 23 + 14},   {TParticle::TYPE_BOMB_AIR_EXPLOSION, 15 + 14},
      {TParticle::TYPE_DOG_ATTACK_EXPLOSION, 91 + 25}, {TParticle::TYPE_SLEEPING_Z, 91 + 600},
      {TParticle::TYPE_HELI_PARTICLE, 60},         {TParticle::TYPE_JET_PARTICLE, 80},
      {TParticle::TYPE_PARACHUTE_PARTICLE, 30},    {TParticle::TYPE_PLAYER_PARTICLE, 80},
  };
  for (const Case& c : cases) {
    // Starting in mid-screen and heading up keeps the moving kinds away from the borders: 80
    // updates at one pixel each end at y 220. The life measured is therefore the counted one, not
    // an early exit.
    auto particle = TParticle::Create(c.kind, 400, 300, 270);
    EXPECT_EQ(lifetime(*particle), c.updates) << "kind " << c.kind;
  }
}

TEST_F(ParticleTest, EachKindStartsWithItsSpeedTurningGrowthAndSway) {
  struct Case {
    int kind;
    float speed;
    int duration;
    int rotate;
    float scale, dScale;
    int sway;
  };
  const Case cases[] = {
      {TParticle::TYPE_MUZZLE_FLASH, 0.0f, 14, 1, 1.0f, 0.0f, 0},
      {TParticle::TYPE_HELI_EXPLOSION, 0.0f, 14, 0, 0.1f, 0.04f, 0},
      {TParticle::TYPE_BULLET_EXPLOSION, 1.0f, 14, 0, 1.0f, 0.0f, 0},
      {TParticle::TYPE_BOMB_AIR_EXPLOSION, 0.0f, 14, 0, 0.1f, 0.06f, 0},
      {TParticle::TYPE_DOG_ATTACK_EXPLOSION, 0.4f, 25, 1, 0.1f, 0.01f, 0},
      {TParticle::TYPE_SLEEPING_Z, 0.04f, 600, 0, 0.1f, 0.01f, 1},
      {TParticle::TYPE_HELI_PARTICLE, 1.0f, 60, 0, 1.0f, 0.0f, 0},
      {TParticle::TYPE_JET_PARTICLE, 1.0f, 80, 0, 1.0f, 0.0f, 0},
      {TParticle::TYPE_PARACHUTE_PARTICLE, 1.0f, 30, 1, 1.0f, 0.0f, 0},
      {TParticle::TYPE_PLAYER_PARTICLE, 1.0f, 80, 0, 1.0f, 0.0f, 0},
  };
  // An angle other than 0 is needed to tell turned kinds from upright ones, and it gives both
  // velocity components a value to check.
  const float angle = 30.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto particle = TParticle::Create(c.kind, 400, 300, angle);
    EXPECT_EQ(particle->fSpeed, c.speed);
    EXPECT_EQ(particle->fDuration, c.duration);
    EXPECT_EQ(particle->fRotate, c.rotate);
    EXPECT_EQ(particle->fScale, c.scale);
    EXPECT_EQ(particle->fDScale, c.dScale);
    EXPECT_EQ(particle->fXWave, c.sway);
    EXPECT_EQ(particle->fWaveDX, c.sway == 1 ? 0.1f : 0.0f);
    // The velocity is fixed at creation: the kind's speed along the angle.
    EXPECT_NEAR(particle->fDX, std::cos(angle * M_PI / 180) * c.speed, 1e-6);
    EXPECT_NEAR(particle->fDY, std::sin(angle * M_PI / 180) * c.speed, 1e-6);
    // Turning kinds are drawn turned by their angle, the others upright.
    fPlatform.clearDraws();
    // Drawing must also put the platform's scale, rotation and other state back, or the next thing
    // drawn would inherit them.
    particle->draw();
    ASSERT_EQ(fPlatform.draws().size(), 1u);
    EXPECT_EQ(fPlatform.draws()[0].rotation, c.rotate == 1 ? angle : 0.0f);
    expectRestingDrawState(fPlatform);
  }
}

TEST_F(ParticleTest, GrowingKindsReachExactlyFullSizeBeforeCounting) {
  auto explosion = TParticle::Create(TParticle::TYPE_HELI_EXPLOSION, 400, 300, 0);
  EXPECT_EQ(explosion->fScale, 0.1f);
  // After 22 updates the scale is about 0.1 + 22 * 0.04 = 0.98. The 23rd would overshoot to 1.02
  // and is held at exactly 1, still without touching the duration, and the 24th is the first to
  // count.
  for (int i = 0; i < 22; ++i) explosion->update();
  EXPECT_LT(explosion->fScale, 1.0f);
  EXPECT_EQ(explosion->fDuration, 14);
  explosion->update();
  EXPECT_EQ(explosion->fScale, 1.0f);
  EXPECT_EQ(explosion->fDuration, 14);
  explosion->update();
  EXPECT_EQ(explosion->fDuration, 13);
}

TEST_F(ParticleTest, MuzzleFlashStaysInPlaceTurnedAlongTheBarrel) {
  auto flash = TParticle::Create(TParticle::TYPE_MUZZLE_FLASH, 420.5f, 510.25f, 300);
  // Each of the 14 updates follows a draw, so the flash is seen in the same place and at the same
  // angle for its whole life, and the last update ends it.
  for (int i = 0; i < 14; ++i) {
    fPlatform.clearDraws();
    flash->draw();
    ASSERT_EQ(fPlatform.draws().size(), 1u);
    const DrawCall& call = fPlatform.draws()[0];
    EXPECT_EQ(call.rotation, 300.0f);
    EXPECT_EQ(call.scaleX, 1.0f);
    EXPECT_EQ(call.x, 420.5f);
    EXPECT_EQ(call.y, 510.25f);
    expectRestingDrawState(fPlatform);
    flash->update();
  }
  EXPECT_EQ(flash->fActive, 0);
}

TEST_F(ParticleTest, GrowingParticleIsDrawnScaledAndUnturned) {
  auto blast = TParticle::Create(TParticle::TYPE_BOMB_AIR_EXPLOSION, 100, 100, 45);
  blast->draw();
  ASSERT_EQ(fPlatform.draws().size(), 1u);
  EXPECT_EQ(fPlatform.draws()[0].scaleX, 0.1f);
  EXPECT_EQ(fPlatform.draws()[0].scaleY, 0.1f);
  EXPECT_EQ(fPlatform.draws()[0].rotation, 0.0f);
  expectRestingDrawState(fPlatform);
  // The handle lies at half the picture's size, in whole pixels, so the blast grows about its
  // centre rather than from a corner.
  EXPECT_EQ(fPlatform.imageRecord(blast->fGfx).handleX, static_cast<float>(blast->fW / 2));
  EXPECT_EQ(fPlatform.imageRecord(blast->fGfx).handleY, static_cast<float>(blast->fH / 2));
}

TEST_F(ParticleTest, SparksFlyAlongTheirAngleAtOnePixelPerStep) {
  auto spark = TParticle::Create(TParticle::TYPE_BULLET_EXPLOSION, 200, 200, 90);
  spark->update();
  // The cosine of 90 degrees does not come out as exactly 0 in floating point, so x is compared
  // with a tolerance.
  EXPECT_NEAR(spark->fX, 200.0f, 1e-6f);
  EXPECT_EQ(spark->fY, 201.0f);
  auto debris = TParticle::Create(TParticle::TYPE_HELI_PARTICLE, 200, 200, 180);
  debris->update();
  EXPECT_EQ(debris->fX, 199.0f);
}

TEST_F(ParticleTest, SleepingZRisesAndSwaysAroundItsPath) {
  // Scripts the random integer that sets the starting phase, so the path can be worked out in
  // advance.
  fPlatform.scriptInts({360});
  auto z = TParticle::Create(TParticle::TYPE_SLEEPING_Z, 300, 500, 270);
  EXPECT_EQ(z->fWaveDX, 0.1f);
  z->update();
  EXPECT_EQ(z->fWaveCount, 0.0f);  // a starting phase of 360 wraps at the first step
  // At phase 0 the sway adds its full 0.1 to x, while the particle rises by its speed of 0.04.
  EXPECT_NEAR(z->fX, 300.1f, 1e-4f);
  EXPECT_NEAR(z->fY, 500.0f - 0.04f, 1e-4f);

  float minX = z->fX;
  float maxX = z->fX;
  // The 691 updates are the whole life, 91 of growth and 600 of duration. That covers both turning
  // points of the 720-step period, near steps 180 and 540, so the two extremes are really reached.
  for (int step = 2; step <= 691 && z->fActive != 0; ++step) {
    const float before = z->fX;
    z->update();
    EXPECT_LE(std::fabs(z->fX - before), 0.1f + 1e-4f);
    minX = std::fmin(minX, z->fX);
    maxX = std::fmax(maxX, z->fX);
  }
  // Summed over a 720-step period the sway swings x by 0.1 * 360 / pi to either side of its start.
  const float amplitude = 0.1f * 360.0f / 3.14159265f;
  EXPECT_NEAR(maxX - 300.0f, amplitude, 0.2f);
  EXPECT_NEAR(300.0f - minX, amplitude, 0.2f);
  EXPECT_NEAR(z->fY, 500.0f - 0.04f * 691, 0.05f);
}

// Without a script the phase is random, so 50 samples are checked for the range, both ends
// included, and for being whole degrees.
TEST_F(ParticleTest, SleepingZPhaseStartsBetween300And360) {
  for (int i = 0; i < 50; ++i) {
    auto z = TParticle::Create(TParticle::TYPE_SLEEPING_Z, 300, 500, 270);
    EXPECT_GE(z->fWaveCount, 300.0f);
    EXPECT_LE(z->fWaveCount, 360.0f);
    EXPECT_EQ(z->fWaveCount, std::floor(z->fWaveCount));
  }
}

TEST_F(ParticleTest, LeavesOnlyPastTheScreenBorders) {
  // Created only to read the picture's size, on which the left and top limits depend.
  auto probe = TParticle::Create(TParticle::TYPE_MUZZLE_FLASH, 0, 0, 0);
  const float w = static_cast<float>(probe->fW);
  const float h = static_cast<float>(probe->fH);
  struct Case {
    float x, y;
    int active;
  };
  const Case cases[] = {
      {400, 590, 1},         // below the ground line, above the screen's bottom
      {400, 600, 1},         {400, 600.5f, 0},
      {-w, 300, 1},          // still partly on screen
      {-w - 0.5f, 300, 0},   {800, 300, 1},
      {800.5f, 300, 0},      {400, -h, 1},
      {400, -h - 0.5f, 0},
  };
  for (const Case& c : cases) {
    auto flash = TParticle::Create(TParticle::TYPE_MUZZLE_FLASH, c.x, c.y, 0);
    // The flash has no speed and lives 14 updates, so a single update judges exactly the given
    // position, and only a border can end it. Standing right on a limit, such as y 600, keeps it
    // active, while 600.5 does not.
    flash->update();
    EXPECT_EQ(flash->fActive, c.active) << c.x << "," << c.y;
  }
}

TEST_F(ParticleTest, KindsWithoutPictureAreSpentAtOnceAndNeverDrawn) {
  for (int kind : {TParticle::TYPE_JUMPER_EXPLOSION, TParticle::TYPE_PARACHUTE_EXPLOSION,
                   TParticle::TYPE_CANNON_EXPLOSION, -1, TParticle::TYPE_COUNT, 1000}) {
    // Kinds outside the known range, such as -1 and 1000, take the same path as the listed ones
    // without a picture: Create still returns an object, but one that is already inactive.
    auto particle = TParticle::Create(kind, 100, 100, 0);
    EXPECT_EQ(particle->fActive, 0) << kind;
  }
  TEntity::drawAll();
  EXPECT_TRUE(fPlatform.draws().empty());
  expectRestingDrawState(fPlatform);
  // One pass is enough to clear the spent particles out of the entity list.
  worldPasses(1);
  EXPECT_TRUE(TEntity::list().empty());
}

}  // namespace
