#include <gtest/gtest.h>

#include <vector>

#include "entities/entity.h"
#include "platform/headless/headless_audio.h"
#include "shell/fixed_step_loop.h"
#include "shell/game_mode.h"
#include "shell/game_run.h"
#include "support/guarded_clock_platform.h"

namespace {

// The platform as the program's start-up meets it: each font takes a while to load, a frame's
// presentation lasts 17 ms, and the window is closed after the first frame. It counts the steps of
// each frame by the close request, which every step reads once.
class StartUpPlatform : public GuardedClockPlatform {
 public:
  explicit StartUpPlatform(int32_t fontLoadMs) : fFontLoadMs(fontLoadMs) {}

  Font loadFont(const std::string& path, int pixelSize) override {
    advanceClock(fFontLoadMs);
    return GuardedClockPlatform::loadFont(path, pixelSize);
  }
  bool closeRequested() override {
    ++fStepsThisFrame;
    return presentedFrames() > 0;
  }
  void present() override {
    GuardedClockPlatform::present();
    fStepsPerFrame.push_back(fStepsThisFrame);
    fStepsThisFrame = 0;
    advanceClock(17);
  }

  std::vector<int> fStepsPerFrame;

 private:
  int32_t fFontLoadMs;
  int fStepsThisFrame = 0;
};

TEST(StartUpTest, TheFirstFrameCountsTheTimeInitSpendsLoadingAndAfterMoreThan60MsRunsOneStep) {
  struct Case {
    int32_t fontLoadMs;  // init loads three fonts
    int firstFrameSteps;
  };
  const Case cases[] = {{1, 1}, {10, 10}, {20, 20}, {21, 1}, {200, 1}};
  for (const Case& c : cases) {
    StartUpPlatform platform(c.fontLoadMs);
    HeadlessAudio audio;
    platform.setClock(3000);

    {
      GameRun run(platform, audio);
      FixedStepLoop(run.game(1)).run();
    }
    // The second frame's first step finds the window closed and ends the program.
    ASSERT_EQ(platform.fStepsPerFrame.size(), 2u) << c.fontLoadMs;
    EXPECT_EQ(platform.fStepsPerFrame[0], c.firstFrameSteps) << "fonts of " << c.fontLoadMs << " ms";
    EXPECT_EQ(platform.fStepsPerFrame[1], 1);
    EXPECT_EQ(platform.windowTitle(), "Quorvel");
    EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE);
  }
}

}  // namespace
