// The pause that the GL platforms share: which keys and controls pause a game and which press
// goes on with it, what leaving or hiding the window does, the sound following it, and a paused
// game recorded as if it had never been paused.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/gl/drawing_platform.h"
#include "platform/headless/headless_audio.h"
#include "platform/keys.h"
#include "replay/recorded_game.h"
#include "replay/replay_check.h"
#include "shell/fixed_step_loop.h"
#include "shell/game_mode.h"
#include "shell/game_run.h"
#include "shell/world_hash.h"

namespace {

// The shared part of the GL platforms with no window and no GL: drawing calls go nowhere, the
// machine's clock is the test's, and the test plays the backend's events.
class ScriptedDrawingPlatform : public DrawingPlatform {
 public:
  ScriptedDrawingPlatform() : DrawingPlatform(SpriteDrawing::Loading::AT_ONCE) {}

  void setWindowTitle(std::string_view /*title*/) override {}
  bool openGraphics(int /*width*/, int /*height*/, int /*depth*/, int /*hz*/) override { return true; }
  void closeGraphics() override {}
  bool graphicsModeExists(int /*width*/, int /*height*/, int /*depth*/) override { return false; }
  void present() override {}
  void showPointer(bool /*shown*/) override {}
  bool closeRequested() override { return false; }

  void press(int key) { keyEvent(key, true); }
  void release(int key) { keyEvent(key, false); }
  void tap(int key) {
    press(key);
    release(key);
  }
  // The keyboard's auto-repeat of a held key.
  void repeat(int key) { keyEvent(key, true, true); }
  using DrawingPlatform::left;
  using DrawingPlatform::pressed;
  using DrawingPlatform::setHidden;
  using DrawingPlatform::waitsForPress;

  int32_t machineClock = 1000;
  // The touch controls and a pad press the keys as the backends' do.
  ControlKeys controls{controlKeyChange()};

 protected:
  int32_t machineMillisecs() override { return machineClock; }
};

// The platform with a game that the test starts and ends at will.
class PauseTest : public ::testing::Test {
 protected:
  PauseTest() {
    fPlatform.pauseGames([this] { return fPlaying; }, [] {});
  }

