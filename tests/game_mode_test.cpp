#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "shell/game_mode.h"
#include "sound/sound_player.h"
#include "support/game_fixture.h"

namespace {

class GameModeTest : public GameTest {
 protected:
  void startGame() {
    fPlatform.pressKey(Key::SPACE);
    run(1);
    fPlatform.releaseKey(Key::SPACE);
    ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  }
};

TEST_F(GameModeTest, PausesBetweenAircraftShrinkPerWaveToTheirFloors) {
  struct Case {
    int wave;
    int heliLow, heliHigh, jetLow, jetHigh;
  };
  const Case cases[] = {
      {1, 230, 720, 700, 1500}, {2, 223, 698, 664, 1424}, {5, 202, 633, 560, 1200},
      {10, 167, 525, 385, 825}, {11, 160, 503, 350, 750}, {12, 160, 503, 314, 674},
      {13, 160, 503, 280, 600}, {40, 160, 503, 280, 600},
  };
  for (const Case& c : cases) {
    TGameMode::wave = c.wave;
    // Scripted draws at both ends of each range.
    fPlatform.scriptInts({TGameMode::HELI_MIN_PAUSE, TGameMode::HELI_MAX_PAUSE, TGameMode::JET_MIN_PAUSE,
                          TGameMode::JET_MAX_PAUSE});
    EXPECT_EQ(TGameMode::getNextHeliTime(), c.heliLow) << "wave " << c.wave;
    EXPECT_EQ(TGameMode::getNextHeliTime(), c.heliHigh) << "wave " << c.wave;
    EXPECT_EQ(TGameMode::getNextJetTime(), c.jetLow) << "wave " << c.wave;
    EXPECT_EQ(TGameMode::getNextJetTime(), c.jetHigh) << "wave " << c.wave;
  }
}

TEST_F(GameModeTest, PausesDrawFromTheirWholeRange) {
  TGameMode::wave = 1;
  int lowest = INT_MAX;
  int highest = INT_MIN;
  for (int i = 0; i < 4000; ++i) {
    const int pause = TGameMode::getNextHeliTime();
    lowest = std::min(lowest, pause);
    highest = std::max(highest, pause);
  }
  EXPECT_EQ(lowest, 230);
  EXPECT_EQ(highest, 720);
}

TEST_F(GameModeTest, AFireKeyHeldOnTheTitleStartsWaveOne) {
  for (const int key : {Key::SPACE, Key::Z, Key::Y, Key::UP}) {
    TGameMode::switchToState(TGameMode::STATE_TITLE);
    run(3);
    fPlatform.pressKey(key);
    run(1);
    EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION) << key;
    EXPECT_EQ(TGameMode::wave, 1);
    EXPECT_EQ(TGameMode::wavePart, 1);
    EXPECT_EQ(TGameMode::aircraftCountdown, TGameMode::FIRST_HELI_PAUSE);
    fPlatform.releaseKey(key);
  }
}

TEST_F(GameModeTest, EscapeAndFireTogetherOnTheTitleStartAGame) {
  fPlatform.pressKey(Key::ESCAPE);
  fPlatform.pressKey(Key::Z);
  EXPECT_EQ(run(1), 1);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  EXPECT_EQ(run(5), 5) << "the switch dropped the Escape press";
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
}

TEST_F(GameModeTest, EscapeOnTheTitleStopsTheProgramAndShowsThePointer) {
  fPlatform.showPointer(false);
  tap(Key::ESCAPE);
  EXPECT_EQ(step(), 0);
  EXPECT_TRUE(fPlatform.pointerShown());
}

TEST_F(GameModeTest, TheWindowsCloseRequestStopsTheProgramInEveryState) {
  for (const int state : {TGameMode::STATE_TITLE, TGameMode::STATE_ACTION, TGameMode::STATE_GAME_OVER}) {
    TGameMode::switchToState(state);
    fPlatform.showPointer(false);
    EXPECT_EQ(step(), 1);
    fPlatform.requestClose();
    EXPECT_EQ(step(), 0) << state;
    EXPECT_TRUE(fPlatform.pointerShown());
    EXPECT_EQ(step(), 1) << "the test cleared the request";
  }
}

