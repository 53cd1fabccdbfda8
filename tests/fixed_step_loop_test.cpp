/*
 * Checks how many update steps a FixedStepLoop runs per frame when a scripted clock moves by a
 * chosen amount. The fixture installs its own platform, and the loop's three callbacks advance
 * that platform's clock during init, count updates and count draws. Each test sets the clock,
 * calls start(), runs frames and compares the counters. The expected counts fit ticks of 3 ms,
 * counted as clock / 3 rounded down.
 */
#include "shell/fixed_step_loop.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/guarded_clock_platform.h"

namespace {

class FixedStepLoopTest : public ::testing::Test {
 protected:
  // The platform is installed for the fixture's lifetime and removed before fPlatform is
  // destroyed.
  FixedStepLoopTest() { installPlatform(&fPlatform); }
  ~FixedStepLoopTest() override { installPlatform(nullptr); }

  // The callbacks capture the fixture, so a loop must not outlive its test.
  FixedStepLoop makeLoop() {
    return FixedStepLoop({[this] { fPlatform.advanceClock(fInitMs); },
                          [this] {
                            ++fUpdates;
                            // Answering 0 asks the loop to stop.
                            return fUpdates == fStopAtUpdate ? 0 : 1;
                          },
                          [this] { ++fDraws; }});
  }
  // Runs one frame with the clock at `ms` and returns the number of steps it ran.
  int frameAt(FixedStepLoop& loop, int32_t ms) {
    fPlatform.setClock(ms);
    const int before = fUpdates;
    loop.runFrame();
    return fUpdates - before;
  }

  GuardedClockPlatform fPlatform;
  int32_t fInitMs = 0;  // how long the game's init takes
  int fUpdates = 0;
  int fDraws = 0;
  // The count is raised before the comparison, so -1 is not reached and the loop keeps running by
  // default.
  int fStopAtUpdate = -1;
};

TEST_F(FixedStepLoopTest, RunsOneStepPerTickAndDrawsOncePerFrame) {
  FixedStepLoop loop = makeLoop();
  fPlatform.setClock(0);
  loop.start();
  EXPECT_EQ(frameAt(loop, 17), 5);
  // 35 / 3 = 11 ticks, less the 5 already run, leaves 6.
  EXPECT_EQ(frameAt(loop, 35), 6);
  EXPECT_EQ(fDraws, 2);
  EXPECT_EQ(fPlatform.presentedFrames(), 2);
}

TEST_F(FixedStepLoopTest, StallsBeyondTwentyTicksRepeatThePreviousCount) {
  struct Case {
    int32_t gapMs;
    int expectedSteps;
  };
  // The previous frame ran 5 steps.
  const Case cases[] = {{60, 20}, {63, 5}, {3000, 5}};
  for (const Case& c : cases) {
    FixedStepLoop loop = makeLoop();
    fPlatform.setClock(0);
    loop.start();
    ASSERT_EQ(frameAt(loop, 15), 5);
    EXPECT_EQ(frameAt(loop, 15 + c.gapMs), c.expectedSteps) << "gap " << c.gapMs;
  }
}

TEST_F(FixedStepLoopTest, FirstFrameCountsTheTicksOfInitAndAfterASlowOneRunsExactlyOneStep) {
  struct Case {
    int32_t initMs;
    int firstFrameSteps;
  };
  // The first tick is taken before init; beyond 20 ticks the first frame repeats the start's 1.
  const Case cases[] = {{3, 1}, {30, 10}, {59, 19}, {60, 20}, {62, 20}, {63, 1}, {500, 1}};
  for (const Case& c : cases) {
    fInitMs = c.initMs;
    FixedStepLoop loop = makeLoop();
    fPlatform.setClock(0);
    loop.start();
    const int before = fUpdates;
    // Not frameAt(), which would set the clock and wipe out the time that init took.
    loop.runFrame();
    EXPECT_EQ(fUpdates - before, c.firstFrameSteps) << "init of " << c.initMs << " ms";
  }
}

TEST_F(FixedStepLoopTest, ClockGoingBackwardsOrWrappingRepeatsThePreviousCount) {
  FixedStepLoop loop = makeLoop();
  fPlatform.setClock(3000);
  loop.start();
  ASSERT_EQ(frameAt(loop, 3018), 6);
  EXPECT_EQ(frameAt(loop, 1000), 6);

  fPlatform.setClock(INT32_MAX - 10);
  loop.start();
  ASSERT_EQ(frameAt(loop, INT32_MAX - 1), 3);
  // The clock has wrapped to a negative value, so the difference can't be used as a step count.
  EXPECT_EQ(frameAt(loop, INT32_MIN + 5), 3);
}

TEST_F(FixedStepLoopTest, WaitsByPollingWhenNoTickHasPassed) {
  FixedStepLoop loop = makeLoop();
  fPlatform.setClock(9);
  loop.start();
  // Start is at tick 3 (9 / 3). The readings 10 and 11 are still in tick 3, and 12 is the first in
  // tick 4, hence one step.
  fPlatform.scriptClock({10, 11, 11, 12});
  loop.runFrame();
  EXPECT_EQ(fUpdates, 1);
  EXPECT_EQ(fDraws, 1);
  EXPECT_GE(fPlatform.clockReads(), 5);
}

TEST_F(FixedStepLoopTest, StopInMidFrameSkipsTheRestButStillDrawsAndPresents) {
  FixedStepLoop loop = makeLoop();
  fStopAtUpdate = 2;
  fPlatform.setClock(0);
  loop.start();
  // 18 ms would give 6 steps, but the second update answers 0.
  EXPECT_EQ(frameAt(loop, 18), 2);
  EXPECT_FALSE(loop.running());
  EXPECT_EQ(fDraws, 1);
  EXPECT_EQ(fPlatform.presentedFrames(), 1);
}

}  // namespace
