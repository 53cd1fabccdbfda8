#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ground/jumper.h"
#include "platform/keys.h"
#include "shell/game_mode.h"
#include "sound/sound_player.h"
#include "support/headless_game.h"

namespace {

using TSP = TSoundPlayer;

// The audio calls recorded so far, one line each, so that two games' records compare.
std::vector<std::string> audioCalls(const HeadlessAudio& audio) {
  std::vector<std::string> lines;
  for (const AudioCall& call : audio.calls()) {
    const std::string on = " on channel " + std::to_string(call.channel.id);
    if (call.kind == AudioCall::CUE) lines.push_back("cue " + audio.soundPath(call.sound) + on);
    if (call.kind == AudioCall::VOLUME) lines.push_back("volume " + std::to_string(call.volume) + on);
    if (call.kind == AudioCall::PAUSE) lines.push_back(std::string(call.paused ? "pause" : "go on") + on);
  }
  return lines;
}

// How far the music channel gets into its track over the next tenth of a second of the mix.
size_t musicFramesPlayed(HeadlessGame& game) {
  const size_t before = game.fAudio.mixer().position(TSP::musicChannel.id);
  game.fAudio.render(4410);
  return game.fAudio.mixer().position(TSP::musicChannel.id) - before;
}

void startGame(HeadlessGame& game) {
  game.fPlatform.pressKey(Key::SPACE);
  game.run(1);
  game.fPlatform.releaseKey(Key::SPACE);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
}

// The page plays one game after another in one program, each on a platform, audio and GameRun of
// its own, with nothing but the game's own fresh start between them: however the first game
// ended, the second one's title sounds as the first one's did.
TEST(FreshGameTest, TheSecondGameOfAProgramCuesAndPlaysTheTitleMusicAsTheFirstDid) {
  struct Case {
    const char* ending;
    std::function<void(HeadlessGame&)> end;  // plays the game until update answers 0
  };
  const Case cases[] = {
      {"lost, then Escape past the game-over screen and on the title",
       [](HeadlessGame& game) {
         startGame(game);
         TJumper::setJumperLandedOnBase(1);
         ASSERT_GT(game.runUntil([] { return TGameMode::gameState == TGameMode::STATE_GAME_OVER; }, 1000), 0);
         game.run(TGameMode::GAME_OVER_PAUSE);
         game.tap(Key::ESCAPE);
         game.run(1);
         ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE);
         game.tap(Key::ESCAPE);
         EXPECT_EQ(game.step(), 0);
       }},
      {"the window closed in the middle of a game",
       [](HeadlessGame& game) {
         startGame(game);
         game.run(100);
         game.fPlatform.requestClose();
         EXPECT_EQ(game.step(), 0);
       }},
      {"music switched off on the title, then Escape",
       [](HeadlessGame& game) {
         game.tap(Key::M);
         game.run(1);
         ASSERT_EQ(TSP::musicOff, 1);
         game.tap(Key::ESCAPE);
         EXPECT_EQ(game.step(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    std::vector<std::string> firstTitle;
    {
      HeadlessGame first;
      firstTitle = audioCalls(first.fAudio);
      ASSERT_EQ(firstTitle, (std::vector<std::string>{"cue music/drink.it.ogg on channel 10",
                                                      "volume 0.800000 on channel 10", "go on on channel 10"}));
      ASSERT_EQ(musicFramesPlayed(first), 4410u);
      c.end(first);
    }

    HeadlessGame second;
    EXPECT_EQ(audioCalls(second.fAudio), firstTitle);
    EXPECT_EQ(musicFramesPlayed(second), 4410u) << "the title's music plays";
    EXPECT_EQ(TSP::currentMusic, TSP::MUSIC_SPACE_DRINK);
    EXPECT_EQ(TSP::musicOff, 0);
  }
}

}  // namespace
