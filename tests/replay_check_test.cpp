#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/headless/headless_audio.h"
#include "replay/check_lines.h"
#include "replay/replay_check.h"
#include "replay/replayed_game.h"
#include "support/headless_recording.h"

namespace {

// Each game here runs from start-up, which gives it a fresh program's state.
class ReplayCheckTest : public ::testing::Test {
 protected:
  // A game played by a script: start, turn and fire for a while, back to the title, quit.
  static HeadlessRecording scriptedGame(uint32_t seed) {
    uint32_t step = 0;
    return recordHeadless(
        seed, 500,
        [&step](HeadlessPlatform& platform) {
          ++step;
          auto tap = [&platform](int key) {
            platform.pressKey(key);
            platform.releaseKey(key);
          };
          if (step == 100) platform.pressKey(Key::SPACE);
          if (step == 101) platform.releaseKey(Key::SPACE);
          // Turning and firing only during the game: a fire key on the title screen starts one.
          if (step < 2900 && step % 400 == 150) platform.pressKey(step % 800 == 150 ? Key::LEFT : Key::RIGHT);
          if (step % 400 == 350) {
            platform.releaseKey(Key::LEFT);
            platform.releaseKey(Key::RIGHT);
          }
          if (step < 2900 && step % 400 == 360) platform.pressKey(Key::Z);
          if (step % 400 == 380) platform.releaseKey(Key::Z);
          if (step == 2600) tap(Key::M);
          if (step == 3000) tap(Key::ESCAPE);
          if (step == 3200) tap(Key::ESCAPE);
        },
        [](uint32_t steps) { return steps >= 5000 ? 1 : 0; });
  }

  static ReplayFile parse(const HeadlessRecording& recording) {
    return parseReplay(recording.file.data(), recording.file.size(), "recorded");
  }
};

TEST_F(ReplayCheckTest, ARecordedGamePlaysBackToTheSameHashesAtEveryCheckpoint) {
  const HeadlessRecording recording = scriptedGame(11);
  ASSERT_EQ(recording.verdict, 0) << "the game quit from the title by itself";
  const ReplayFile file = parse(recording);
  EXPECT_EQ(file.steps, 3200u);

  const CheckSummary summary = checkReplay(file, 500);
  EXPECT_EQ(summary.lines, recording.lines);
  EXPECT_EQ(summary.stepsPlayed, 3200u);
  EXPECT_FALSE(summary.stoppedEarly);
  EXPECT_EQ(summary.mismatches, 0);
  EXPECT_NE(recording.lines.find("step 3000 hash"), std::string::npos);
}

// As a viewer plays it: a few steps, then a frame, at whatever pace the caller likes.
CheckSummary replayInFrames(const ReplayFile& file, uint32_t every, int stepsPerFrame) {
  HeadlessPlatform platform;
  HeadlessAudio audio;
  ReplayedGame replayed(platform, audio, file, every);
  const FixedStepLoop::Game game = replayed.game();
  game.init();
  for (bool running = true; running;) {
    for (int step = 0; step < stepsPerFrame && running; ++step) running = game.update() != 0;
    game.draw();
    platform.present();
    platform.clearDraws();
    audio.clearCalls();
  }
  return replayed.summary();
}

TEST_F(ReplayCheckTest, AReplayedGameSteppedByItsCallerChecksAsTheCheckerDoesAndSaysWhereAnotherGameParts) {
  const HeadlessRecording recording = scriptedGame(11);
  ReplayFile file = parse(recording);
  for (const int stepsPerFrame : {1, 8}) {
    const CheckSummary summary = replayInFrames(file, 500, stepsPerFrame);
    EXPECT_EQ(summary.lines, recording.lines) << stepsPerFrame << " steps a frame";
    EXPECT_EQ(summary.mismatches, 0);
  }

  // The recording's end ends the game, wherever the game itself would have gone on.
  file.steps = 1000;
  const CheckSummary cut = replayInFrames(file, 500, 4);
  EXPECT_EQ(cut.stepsPlayed, 1000u);
  EXPECT_FALSE(cut.stoppedEarly);
  EXPECT_EQ(firstDifference(recording.lines, cut.lines).rfind("at step 1000 (agreed up to step 1000)", 0), 0u)
      << firstDifference(recording.lines, cut.lines);

  // Another seed plays another game with the same keys and clock.
  file.steps = 3200;
  file.seed = 12;
  const std::string parted = firstDifference(recording.lines, replayInFrames(file, 500, 4).lines);
  EXPECT_EQ(parted.rfind("at step ", 0), 0u) << parted;
}

}  // namespace
