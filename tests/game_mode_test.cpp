/*
 * Drives the game's state machine, TGameMode, step by step on a simulated platform whose keys,
 * clock and random draws the tests set by hand. A test enters a state through a key press or
 * switchToState, advances with step or run, then reads TGameMode's static members, the entity
 * list, the platform or the audio record. Those statics outlive a loop pass, so tests that loop
 * over cases restore the state they start from. A step takes 3 ms of clock time, which turns wave
 * lengths in seconds into step numbers.
 */
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "aircraft/bomb.h"
#include "aircraft/heli.h"
#include "aircraft/jet.h"
#include "entities/player.h"
#include "ground/jumper.h"
#include "platform/keys.h"
#include "shell/game_mode.h"
#include "sound/sound_player.h"
#include "support/game_fixture.h"

namespace {

// Adds a start from the title screen, a step that spares the gun, and a detector for aircraft that
// have just entered.
class GameModeTest : public GameTest {
 protected:
  // Needs the title screen as the current state. Space is let go after one step, so the gun does
  // not go on firing. A failed ASSERT here ends only this helper; the calling test carries on.
  void startGame() {
    fPlatform.pressKey(Key::SPACE);
    run(1);
    fPlatform.releaseKey(Key::SPACE);
    ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  }

  // A step after which nothing can reach the gun: paratroopers and bombs are taken away.
  void safeStep() {
    // The step runs first, so a helicopter still enters with its paratrooper; what could harm the
    // gun is switched off only afterwards, before the next step.
    step();
    TEntity::forEach<TJumper>([](TJumper& jumper) { jumper.fActive = 0; });
    TEntity::forEach<TBomb>([](TBomb& bomb) { bomb.fActive = 0; });
  }

  // Aircraft of class T created in the last step: they still stand where they entered.
  template <class T>
  static int newAircraft() {
    // Call this after each single step: an aircraft that has moved no longer matches, so a skipped
    // step loses it. The float comparison can be exact because both entry positions are whole
    // numbers.
    int count = 0;
    TEntity::forEach<T>([&](T& aircraft) {
      if (aircraft.fX == -68.0f || aircraft.fX == 800.0f) ++count;
    });
    return count;
  }
};

// The range shrinks by about 3% of its wave 1 size per wave for helicopters and 5% for jets. Wave
// 2 gives 223 from 230 * 0.97 = 223.1, and 664 where exact arithmetic on 700 * 0.95 gives 665, so
// fractions are cut off. Helicopters reach their floor at wave 11 and jets at wave 13; wave 40
// shows both holding.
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
    // The previous pass ended inside a game, so each key starts again from the title. It goes down
    // only after the switch, because a key held across one reads as up.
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
  EXPECT_EQ(step(), 1) << "the fire key is tested first, so the program goes on";
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  // Holding this shared pointer keeps the first gun in memory, so a gun made by a second game
  // could not get the same address and pass the comparison below.
  const std::shared_ptr<TPlayer> gun = TGameMode::player;
  // With Z let go, an Escape press that outlived the switch would abandon the game at once.
  fPlatform.releaseKey(Key::Z);
  run(5);
  EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION) << "the switch dropped the Escape press";
  EXPECT_EQ(TGameMode::player, gun) << "still the game that started";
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
    // A step without a request returns 1 in this state, which ties the 0 that follows to the close
    // request.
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
  // 700 steps outlast the 600 in which game over ignores keys, so the pause cannot be what keeps
  // Space from working.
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
  // One step has already gone by with the Escape, so 599 more complete the 600. Y went down after
  // the switch and stays down, so it counts as soon as the pause is over, with no second press.
  EXPECT_EQ(runUntil([] { return TGameMode::gameState == TGameMode::STATE_TITLE; }, 1000), 599);
  // The early Escape was consumed; it does not end the program on the title screen.
  fPlatform.releaseKey(Key::Y);
  EXPECT_EQ(run(10), 10);

  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  // With no key down the screen stays after the pause runs out; Escape then leads to the title
  // instead of ending the program.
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
  // A game left by Escape does not count towards the best score: 90 does not replace 40 although
  // it is higher.
  EXPECT_EQ(TScore::getHiScore(), 40);
  EXPECT_EQ(TScore::getScore(), 90) << "the title shows the abandoned game's score";
  EXPECT_EQ(TGameMode::wave, 1);
}

