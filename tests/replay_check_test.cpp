#include <gtest/gtest.h>

#include "platform/keys.h"
#include "replay/replay_game.h"
#include "shell/game_mode.h"
#include "support/sound_player_support.h"

namespace {

// Each game here runs from start-up, so put back what a fresh program starts with.
class ReplayCheckTest : public ::testing::Test {
 protected:
  ReplayCheckTest() { freshProgram(); }
  ~ReplayCheckTest() override { freshProgram(); }
  static void freshProgram() {
    resetSoundPlayer();
    TGameMode::wave = 0;
    TGameMode::fullScreen = 0;
  }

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
  freshProgram();

  const CheckSummary summary = checkReplay(file, 500);
  EXPECT_EQ(summary.lines, recording.lines);
  EXPECT_EQ(summary.stepsPlayed, 3200u);
  EXPECT_FALSE(summary.stoppedEarly);
  EXPECT_EQ(summary.mismatches, 0);
  EXPECT_NE(recording.lines.find("step 3000 hash"), std::string::npos);
}

}  // namespace
