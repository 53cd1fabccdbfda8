/*
 * Follows a guard dog through its cycle: on guard, attacking a landed paratrooper, resting after
 * the kill, and on guard again. Tests that use step() run the whole world, where the dog kept in
 * the fixture is offered a landed paratrooper at the end of a step and acts on it in its update of
 * the next one. Other tests call update() or attackJumper() on a dog of their own to see a single
 * decision apart from that hand-over. Scripted random numbers fix the frames, times and places,
 * and they must be queued in the order the dog draws them.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/clock.h"
#include "support/ground_world.h"

namespace {

class DogTest : public GroundTest {
 protected:
  // A dog whose first guard frame is held 300 steps, showing frame 1, standing at x.
  std::shared_ptr<TDog> makeDog(int type, int x) {
    // Creation draws the frame time first, then the frame, then the position; a different order in
    // TDog::Create would hand these numbers to the wrong fields.
    fPlatform.scriptInts({300, 1, x});
    return type == TDog::TYPE_KIPPO ? TDog::Create(type, 0, BASE_LEFT_X)
                                    : TDog::Create(type, BASE_RIGHT_X, TConstants::SCREEN_WIDTH);
  }
  int sleepingZs() const { return particlesOf("sleepingz.png"); }
};

TEST_F(DogTest, AttacksAKillsAndSleepsAMinuteOfTheClockAcrossItsWrap) {
  // The clock wraps from its highest value to its lowest during the dog's rest.
  fPlatform.setClock(std::numeric_limits<int32_t>::max() - 30000);
  fLeftDog = makeDog(TDog::TYPE_KIPPO, 100);
  EXPECT_EQ(fLeftDog->fY, 550.0f);
  auto target = landedJumper(300);

  // Offered at the end of the step, it starts its attack with a sound and a ring of ten blasts.
  step();
  ASSERT_EQ(fLeftDog->fState, TDog::STATE_ATTACKING);
  EXPECT_EQ(fLeftDog->fTargetJumper, target);
  EXPECT_EQ(played(TSoundPlayer::SOUND_DOG_ATTACK), 1);
  int blasts = 0;
  // The particles are visited in the order they were made, so the nth blast must point at n times
  // 36 degrees, from 0 to 324.
  TEntity::forEach<TParticle>([&](TParticle& particle) {
    if (!showsFile(particle, "dogattackexplosion.png")) return;
    EXPECT_EQ(particle.fX, 110.0f);
    EXPECT_EQ(particle.fY, 557.0f);
    EXPECT_EQ(particle.fAngle, static_cast<float>(36 * blasts));
    ++blasts;
  });
  EXPECT_EQ(blasts, 10);

  // It runs right at 0.1 pixels per step, a new frame every 36 steps, until the distance of the
  // left edges is 20 or less.
  step();
  EXPECT_EQ(fLeftDog->fDir, 1);
  EXPECT_EQ(fLeftDog->fGfx, TDog::dogRunRightImage[TDog::TYPE_KIPPO]);
  EXPECT_FLOAT_EQ(fLeftDog->fX, 100.1f);
  int frameChanges = 0;
  int lastFrame = fLeftDog->fFrame;
  float xBefore = fLeftDog->fX;
  // xBefore keeps the position from before the latest step, so after the loop it tells where the
  // dog stood when the killing step began.
  while (fLeftDog->fState == TDog::STATE_ATTACKING) {
    xBefore = fLeftDog->fX;
    step();
    if (fLeftDog->fState == TDog::STATE_ATTACKING && fLeftDog->fFrame != lastFrame) {
      ASSERT_EQ(fLeftDog->fFrame, (lastFrame + 1) % 6);
      lastFrame = fLeftDog->fFrame;
      ++frameChanges;
    }
  }
  // About 1790 steps of 0.1 pixels lead from 100 to 279; 1790 / 36 is 49 in whole numbers, and two
  // changes are allowed for the ends of the run.
  EXPECT_GT(frameChanges, 1790 / 36 - 2);
  ASSERT_EQ(fLeftDog->fState, TDog::STATE_RESTING);
  // It stops where it stood when the distance first fell below 21.
  EXPECT_EQ(fLeftDog->fX, xBefore);
  // The distance is cut to a whole number before it is compared with 20, so the kill comes just
  // below 21. One step covers 0.1 pixels, which would put the distance above 20.9; the lower limit
  // leaves room for float rounding.
  EXPECT_GT(300.0f - fLeftDog->fX, 20.85f);
  EXPECT_LT(300.0f - fLeftDog->fX, 21.0f);
  EXPECT_EQ(target->fActive, 0);
  EXPECT_EQ(fLeftDog->fTargetJumper, nullptr);
  EXPECT_EQ(played(TSoundPlayer::SOUND_JUMPER_SCARED), 1);
  EXPECT_EQ(playedHurt(), 1);
  EXPECT_EQ(TScore::getScore(), 3);
  EXPECT_EQ(TJumper::landedCount[0], 0);
  EXPECT_EQ(fLeftDog->fGfx, TDog::dogRestImage[TDog::TYPE_KIPPO]);
  EXPECT_EQ(fLeftDog->fDir, 0);
  EXPECT_EQ(fLeftDog->fDX, 0.0f);
  const int32_t restStart = fPlatform.millisecs();
  EXPECT_GT(restStart, 0);
  // The clock is still positive here while the end time has wrapped to a negative number. A plain
  // comparison of the two would end the rest at once, so this case shows that the dog compares
  // times across the wrap.
  EXPECT_EQ(fLeftDog->fEndRestTime, clockAdd(restStart, 60000));
  EXPECT_LT(fLeftDog->fEndRestTime, 0);

  // Resting, it ignores the next landed paratrooper for 60 000 ms of the clock, 20 000 steps,
  // with a Z rising every 300 steps.
  auto next = landedJumper(250);
  const float restX = fLeftDog->fX;
  int restSteps = 0;
  int zs = 0;
  int zsBefore = 0;
  // The step limit ends the loop with a failed count below if the dog never wakes.
  while (fLeftDog->fState == TDog::STATE_RESTING && restSteps < 30000) {
    step();
    ++restSteps;
    const int now = sleepingZs();
    // Only a rise in the number of living Z particles counts as a new one, since the number also
    // drops when old ones go.
    if (now > zsBefore) {
      ++zs;
      ASSERT_EQ(restSteps % 300, 0) << restSteps;
    }
    zsBefore = now;
    // The step that ends the rest also starts the next attack and plays its sound, so the count of
    // one holds only while the dog still rests.
    if (fLeftDog->fState == TDog::STATE_RESTING) {
      ASSERT_EQ(played(TSoundPlayer::SOUND_DOG_ATTACK), 1);
    }
  }
  // 20 000 steps of 3 ms make up the 60 000 ms, and the dog wakes on the step after them. In that
  // time 20 001 / 300 gives 66 whole intervals, one Z each.
  EXPECT_EQ(restSteps, 20001);
  EXPECT_EQ(zs, 66);
  EXPECT_EQ(fLeftDog->fX, restX);
  EXPECT_EQ(next->fActive, 1);

  // Back on guard, it is handed the waiting paratrooper in the same step and attacks again.
  EXPECT_EQ(fLeftDog->fState, TDog::STATE_ATTACKING);
  EXPECT_EQ(fLeftDog->fTargetJumper, next);
  EXPECT_EQ(played(TSoundPlayer::SOUND_DOG_ATTACK), 2);
}

TEST_F(DogTest, SleepingZRisesFromTheUpperMiddleOfTheRestingDog) {
  fLeftDog = makeDog(TDog::TYPE_KIPPO, 100);
  fLeftDog->switchToState(TDog::STATE_RESTING);
  // update() is called directly, so no step can offer the dog a target or add other particles to
  // the list.
  for (int i = 0; i < 299; ++i) fLeftDog->update();
  EXPECT_EQ(sleepingZs(), 0);
  fPlatform.recordRandomDraws();
  fPlatform.scriptInts({360});
  fLeftDog->update();
  ASSERT_EQ(sleepingZs(), 1);
  // The new Z is the last entity in the list; the cast to a reference throws if anything else
  // stands there.
  const auto& z = dynamic_cast<const TParticle&>(*TEntity::list().back());
  EXPECT_EQ(z.fX, 100.0f + static_cast<float>(fLeftDog->fW / 2));
  EXPECT_EQ(z.fY, 550.0f + static_cast<float>(fLeftDog->fH / 3));
  EXPECT_LT(z.fDY, 0.0f);
  // Its sway starts at a whole-degree phase from 300 to 360.
  EXPECT_EQ(fPlatform.randomDraws(), (std::vector<RandomDraw>{{RandomDraw::INT, 300, 360, 360}}));
  EXPECT_EQ(z.fWaveCount, 360.0f);
  EXPECT_EQ(fLeftDog->fRestZCount, TDog::REST_Z_COUNT);
}

TEST_F(DogTest, KillsWithinTwentyPixelsOfTheLeftEdgesElseRunsAtTheTarget) {
  struct Case {
    float dogX;
    float jumperX;
    int run;  // 0: kills at once; 1 or -1: runs that way
  };
  // For a dog at 100.5 and a target at 79.9, the target is cut to 79 and the distance of 21.5 to
  // 21, so the dog runs. Without the first cut, 20.6 would become 20 and the dog would kill.
  const Case cases[] = {
      {100, 120, 0},   {100, 80, 0},     {100, 100, 0},     {100, 121, 1}, {100, 79, -1},
      {100, 120.9f, 0},                  // the target's x is truncated first
      {100.5f, 121, 0},                  // then the distance
      {100.5f, 79.9f, -1},
  };
  for (const Case& c : cases) {
    TEntity::removeAll();
    auto dog = makeDog(TDog::TYPE_KIPPO, 0);
    // Create only draws whole positions, so a fractional one has to be set afterwards.
    dog->fX = c.dogX;
    auto jumper = landedJumper(c.jumperX);
    dog->attackJumper(jumper);
    ASSERT_EQ(dog->attacking(), 1);
    dog->update();
    if (c.run == 0) {
      EXPECT_EQ(dog->fState, TDog::STATE_RESTING) << c.dogX << " " << c.jumperX;
      EXPECT_EQ(jumper->fActive, 0);
      EXPECT_EQ(dog->fX, c.dogX);
    } else {
      EXPECT_EQ(dog->fState, TDog::STATE_ATTACKING) << c.dogX << " " << c.jumperX;
      EXPECT_EQ(dog->fDir, c.run);
      EXPECT_EQ(dog->fGfx, c.run == 1 ? TDog::dogRunRightImage[0] : TDog::dogRunLeftImage[0]);
      // makeDog leaves the guard frame at 1; a run has to begin at frame 0 of its own pictures.
      EXPECT_EQ(dog->fFrame, 0);
      EXPECT_EQ(dog->fDX, c.run == 1 ? TDog::WALK_DX : -TDog::WALK_DX);
      EXPECT_EQ(dog->fX, c.dogX + dog->fDX);
      EXPECT_EQ(jumper->fActive, 1);
    }
  }
}

TEST_F(DogTest, TargetThatStartsForThePyramidSendsTheDogBackOnGuardAndToTheNextOne) {
  fLeftDog = makeDog(TDog::TYPE_KIPPO, 10);
  const float l = static_cast<float>(BASE_LEFT_X);
  auto first = landedJumper(l - 100);
  auto second = landedJumper(l - 90);
  auto third = landedJumper(l - 80);
  step();
  ASSERT_EQ(fLeftDog->fTargetJumper, first);
  // The fourth landed paratrooper on this side sets the first one moving to the pyramid, which
  // takes the dog's target away.
  auto fourth = landedJumper(l - 70);
  step();
  EXPECT_EQ(first->fState, TJumper::STATE_MOVING_TO_PYRAMID);
  EXPECT_EQ(fLeftDog->fState, TDog::STATE_ATTACKING);
  step();
  // Back on guard in its update; handed the next landed one at the end of the same step.
  EXPECT_EQ(fLeftDog->fState, TDog::STATE_ATTACKING);
  EXPECT_EQ(fLeftDog->fTargetJumper, second);
  // The new attack still shows the guard picture, because the running picture and speed are only
  // chosen in the next update.
  EXPECT_EQ(fLeftDog->fGfx, TDog::dogGuardImage[TDog::TYPE_KIPPO]);
  EXPECT_EQ(fLeftDog->fDX, 0.0f);
  EXPECT_EQ(fLeftDog->fDir, 0);
  EXPECT_EQ(played(TSoundPlayer::SOUND_DOG_ATTACK), 2);
  EXPECT_EQ(particlesOf("dogattackexplosion.png"), 20);
  EXPECT_EQ(first->fActive, 1);
}

TEST_F(DogTest, KillOfAWaitingParatrooperLowersTheLandedCountOfItsSide) {
  fRightDog = makeDog(TDog::TYPE_FLORB, BASE_RIGHT_X + 40);
  auto target = landedJumper(static_cast<float>(BASE_RIGHT_X + 30));
  auto other = landedJumper(static_cast<float>(BASE_RIGHT_X + 200));
  ASSERT_EQ(TJumper::landedCount[1], 2);
  // The first step offers the target and the second kills it, as it stands only 10 pixels from the
  // dog.
  step();
  step();
  EXPECT_EQ(target->fActive, 0);
  EXPECT_EQ(TJumper::landedCount[1], 1);
  EXPECT_EQ(fRightDog->fState, TDog::STATE_RESTING);
  EXPECT_EQ(fRightDog->fGfx, TDog::dogRestImage[TDog::TYPE_FLORB]);
  EXPECT_EQ(other->fActive, 1);
}

TEST_F(DogTest, StartsAnywhereInItsRangeOnTheGroundWithARandomGuardFrame) {
  struct Case {
    int type;
    int left;
    int right;
  };
  // The right dog may start partly or wholly beyond the screen's right edge.
  const Case cases[] = {{TDog::TYPE_KIPPO, 10, 13}, {TDog::TYPE_FLORB, 797, 800}};
  for (const Case& c : cases) {
    int lowest = 10000;
    int highest = -1;
    int frames = 0;
    for (int i = 0; i < 200; ++i) {
      auto dog = TDog::Create(c.type, c.left, c.right);
      lowest = std::min(lowest, static_cast<int>(dog->fX));
      highest = std::max(highest, static_cast<int>(dog->fX));
      // Each frame seen sets its own bit, so 0b1111 below means that frames 0 to 3 all came up and
      // no other did.
      frames |= 1 << dog->fFrame;
      EXPECT_EQ(dog->fY, static_cast<float>(TConstants::GROUND_Y - 14));
      EXPECT_EQ(dog->fGfx, TDog::dogGuardImage[c.type]);
      EXPECT_EQ(dog->fState, TDog::STATE_ON_GUARD);
      EXPECT_GE(dog->fAnimationCount, TDog::MIN_GUARD_FRAME_TIME);
      EXPECT_LE(dog->fAnimationCount, TDog::MAX_GUARD_FRAME_TIME);
      EXPECT_EQ(dog->fTargetJumper, nullptr);
    }
    // Both ends of the range can be drawn. With four possible positions and 200 dogs, missing one
    // by chance is practically impossible.
    EXPECT_EQ(lowest, c.left);
    EXPECT_EQ(highest, c.right);
    EXPECT_EQ(frames, 0b1111);
  }
}

TEST_F(DogTest, OnGuardItChangesItsIdleFrameAfterTheRandomTimeAndStandsStill) {
  auto dog = makeDog(TDog::TYPE_FLORB, 500);
  for (int i = 0; i < 299; ++i) dog->update();
  EXPECT_EQ(dog->fFrame, 1);
  EXPECT_EQ(dog->fAnimationCount, 1);
  // On guard the new frame is drawn before its time, the reverse of the order at creation.
  fPlatform.scriptInts({3, 1200});
  dog->update();
  EXPECT_EQ(dog->fFrame, 3);
  EXPECT_EQ(dog->fAnimationCount, 1200);
  EXPECT_EQ(dog->fX, 500.0f);
  EXPECT_EQ(dog->fY, 550.0f);
}

TEST_F(DogTest, RestingDogRefusesAttacksAndAnEmptyOfferChangesNothing) {
  auto dog = makeDog(TDog::TYPE_KIPPO, 100);
  // An offer without a paratrooper is allowed and must leave a dog on guard as it is.
  dog->attackJumper(nullptr);
  EXPECT_EQ(dog->fState, TDog::STATE_ON_GUARD);
  dog->switchToState(TDog::STATE_RESTING);
  dog->attackJumper(landedJumper(110));
  EXPECT_EQ(dog->fState, TDog::STATE_RESTING);
  EXPECT_EQ(dog->fTargetJumper, nullptr);
  EXPECT_EQ(dog->attacking(), 0);
  EXPECT_EQ(played(TSoundPlayer::SOUND_DOG_ATTACK), 0);
}

TEST_F(DogTest, LightLiesOnTheGroundUnderTheDog) {
  auto dog = makeDog(TDog::TYPE_FLORB, 612);
  fPlatform.clearDraws();
  dog->drawLight();
  ASSERT_EQ(fPlatform.draws().size(), 1u);
  const DrawCall& light = fPlatform.draws()[0];
  EXPECT_EQ(light.image, TDog::dogLightImage);
  EXPECT_EQ(light.x, 612.0f);
  // This is the ground line, 14 pixels below the dog's own y of 550.
  EXPECT_EQ(light.y, 564.0f);
  EXPECT_EQ(light.rotation, 0.0f);
  EXPECT_EQ(light.scaleX, 1.0f);
}

}  // namespace