TEST_F(GameModeTest, ASecondGameStartsCleanOfWhatEndedTheFirst) {
  struct Case {
    const char* cause;
    std::function<void()> leave;
  };
  // The causes are static values of TJumper, not entities, so emptying the entity list does not
  // undo them; starting a game has to. Each lambda sets its cause directly instead of playing
  // until it happens.
  const Case cases[] = {
      {"a paratrooper on the base", [] { TJumper::setJumperLandedOnBase(1); }},
      {"a complete pyramid on the left", [] { TJumper::pyramidSize = {4, 0}; }},
      {"a complete pyramid on the right", [] { TJumper::pyramidSize = {0, 4}; }},
  };
  for (const Case& c : cases) {
    // The first game is lost to it: the gun explodes and the game-over screen comes.
    startGame();
    c.leave();
    safeStep();
    ASSERT_EQ(TGameMode::player->fState, TPlayer::STATE_EXPLODING) << c.cause;
    ASSERT_GT(runUntil([] { return TGameMode::gameState == TGameMode::STATE_GAME_OVER; }, 1000), 0) << c.cause;
    run(TGameMode::GAME_OVER_PAUSE);
    tap(Key::ESCAPE);
    run(1);
    ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE) << c.cause;

    // The next game's gun plays on: nothing of the first game's ending reaches it.
    startGame();
    // A cause that was still set would blow up the gun on the first of these steps, just as one
    // step was enough in the first game.
    for (int i = 0; i < 10; ++i) safeStep();
    EXPECT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION) << c.cause;
    EXPECT_EQ(TGameMode::player->fState, TPlayer::STATE_PLAYING) << c.cause;
    TGameMode::switchToState(TGameMode::STATE_TITLE);
  }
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
  // Back to the window first; otherwise the next toggle would close the full screen instead of
  // trying to open one with no mode on offer.
  TGameMode::toggleFullScreen();

  fPlatform.setFullScreenDepths({});
  TGameMode::toggleFullScreen();
  EXPECT_EQ(TGameMode::fullScreen, 0);
  EXPECT_EQ(fPlatform.openDepth(), 0);
}

TEST_F(GameModeTest, WavesAre45SecondsOfHelicoptersThen20OfJetsWithTheirFirstPauses) {
  startGame();
  const int32_t start = fPlatform.millisecs();
  std::vector<int> heliSteps;
  std::vector<int> jetSteps;
  int partTwoStep = 0;
  int waveTwoStep = 0;
  // At 3 ms a step, part one takes 45000 / 3 = 15000 steps. 20000 / 3 is not whole: 6666 steps
  // reach only 19998 ms, so part two needs 6667 and wave 2 begins at step 21667. The limit of
  // 30000 stops the loop if it never does.
  for (int i = 1; waveTwoStep == 0 && i <= 30000; ++i) {
    safeStep();
    if (newAircraft<THeli>() == 1) heliSteps.push_back(i);
    if (newAircraft<TJet>() == 1) jetSteps.push_back(i);
    if (partTwoStep == 0 && TGameMode::wavePart == 2) {
      partTwoStep = i;
      EXPECT_EQ(TGameMode::aircraftCountdown, TGameMode::FIRST_JET_PAUSE);
      // The jet part is timed from this step's clock reading.
      EXPECT_EQ(TGameMode::wavePartEndTime, start + 45000 + 20000);
    }
    if (TGameMode::wave == 2) waveTwoStep = i;
  }
  // Part one ends on the first step whose clock reading is 45 s after the start, part two 20 s later.
  EXPECT_EQ(partTwoStep, 45000 / 3);
  EXPECT_EQ(waveTwoStep, partTwoStep + 20000 / 3 + 1);
  EXPECT_EQ(TGameMode::aircraftCountdown, TGameMode::FIRST_HELI_PAUSE);

  // Two entries make front and back valid and give at least one gap to check. The loop stopped as
  // wave 2 began, so these are wave 1 gaps and the unshrunk limits apply.
  ASSERT_GE(heliSteps.size(), 2u);
  EXPECT_EQ(heliSteps.front(), TGameMode::FIRST_HELI_PAUSE);
  for (size_t i = 1; i < heliSteps.size(); ++i) {
    EXPECT_GE(heliSteps[i] - heliSteps[i - 1], TGameMode::HELI_MIN_PAUSE);
    EXPECT_LE(heliSteps[i] - heliSteps[i - 1], TGameMode::HELI_MAX_PAUSE);
  }
  EXPECT_LT(heliSteps.back(), partTwoStep) << "no helicopter comes in the jet part";
  ASSERT_GE(jetSteps.size(), 2u);
  EXPECT_EQ(jetSteps.front(), partTwoStep + TGameMode::FIRST_JET_PAUSE);
  for (size_t i = 1; i < jetSteps.size(); ++i) {
    EXPECT_GE(jetSteps[i] - jetSteps[i - 1], TGameMode::JET_MIN_PAUSE);
    EXPECT_LE(jetSteps[i] - jetSteps[i - 1], TGameMode::JET_MAX_PAUSE);
  }
}