TEST_F(GameModeTest, AKeyHeldAcrossAStateChangeReadsUpUntilPressedAgain) {
  fPlatform.pressKey(Key::SPACE);
  run(1);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  // Still holding Space through the game's end and the title screen starts nothing.
  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  run(700);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_GAME_OVER);
  fPlatform.pressKey(Key::SPACE, true);
  run(1);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_GAME_OVER) << "auto-repeat is no new press";
  fPlatform.releaseKey(Key::SPACE);
  fPlatform.pressKey(Key::SPACE);
  run(1);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE);
  run(100);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE) << "leaving game over does not start a game";
}

TEST_F(GameModeTest, GameOverIgnoresKeysForItsFirst600StepsAndEatsEscape) {
  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  tap(Key::ESCAPE);
  run(1);
  fPlatform.pressKey(Key::Y);
  EXPECT_EQ(runUntil([] { return TGameMode::gameState == TGameMode::STATE_TITLE; }, 1000), 599);
  // The early Escape was consumed; it does not end the program on the title screen.
  fPlatform.releaseKey(Key::Y);
  EXPECT_EQ(run(10), 10);

  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  run(600);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_GAME_OVER);
  tap(Key::ESCAPE);
  run(1);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE);
}

TEST_F(GameModeTest, EscapeInAGameReturnsToTheTitleAndKeepsTheBestScore) {
  TScore::setScore(40);
  TScore::updateHiScore();
  startGame();
  EXPECT_EQ(TScore::getScore(), 0);
  TScore::setScore(90);
  run(30);
  tap(Key::ESCAPE);
  EXPECT_EQ(step(), 1);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE);
  EXPECT_EQ(TScore::getHiScore(), 40);
  EXPECT_EQ(TScore::getScore(), 90) << "the title shows the abandoned game's score";
  EXPECT_EQ(TGameMode::wave, 1);
}

TEST_F(GameModeTest, GameOverSettlesTheBestScoreOnlyUpward) {
  TScore::setScore(25);
  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  EXPECT_EQ(TScore::getHiScore(), 25);
  TScore::setScore(10);
  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  EXPECT_EQ(TScore::getHiScore(), 25);
  EXPECT_EQ(TGameMode::gameOverCountdown, 600);
}

TEST_F(GameModeTest, FTogglesFullScreenOnlyOnTheTitle) {
  tap(Key::F);
  run(1);
  EXPECT_EQ(TGameMode::fullScreen, 1);
  EXPECT_EQ(fPlatform.openDepth(), 32);
  tap(Key::F);
  run(1);
  EXPECT_EQ(TGameMode::fullScreen, 0);
  EXPECT_EQ(fPlatform.openDepth(), 0);

  startGame();
  tap(Key::F);
  run(5);
  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  tap(Key::F);
  run(5);
  TGameMode::switchToState(TGameMode::STATE_TITLE);
  run(5);
  EXPECT_EQ(TGameMode::fullScreen, 0) << "F in a game or on game over does nothing, then or later";
  EXPECT_EQ(fPlatform.openDepth(), 0);
}

TEST_F(GameModeTest, FullScreenTakesTheDeepestModeOfferedOrStaysInTheWindow) {
  fPlatform.setFullScreenDepths({16, 24});
  TGameMode::toggleFullScreen();
  EXPECT_EQ(fPlatform.openDepth(), 24);
  TGameMode::toggleFullScreen();

  fPlatform.setFullScreenDepths({});
  TGameMode::toggleFullScreen();
  EXPECT_EQ(TGameMode::fullScreen, 0);
  EXPECT_EQ(fPlatform.openDepth(), 0);
}

TEST_F(GameModeTest, WavesAre45SecondsOfHelicoptersThen20OfJets) {
  startGame();
  const int32_t start = fPlatform.millisecs();
  // Part one ends on the first step whose clock reading reaches 45 s after the start.
  const int partOne = runUntil([] { return TGameMode::wavePart == 2; }, 20000);
  EXPECT_EQ(partOne, 45000 / 3);
  EXPECT_EQ(TGameMode::aircraftCountdown, TGameMode::FIRST_JET_PAUSE);
  EXPECT_EQ(TGameMode::wavePartEndTime, start + 45000 + 20000);
  const int partTwo = runUntil([] { return TGameMode::wavePart == 1; }, 20000);
  EXPECT_EQ(partTwo, 20000 / 3 + 1);
  EXPECT_EQ(TGameMode::wave, 2);
  EXPECT_EQ(TGameMode::aircraftCountdown, TGameMode::FIRST_HELI_PAUSE);
}