  ScriptedDrawingPlatform fPlatform;
  bool fPlaying = false;
};

TEST_F(PauseTest, PauseKeysAndControlsPauseOnlyDuringAGame) {
  ControlKeys::Held pad{};
  ControlKeys::Held touch{};
  const struct {
    const char* input;
    std::function<void(bool down)> use;
    int firesOutsideAGame;
  } inputs[] = {
      {"P or the Pause key",
       [&](bool down) { down ? fPlatform.press(PauseKey::PAUSE) : fPlatform.release(PauseKey::PAUSE); }, 0},
      {"a pad's Start", [&](bool down) { fPlatform.controls.set(pad, Control::START, down); }, 1},
      {"the touch control Pause", [&](bool down) { fPlatform.controls.set(touch, Control::TOUCH_PAUSE, down); }, 0},
  };
  for (const auto& input : inputs) {
    fPlaying = false;
    input.use(true);
    input.use(false);
    EXPECT_FALSE(fPlatform.paused()) << input.input << " outside a game";
    EXPECT_EQ(fPlatform.keyHit(Key::SPACE), input.firesOutsideAGame) << input.input << " outside a game";

    fPlaying = true;
    input.use(true);
    EXPECT_TRUE(fPlatform.paused()) << input.input << " in a game";
    EXPECT_FALSE(fPlatform.keyDown(Key::SPACE)) << input.input << " does not fire";
    input.use(false);
    EXPECT_TRUE(fPlatform.paused()) << input.input << ": its release does not go on";
    input.use(true);
    input.use(false);
    EXPECT_FALSE(fPlatform.paused()) << input.input << " again goes on with the game";
    EXPECT_EQ(fPlatform.keyHit(Key::SPACE), 0) << input.input;
  }
}

TEST_F(PauseTest, APadsStartFiresOutsideAGameUntilItIsLetGo) {
  ControlKeys::Held pad{};
  fPlatform.controls.set(pad, Control::START, true);
  EXPECT_TRUE(fPlatform.keyDown(Key::SPACE)) << "Start starts a game from the title";
  EXPECT_EQ(fPlatform.keyHit(Key::SPACE), 1);
  // The game it started has begun by the time Start is let go.
  fPlaying = true;
  fPlatform.controls.set(pad, Control::START, false);
  EXPECT_FALSE(fPlatform.keyDown(Key::SPACE));
  EXPECT_FALSE(fPlatform.paused());
}

TEST_F(PauseTest, ThePressThatGoesOnNeitherFiresNorTurns) {
  fPlaying = true;
  ControlKeys::Held touch{};
  const struct {
    const char* press;
    std::function<void(bool down)> use;
    int key;
  } presses[] = {
      {"Left", [&](bool down) { down ? fPlatform.press(Key::LEFT) : fPlatform.release(Key::LEFT); }, Key::LEFT},
      {"Space", [&](bool down) { down ? fPlatform.press(Key::SPACE) : fPlatform.release(Key::SPACE); }, Key::SPACE},
      {"a touch on Fire", [&](bool down) { fPlatform.controls.set(touch, Control::TOUCH_FIRE, down); }, Key::SPACE},
      {"a key the game does not read", [&](bool down) { down ? fPlatform.press(-1) : fPlatform.release(-1); }, -1},
      {"a click", [&](bool down) { if (down) fPlatform.pressed(); }, -1},
  };
  for (const auto& press : presses) {
    fPlatform.tap(PauseKey::PAUSE);
    ASSERT_TRUE(fPlatform.waitsForPress());
    press.use(true);
    EXPECT_FALSE(fPlatform.paused()) << press.press << " goes on with the game";
    EXPECT_FALSE(fPlatform.keyDown(press.key)) << press.press << " is not held";
    EXPECT_EQ(fPlatform.keyHit(press.key), 0) << press.press << " is not pressed";
    press.use(false);
    EXPECT_FALSE(fPlatform.paused());
  }
  // The next press is the game's again.
  fPlatform.press(Key::LEFT);
  EXPECT_TRUE(fPlatform.keyDown(Key::LEFT));
  EXPECT_EQ(fPlatform.keyHit(Key::LEFT), 1);
}

TEST_F(PauseTest, KeysHeldIntoThePauseRepeatNothingAndTheirReleaseReachesTheGame) {
  fPlaying = true;
  fPlatform.press(Key::LEFT);
  fPlatform.press(PauseKey::PAUSE);
  fPlatform.repeat(PauseKey::PAUSE);
  fPlatform.repeat(Key::LEFT);
  EXPECT_TRUE(fPlatform.paused()) << "auto-repeats neither go on with the game nor pause it again";
  fPlatform.release(PauseKey::PAUSE);
  fPlatform.release(Key::LEFT);
  EXPECT_TRUE(fPlatform.paused()) << "nor do releases";
  EXPECT_FALSE(fPlatform.keyDown(Key::LEFT)) << "the game sees Left let go, and the gun will not turn on";
}

TEST_F(PauseTest, LeavingHoldsAGameAndHidingStopsEveryScreen) {
  fPlatform.left();
  EXPECT_FALSE(fPlatform.paused()) << "the title goes on without the keyboard";
  fPlatform.setHidden(true);
  EXPECT_TRUE(fPlatform.paused()) << "the title stops while hidden";
  fPlatform.setHidden(false);
  EXPECT_FALSE(fPlatform.paused()) << "and goes on when shown";

  fPlaying = true;
  fPlatform.left();
  EXPECT_TRUE(fPlatform.waitsForPress()) << "a game left waits for the player";
  fPlatform.pressed();
  EXPECT_FALSE(fPlatform.paused());

  fPlatform.setHidden(true);
  EXPECT_TRUE(fPlatform.paused());
  fPlatform.setHidden(false);
  EXPECT_TRUE(fPlatform.waitsForPress()) << "a game hidden waits for the player when shown";
  fPlatform.tap(Key::SPACE);
  EXPECT_FALSE(fPlatform.paused());
}

TEST(PauseWithoutAGameTest, AProgramThatPausesNoGameRunsOnUnseen) {
  ScriptedDrawingPlatform platform;
  platform.setHidden(true);
  platform.left();
  platform.tap(PauseKey::PAUSE);
  EXPECT_FALSE(platform.paused());
}

TEST_F(PauseTest, TheClockStandsStillWhilePausedAndTheSoundFollows) {
  std::vector<bool> heard;
  fPlatform.followPauses([&](bool paused) { heard.push_back(paused); });
  fPlaying = true;
  fPlatform.machineClock = 2000;
  fPlatform.tap(PauseKey::PAUSE);
  fPlatform.machineClock += 30000;
  fPlatform.setHidden(true);
  fPlatform.machineClock += 30000;
  EXPECT_EQ(fPlatform.millisecs(), 2000);
  fPlatform.setHidden(false);
  fPlatform.pressed();
  fPlatform.machineClock += 17;
  EXPECT_EQ(fPlatform.millisecs(), 2017);
  EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "one pause, however many reasons it had";
}

// A game recorded through the program's loop on the scripted platform, 17 ms a frame: Space
// starts it on frame 10, Left turns the gun from frame 120 to 160 and Space fires from 200 to
// 230. With `pausedAtFrame`, P pauses it before that frame, a minute passes on the machine's
// clock, and a press of Left goes on with it.
struct Recorded {
  std::vector<uint8_t> file;
  uint64_t hash = 0;
};
Recorded recordGame(int pausedAtFrame) {
  ScriptedDrawingPlatform platform;
  HeadlessAudio audio;
  RecordedGame recorded(platform, audio, 7);
  const FixedStepLoop::Game game = recorded.game();
  platform.pauseGames(&GameRun::playing, game.draw);
  FixedStepLoop loop(game);
  loop.start();
  for (int frame = 0; frame < 400; ++frame) {
    if (frame == pausedAtFrame) {
      EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
      platform.tap(PauseKey::PAUSE);
      EXPECT_TRUE(platform.paused());
      platform.machineClock += 60000;
      platform.tap(Key::LEFT);
      EXPECT_FALSE(platform.paused());
    }
    if (frame == 10) platform.press(Key::SPACE);
    if (frame == 20) platform.release(Key::SPACE);
    if (frame == 120) platform.press(Key::LEFT);
    if (frame == 160) platform.release(Key::LEFT);
    if (frame == 200) platform.press(Key::SPACE);
    if (frame == 230) platform.release(Key::SPACE);
    platform.machineClock += 17;
    loop.runFrame();
  }
  return {recorded.fileBytes(), worldHash()};
}

TEST(PausedRecordingTest, APausedGamesReplayIsTheNeverPausedOnes) {
  const Recorded never = recordGame(-1);
  for (const int pausedAt : {140, 300}) {
    const Recorded paused = recordGame(pausedAt);
    EXPECT_EQ(paused.hash, never.hash) << "paused before frame " << pausedAt;
    EXPECT_EQ(paused.file, never.file) << "paused before frame " << pausedAt;
  }
  const ReplayFile file = parseReplay(never.file.data(), never.file.size(), "never paused");
  const CheckSummary summary = checkReplay(file, 0);
  EXPECT_EQ(summary.mismatches, 0);
  EXPECT_FALSE(summary.stoppedEarly);
}

}  // namespace
