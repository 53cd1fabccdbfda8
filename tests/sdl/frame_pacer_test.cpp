// The pacer on a scripted clock: frames whose work takes a known time, shown where the pacer lets
// them, with no real sleeping.
#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

constexpr Clock::duration PERIOD = 16667us;

// Runs frames as the platform does: each frame begins where the pacer's wait ends, reads the keys,
// works for as long as `work` says and is shown at once.
class PacedFrames {
 public:
  explicit PacedFrames(bool vsync = false)
      : fPacer(FramePacer::Timer{[this] { return fNow; },
                                 [this](Clock::time_point until) {
                                   if (until > fNow) fNow = until;
                                   ++fSleeps;
                                 }}) {
    fPacer.reset(PERIOD, vsync);
  }

  // Runs `count` frames; frame i (counted over the whole run) works for work(i).
  void run(int count, const std::function<Clock::duration(int)>& work, bool shown = true) {
    for (int frame = 0; frame < count; ++frame) {
      const Clock::time_point keysRead = fNow;
      fNow += work(fFrames++);
      fShown.push_back(fNow);
      fKeysToScreen.push_back(fNow - keysRead);
      fPacer.frameDone(shown);
    }
  }

  FramePacer& pacer() { return fPacer; }
  int sleeps() const { return fSleeps; }
  // When each frame was shown, and how long after its keys were read.
  const std::vector<Clock::time_point>& shown() const { return fShown; }
  const std::vector<Clock::duration>& keysToScreen() const { return fKeysToScreen; }
  Clock::duration interval(size_t frame) const { return fShown[frame] - fShown[frame - 1]; }

 private:
  Clock::time_point fNow{1s};
  int fFrames = 0;
  int fSleeps = 0;
  std::vector<Clock::time_point> fShown;
  std::vector<Clock::duration> fKeysToScreen;
  FramePacer fPacer;
};

Clock::duration steady(int) { return 2ms; }

TEST(FramePacerTest, FramesBeginByTheirWorkBeforeTheDeadlineAndKeepThePeriod) {
  PacedFrames frames;
  frames.run(200, steady);
  EXPECT_EQ(frames.pacer().lead(), 2ms + FramePacer::LEAD_MARGIN);
  for (size_t frame = 10; frame < frames.shown().size(); ++frame) {
    EXPECT_EQ(frames.interval(frame), PERIOD) << "frame " << frame;
    // The keys are read after the wait, not before it: they reach the screen in the frame's work.
    EXPECT_EQ(frames.keysToScreen()[frame], 2ms);
  }
}

TEST(FramePacerTest, NoFrameIsShownLateWhenSlowFramesComeBack) {
  // Every tenth frame takes 9 ms instead of 2: the lead learns the slow ones, not the median.
  PacedFrames frames;
  frames.run(600, [](int frame) { return frame % 10 == 0 ? 9ms : 2ms; });
  EXPECT_EQ(frames.pacer().lead(), 9ms + FramePacer::LEAD_MARGIN);
  // Frame 201 took 2 ms and began a lead before its deadline; the deadlines follow a period apart.
  const Clock::time_point deadline = frames.shown()[201] + (frames.pacer().lead() - 2ms);
  for (size_t frame = 201; frame < frames.shown().size(); ++frame) {
    EXPECT_LE(frames.shown()[frame], deadline + (frame - 201) * PERIOD) << "frame " << frame;
    EXPECT_GT(frames.interval(frame), PERIOD / 2) << "frame " << frame;
  }
}

TEST(FramePacerTest, ARareSlowFrameDoesNotMoveTheLead) {
  PacedFrames frames;
  frames.run(300, [](int frame) { return frame == 250 ? 12ms : 2ms; });
  EXPECT_EQ(frames.pacer().lead(), 2ms + FramePacer::LEAD_MARGIN);
  // It is shown late once, and the frame after it keeps to the rhythm.
  EXPECT_EQ(frames.shown()[251] - frames.shown()[249], 2 * PERIOD);
}

TEST(FramePacerTest, AfterAStallTheRhythmStartsAgainWithoutABurstOfFrames) {
  PacedFrames frames;
  frames.run(300, [](int frame) { return frame == 250 ? 100ms : 2ms; });
  // The frame after the stall is due a period after it, and begins by its lead before that.
  EXPECT_EQ(frames.interval(251), PERIOD - FramePacer::LEAD_MARGIN);
  for (size_t frame = 252; frame < frames.shown().size(); ++frame) {
    EXPECT_EQ(frames.interval(frame), PERIOD) << "frame " << frame;
  }
}

TEST(FramePacerTest, WorkLongerThanAPeriodBeginsEachFrameAsTheLastIsShown) {
  PacedFrames frames;
  frames.run(200, [](int) { return 20ms; });
  EXPECT_EQ(frames.pacer().lead(), PERIOD);
  for (size_t frame = 10; frame < frames.shown().size(); ++frame) EXPECT_EQ(frames.interval(frame), 20ms);
}

TEST(FramePacerTest, TheFirstFramesAreNeitherDoubledNorLate) {
  PacedFrames frames;
  frames.run(3, steady);
  // Nothing is learnt yet: the second frame begins half a period after the first is shown.
  EXPECT_EQ(frames.interval(1), PERIOD / 2 + 2ms);
  // The third keeps the first one's rhythm, shown by the margin before its deadline.
  EXPECT_EQ(frames.shown()[2] - frames.shown()[0], 2 * PERIOD - FramePacer::LEAD_MARGIN);
}

TEST(FramePacerTest, HiddenFramesBeginAtTheirDeadlineAndTeachNothing) {
  PacedFrames frames;
  frames.run(200, steady);
  const Clock::duration lead = frames.pacer().lead();
  frames.run(200, [](int) { return 0ms; }, false);
  EXPECT_EQ(frames.pacer().lead(), lead);
  for (size_t frame = 210; frame < frames.shown().size(); ++frame) EXPECT_EQ(frames.interval(frame), PERIOD);
}

TEST(FramePacerTest, AHonouredVsyncIsLeftToPaceAndOneIgnoredIsReplaced) {
  // The swap waits for the display: the pacer never sleeps.
  PacedFrames honoured(true);
  honoured.run(100, [](int) { return PERIOD; });
  EXPECT_EQ(honoured.sleeps(), 0);
  // A driver that accepted the swap interval but returns at once: after a round of watching, the
  // pacer keeps the period itself.
  PacedFrames ignored(true);
  ignored.run(100, steady);
  EXPECT_GT(ignored.sleeps(), 0);
  for (size_t frame = 60; frame < ignored.shown().size(); ++frame) EXPECT_EQ(ignored.interval(frame), PERIOD);
}

TEST(FramePacerTest, OffItNeverWaits) {
  PacedFrames frames;
  frames.pacer().setEnabled(false);
  frames.run(50, steady);
  EXPECT_EQ(frames.sleeps(), 0);
  EXPECT_EQ(frames.interval(49), 2ms);
}

TEST(FramePacerTest, ANewWindowLearnsItsWorkAfresh) {
  PacedFrames frames;
  frames.run(200, [](int) { return 8ms; });
  frames.pacer().reset(PERIOD, false);
  EXPECT_EQ(frames.pacer().lead(), PERIOD / 2);
  frames.run(200, steady);
  EXPECT_EQ(frames.pacer().lead(), 2ms + FramePacer::LEAD_MARGIN);
}

}  // namespace