TEST_F(GameModeTest, ANewPartIsTimedFromTheStepThatNoticedTheEnd) {
  startGame();
  // A stalled clock: the step that notices the end is 5 s late, and the jet part counts from there.
  fPlatform.advanceClock(50000);
  run(1);
  EXPECT_EQ(TGameMode::wavePart, 2);
  EXPECT_EQ(TGameMode::wavePartEndTime, fPlatform.millisecs() + 20000);
}

TEST_F(GameModeTest, TheWaveClockSurvivesTheMillisecondClockWrapping) {
  fPlatform.setClock(INT32_MAX - 30000);
  startGame();
  EXPECT_LT(TGameMode::wavePartEndTime, 0) << "the end time wrapped";
  run(1000);
  EXPECT_EQ(TGameMode::wavePart, 1) << "a wrapped end time is not already reached";
  EXPECT_EQ(runUntil([] { return TGameMode::wavePart == 2; }, 20000), 45000 / 3 - 1000);
  EXPECT_EQ(runUntil([] { return TGameMode::wave == 2; }, 20000), 20000 / 3 + 1);
}

// The music channel's requests, as (track, volume) pairs, since the last clear of the audio record.
std::vector<std::pair<int, float>> musicRequests(const HeadlessAudio& audio) {
  std::vector<std::pair<int, float>> requests;
  int track = TSoundPlayer::cuedMusic;
  for (const AudioCall& call : audio.calls()) {
    if (call.channel != TSoundPlayer::musicChannel) continue;
    if (call.kind == AudioCall::CUE) {
      track = call.sound == TSoundPlayer::musicTracks[0] ? 0 : 1;
    } else if (call.kind == AudioCall::VOLUME) {
      requests.emplace_back(track, call.volume);
    }
  }
  return requests;
}

TEST_F(GameModeTest, MusicFollowsTheTitleTheGameAndTheFifthWave) {
  using TSP = TSoundPlayer;
  EXPECT_EQ(TSP::currentMusic, TSP::MUSIC_SPACE_DRINK);
  EXPECT_EQ(TSP::currentMusicVolume, TSP::MUSIC_VOLUME_HIGH);
  startGame();
  EXPECT_EQ(TSP::currentMusic, TSP::MUSIC_TECHNO_SCIENCE);
  EXPECT_EQ(TSP::currentMusicVolume, TSP::MUSIC_VOLUME_LOW);

  // Each wave part ends on the first step that sees its end time; jump the clock there.
  fAudio.clearCalls();
  std::vector<int> musicChangesPerWave(9, 0);
  while (TGameMode::wave < 8) {
    const size_t before = musicRequests(fAudio).size();
    fPlatform.setClock(TGameMode::wavePartEndTime - 3);
    run(1);
    musicChangesPerWave[static_cast<size_t>(TGameMode::wave)] += static_cast<int>(musicRequests(fAudio).size() - before);
  }
  EXPECT_EQ(musicChangesPerWave, (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(musicRequests(fAudio), (std::vector<std::pair<int, float>>{{TSP::MUSIC_SPACE_DRINK, TSP::MUSIC_VOLUME_LOW}}));
  EXPECT_EQ(TSP::currentMusic, TSP::MUSIC_SPACE_DRINK);

  // Game over leaves the music as it is; the title turns it up again without restarting it.
  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  EXPECT_EQ(musicRequests(fAudio).size(), 1u);
  fAudio.clearCalls();
  TGameMode::switchToState(TGameMode::STATE_TITLE);
  EXPECT_EQ(musicRequests(fAudio), (std::vector<std::pair<int, float>>{{TSP::MUSIC_SPACE_DRINK, TSP::MUSIC_VOLUME_HIGH}}));
  for (const AudioCall& call : fAudio.calls()) EXPECT_NE(call.kind, AudioCall::CUE) << "the track goes on";
}

TEST_F(GameModeTest, MTogglesTheMusicInEveryState) {
  for (const int state : {TGameMode::STATE_TITLE, TGameMode::STATE_ACTION, TGameMode::STATE_GAME_OVER}) {
    TGameMode::switchToState(state);
    const int before = TSoundPlayer::musicOff;
    tap(Key::M);
    run(1);
    EXPECT_NE(TSoundPlayer::musicOff, before) << state;
  }
  run(10);
  EXPECT_EQ(TSoundPlayer::musicOff, 1) << "a press toggles once";
}

}  // namespace