TEST_F(GameModeTest, EachHelicopterEntersAtAnEdgeWithItsParatrooperAndEachJetAlone) {
  startGame();
  struct Case {
    int side;
    int y;
    float x;
    int dir;
  };
  // Aircraft enter just out of sight: -68 is minus the width of a sprite and 800 is the width of
  // the screen. The two scripted draws give the side and then the height, so side 0 flies right
  // from -68 and side 1 flies left from 800.
  for (const Case& c : {Case{0, 4, -68.0f, 1}, Case{1, 100, 800.0f, -1}}) {
    TEntity::removeAll();
    fPlatform.scriptInts({c.side, c.y});
    TGameMode::addHeli();
    ASSERT_EQ(TEntity::list().size(), 2u);
    const THeli* heli = TEntity::as<THeli>(TEntity::list()[0].get());
    const TJumper* jumper = TEntity::as<TJumper>(TEntity::list()[1].get());
    ASSERT_NE(heli, nullptr);
    ASSERT_NE(jumper, nullptr);
    EXPECT_EQ(heli->fX, c.x);
    EXPECT_EQ(heli->fY, static_cast<float>(c.y));
    EXPECT_EQ(heli->fDir, c.dir);
    EXPECT_EQ(jumper->fHeli.get(), heli);

    TEntity::removeAll();
    fPlatform.scriptInts({c.side, c.y + 46});
    TGameMode::addJet();
    ASSERT_EQ(TEntity::list().size(), 1u);
    const TJet* jet = TEntity::as<TJet>(TEntity::list()[0].get());
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->fX, c.x);
    EXPECT_EQ(jet->fY, static_cast<float>(c.y + 46));
    EXPECT_EQ(jet->fDir, c.dir);
  }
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
  // Set before the game starts, because the end time is worked out then: 45 s added to a clock 30
  // s short of INT32_MAX wraps to about INT32_MIN + 15000. A plain test for now >= end would see
  // the part as over on its first step.
  fPlatform.setClock(INT32_MAX - 30000);
  startGame();
  EXPECT_LT(TGameMode::wavePartEndTime, 0) << "the end time wrapped";
  int partTwoStep = 0;
  int waveTwoStep = 0;
  for (int i = 1; waveTwoStep == 0 && i <= 30000; ++i) {
    safeStep();
    if (partTwoStep == 0 && TGameMode::wavePart == 2) partTwoStep = i;
    if (TGameMode::wave == 2) waveTwoStep = i;
  }
  EXPECT_EQ(partTwoStep, 45000 / 3) << "a wrapped end time is neither reached early nor missed";
  EXPECT_EQ(waveTwoStep, partTwoStep + 20000 / 3 + 1);
}

// The music channel's requests, as (track, volume) pairs, since the last clear of the audio record.
std::vector<std::pair<int, float>> musicRequests(const HeadlessAudio& audio) {
  std::vector<std::pair<int, float>> requests;
  // A volume request with no cue before it in the record is put down to the track cued already, as
  // when the title only turns the music up. A cue alone adds no pair.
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
    // The next step moves the clock on by 3 ms and so reads exactly the end time. Two jumps make a
    // wave, and a change is booked under the wave reached after the step, which puts the switch on
    // entering wave 5 at index 5.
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
  // Three states mean three toggles, 0 to 1 to 0 to 1, and ten more steps show that the last press
  // is not applied again.
  run(10);
  EXPECT_EQ(TSoundPlayer::musicOff, 1) << "a press toggles once";
}

}  // namespace
