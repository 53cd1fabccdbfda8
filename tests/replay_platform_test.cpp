/*
 * Plays the same sequence of reads twice, first through a RecordingPlatform over a live headless
 * platform, then through a ReplayPlatform fed from the recorded bytes, and compares the answers.
 * Both wrappers need beginStep and endStep around each step, the prologue included. Further tests
 * cover reads the recording lacks, and reads made outside a step.
 */
#include "replay/replay_platform.h"

#include <string>
#include <vector>

#include "platform/keys.h"
#include "replay/recording_platform.h"
#include "support/headless_fixture.h"

namespace {

// Stands in for one logic step: reads the clock, keys and close request the way the game
// does, flushing the keys in the middle as a change of state would.
std::vector<int> readLikeAStep(Platform& platform, bool flushHalfway) {
  // The tests pick answers by position: 1 is Space before the flush, 4 is Space after it, and 6 is
  // the close request.
  std::vector<int> answers;
  answers.push_back(platform.millisecs());
  answers.push_back(platform.keyDown(Key::SPACE) ? 1 : 0);
  answers.push_back(platform.keyDown(Key::LEFT) ? 1 : 0);
  answers.push_back(platform.keyHit(Key::ESCAPE));
  if (flushHalfway) platform.flushKeys();
  answers.push_back(platform.keyDown(Key::SPACE) ? 1 : 0);
  answers.push_back(platform.millisecs());
  answers.push_back(platform.closeRequested() ? 1 : 0);
  return answers;
}

class ReplayPlatformTest : public HeadlessTest {};

TEST_F(ReplayPlatformTest, ReplayingGivesTheGameExactlyWhatItReadWhileRecording) {
  ReplayWriter writer(42);
  RecordingPlatform recorder(fPlatform, writer);
  // This first pair is the prologue, so the 60 steps that follow are counted from 0.
  recorder.beginStep();
  recorder.millisecs();
  recorder.endStep();

  std::vector<std::vector<int>> recorded;
  for (int step = 0; step < 60; ++step) {
    // The clock moves by 17 on every sixth step and stands still on the others, so the replay has
    // to handle both.
    fPlatform.advanceClock(step % 6 == 0 ? 17 : 0);
    if (step == 10) fPlatform.pressKey(Key::SPACE);
    if (step == 20) fPlatform.pressKey(Key::ESCAPE);
    if (step == 25) fPlatform.pressKey(Key::LEFT);
    if (step == 30) fPlatform.releaseKey(Key::LEFT);
    if (step == 40) fPlatform.requestClose();
    recorder.beginStep();
    // Step 20 flushes while Space has been held since step 10, so the answers before and after the
    // flush differ within one step.
    recorded.push_back(readLikeAStep(recorder, step == 20));
    recorder.endStep();
  }
  // Reads between steps (the loop's own clock polling) are not part of the game.
  recorder.millisecs();

  const std::vector<uint8_t> bytes = writer.fileBytes();
  const ReplayFile file = parseReplay(bytes.data(), bytes.size(), "test");
  EXPECT_EQ(file.seed, 42u);
  ASSERT_EQ(file.steps, 60u);

  // This platform has had no keys pressed and no clock advanced, so answers leaking through from
  // it would not match the recorded ones.
  HeadlessPlatform fresh;
  ReplayPlatform player(fresh);
  ReplayCursor cursor(file);
  std::vector<ReplayRead> reads;
  cursor.prologue(reads);
  player.beginStep(reads);
  player.millisecs();
  player.endStep();
  for (int step = 0; step < 60; ++step) {
    ASSERT_TRUE(cursor.nextStep(reads));
    player.beginStep(reads);
    // The flush has to fall on the same step as in the recording, because the replayed answers are
    // matched to the calls the step makes.
    EXPECT_EQ(readLikeAStep(player, step == 20), recorded[static_cast<size_t>(step)]) << "step " << step;
    player.endStep();
  }
  EXPECT_EQ(player.mismatches(), 0);
  EXPECT_EQ(recorded[10][1], 1) << "the recording saw the fire key";
  EXPECT_EQ(recorded[20][4], 0) << "the flush hid the held fire key";
  EXPECT_EQ(recorded[40][6], 1) << "the recording saw the close request";
}

TEST_F(ReplayPlatformTest, ReadsTheRecordingDoesNotHoldAreAnsweredSafelyAndCounted) {
  HeadlessPlatform inner;
  ReplayPlatform player(inner);
  // An empty prologue counts as step 0, the next step as 1, and the one with the missing reads as
  // 2, the number firstMismatchStep must give.
  player.beginStep({});
  player.endStep();
  player.beginStep({{ReplayRead::CLOCK, 0, 500}, {ReplayRead::KEY_DOWN, Key::SPACE, 1}});
  EXPECT_EQ(player.millisecs(), 500);
  EXPECT_TRUE(player.keyDown(Key::SPACE));
  player.endStep();
  EXPECT_EQ(player.mismatches(), 0);

  player.beginStep({{ReplayRead::KEY_HIT, Key::M, 1}});
  EXPECT_EQ(player.millisecs(), 500) << "the clock repeats its last reading";
  EXPECT_TRUE(player.keyDown(Key::SPACE)) << "a held key stays held";
  EXPECT_FALSE(player.keyDown(Key::LEFT));
  EXPECT_EQ(player.keyHit(Key::ESCAPE), 0);
  EXPECT_FALSE(player.closeRequested());
  EXPECT_EQ(player.keyDown(-3), false);
  player.endStep();
  EXPECT_EQ(player.mismatches(), 6) << "five unrecorded reads and the unread M";
  EXPECT_EQ(player.firstMismatchStep(), 2);
}

TEST_F(ReplayPlatformTest, OutsideAStepEverythingComesFromThePlatformBeneath) {
  ReplayPlatform player(fPlatform);
  fPlatform.setClock(1234);
  fPlatform.pressKey(Key::Z);
  EXPECT_EQ(player.millisecs(), 1234);
  EXPECT_TRUE(player.keyDown(Key::Z));
  // The seed has to reach the generator beneath, so a separate Random with seed 5 must draw the
  // same number.
  player.seedRandom(5);
  Random same(5);
  EXPECT_EQ(player.randInt(0, 1000), same.uniformInt(0, 1000));
  EXPECT_EQ(player.mismatches(), 0);
}

}  // namespace
