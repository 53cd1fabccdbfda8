/*
 * Runs the game on the headless platform, draws a frame and checks the recorded drawing calls by
 * their order, place, font and colour. The tests go from the title through a game to the game-over
 * screen, by key presses or by switching the state directly. Because the calls come back in
 * drawing order, the sky is found at the front of the list and the status line by counting from
 * its end. The last test checks that drawing leaves the game itself unchanged.
 */
#include <string>
#include <vector>

#include "aircraft/heli.h"
#include "entities/bullet.h"
#include "entities/particle.h"
#include "entities/score.h"
#include "ground/dog.h"
#include "ground/jumper.h"
#include "platform/keys.h"
#include "shell/game_mode.h"
#include "shell/world_hash.h"
#include "support/game_fixture.h"

namespace {

class ScreensTest : public GameTest {
 protected:
  // Draws one frame and returns its drawing calls.
  std::vector<DrawCall> frame() {
    // Calls pile up on the platform, so earlier ones are dropped first. The result is a copy and
    // stays valid when the next frame clears them.
    fPlatform.clearDraws();
    TGameMode::draw();
    return fPlatform.draws();
  }

  template <class T>
  static int countOf() {
    // A count is kept because forEach visits the entities of one type and hands each to the
    // callback.
    int count = 0;
    TEntity::forEach<T>([&](T&) { ++count; });
    return count;
  }

  static std::vector<DrawCall> texts(const std::vector<DrawCall>& calls) {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
      if (call.kind == DrawCall::TEXT) found.push_back(call);
    }
    return found;
  }

  static void expectText(const DrawCall& call, const std::string& text, Font font, float x, float y) {
    EXPECT_EQ(call.text, text);
    EXPECT_EQ(call.font, font) << text;
    EXPECT_EQ(call.x, x) << text;
    EXPECT_EQ(call.y, y) << text;
  }

  // The end of every frame: the ground strip, the dogs' lights (during a game) and the status line.
  void expectStatusLine(const std::vector<DrawCall>& calls, int score, int best, int wave, size_t lights = 0) {
    // Positions are counted from the end. With two lights the ground is at n - 6, the lights at n
    // - 5 and n - 4, and the texts at n - 3 to n - 1. The size check comes first because the
    // unsigned subtraction would wrap on a shorter list.
    ASSERT_GE(calls.size(), 4u + lights);
    const size_t n = calls.size();
    const DrawCall& ground = calls[n - 4 - lights];
    EXPECT_EQ(ground.kind, DrawCall::IMAGE);
    EXPECT_EQ(ground.x, 0.0f);
    EXPECT_EQ(ground.y, 564.0f) << "the ground strip";
    EXPECT_EQ(fPlatform.imageRecord(ground.image).path, "graphics/ground.png");
    expectText(calls[n - 3], "SCORE " + std::to_string(score), TGameMode::fontMedium, 4, 568);
    expectText(calls[n - 2], "BEST " + std::to_string(best), TGameMode::fontMedium, 630, 568);
    expectText(calls[n - 1], "WAVE " + std::to_string(wave), TGameMode::fontMedium, 350, 568);
    // A sum of 765 means white, as no channel goes above 255.
    EXPECT_EQ(calls[n - 3].red + calls[n - 3].green + calls[n - 3].blue, 3 * 255);
    EXPECT_EQ(calls[n - 2].red + calls[n - 2].green + calls[n - 2].blue, 3 * 255);
    EXPECT_EQ(calls[n - 1].red, 60);
    EXPECT_EQ(calls[n - 1].green, 150);
    EXPECT_EQ(calls[n - 1].blue, 60);
    EXPECT_EQ(fPlatform.colorRed() + fPlatform.colorGreen() + fPlatform.colorBlue(), 3 * 255)
        << "the frame ends with the colour back to white";
  }
};

TEST_F(ScreensTest, TitleShowsItsTextsAtTheirPlacesOverTheSkyAndTheCredits) {
  // Eighty steps bring exactly two credits characters onto the screen, which the indices below
  // rely on.
  run(80);
  const std::vector<DrawCall> calls = frame();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, DrawCall::IMAGE);
  EXPECT_EQ(calls[0].x, 0.0f);
  EXPECT_EQ(calls[0].y, 0.0f);
  EXPECT_EQ(fPlatform.imageRecord(calls[0].image).path, "graphics/background.png");
  // The credits characters come right after the sky, before the title texts.
  expectText(calls[1], "C", TGameMode::fontSmall, calls[1].x, 544);
  // The characters scroll, so x is compared with itself and only the text, font and height are
  // really tested.
  expectText(calls[2], "R", TGameMode::fontSmall, calls[2].x, 544);

  const std::vector<DrawCall> all = texts(calls);
  // Two credits characters, twelve title texts and three status texts make 17, which puts the
  // title texts at 2 to 13.
  ASSERT_EQ(all.size(), 2u + 12u + 3u);
  const Font s = TGameMode::fontSmall;
  const Font m = TGameMode::fontMedium;
  const Font l = TGameMode::fontLarge;
  expectText(all[2], "QUORVEL", l, 205, 106);
  // The next two lines are checked here by font and place only; the test after this one looks at
  // their length and case.
  EXPECT_EQ(all[3].font, m);
  EXPECT_EQ(all[3].x, 196.0f);
  EXPECT_EQ(all[3].y, 167.0f);
  EXPECT_EQ(all[4].font, s);
  EXPECT_EQ(all[4].x, 206.0f);
  EXPECT_EQ(all[4].y, 210.0f);
  expectText(all[5], "Controls:", s, 360, 260);
  expectText(all[6], "Arrow keys      = turn", s, 306, 290);
  expectText(all[7], "Z or Y or Space = fire", s, 306, 310);
  expectText(all[8], "Escape key      = quit", s, 306, 330);
  expectText(all[9], "Options:", s, 365, 370);
  expectText(all[10], "M = toggle music", s, 330, 400);
  expectText(all[11], "F = full screen", s, 330, 420);
  expectText(all[12], "PRESS FIRE TO START", m, 240, 460);
  expectText(all[13], "Scoring: heli 3, trooper 3, jet 5, bomb 5; each shot costs 1 point", s, 100, 510);
  for (size_t i = 2; i < 14; ++i) {
    EXPECT_EQ(all[i].red + all[i].green + all[i].blue, 3 * 255) << all[i].text;
  }
  expectStatusLine(calls, 0, 0, 0);
}

TEST_F(ScreensTest, SubtitleAndDedicationAreUpperCaseLinesOfTheirLengths) {
  // No step has run, so there are no credits characters and each title text sits two places
  // earlier than in the test above.
  const std::vector<DrawCall> all = texts(frame());
  ASSERT_GE(all.size(), 3u);
  const std::string subtitle = all[1].text;
  const std::string dedication = all[2].text;
  EXPECT_EQ(subtitle.size(), 23u);
  EXPECT_EQ(dedication.size(), 44u);
  for (const std::string& line : {subtitle, dedication}) {
    for (const char c : line) EXPECT_FALSE(c >= 'a' && c <= 'z') << line;
  }
  // The three help lines put their "=" one under the other.
  EXPECT_EQ(all[4].text.find('='), all[5].text.find('='));
  EXPECT_EQ(all[5].text.find('='), all[6].text.find('='));
}

TEST_F(ScreensTest, AGameShowsOnlyTheStatusLineAndBestLagsBehindTheScore) {
  TScore::setScore(30);
  // Entering the game-over state raises the best score to 30, and going through the title makes it
  // possible to start a new game with the fire key.
  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  TGameMode::switchToState(TGameMode::STATE_TITLE);
  fPlatform.pressKey(Key::SPACE);
  run(1);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  // The best score is not raised while a game goes on, so 45 is shown beside a best of 30.
  TScore::setScore(45);
  const std::vector<DrawCall> calls = frame();
  for (const DrawCall& call : texts(calls)) EXPECT_EQ(call.y, 568.0f) << call.text;
  expectStatusLine(calls, 45, 30, 1, 2);
}

TEST_F(ScreensTest, TheDogsLightsLieOnTheGroundUnderTheDogsOnlyDuringAGame) {
  fPlatform.pressKey(Key::SPACE);
  run(1);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  // The dogs are moved after the step and before the frame, so no step can shift them from the
  // places tested below.
  TGameMode::leftDog->fX = 120.0f;
  TGameMode::rightDog->fX = 610.0f;
  const std::vector<DrawCall> calls = frame();
  ASSERT_GE(calls.size(), 5u);
  const size_t n = calls.size();
  for (const size_t i : {n - 5, n - 4}) {
    EXPECT_EQ(calls[i].kind, DrawCall::IMAGE);
    EXPECT_EQ(calls[i].image, TDog::dogLightImage);
    EXPECT_EQ(calls[i].y, 564.0f);
  }
  EXPECT_EQ(calls[n - 5].x, 120.0f);
  EXPECT_EQ(calls[n - 4].x, 610.0f);

  tap(Key::ESCAPE);
  run(1);
  // Back on the title, the light image must not appear anywhere in the frame, not just be missing
  // from its usual place.
  for (const DrawCall& call : frame()) EXPECT_NE(call.image, TDog::dogLightImage);
}

TEST_F(ScreensTest, GameOverShowsItsTextAndNoEntitiesThenTheTitleKeepsTheGamesFigures) {
  // The long run puts credits on the title first, so the exact count of calls below also shows
  // that no entity is drawn on the game-over screen.
  run(200);
  fPlatform.pressKey(Key::SPACE);
  run(1);
  TScore::setScore(17);
  TGameMode::wave = 3;
  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  const std::vector<DrawCall> calls = frame();
  ASSERT_EQ(calls.size(), 6u) << "sky, GAME OVER, ground and the status line";
  EXPECT_EQ(calls[0].y, 0.0f);
  expectText(calls[1], "GAME OVER", TGameMode::fontLarge, 240, 180);
  // Switching the state has raised the best score to 17, the score just set.
  expectStatusLine(calls, 17, 17, 3);

  TGameMode::switchToState(TGameMode::STATE_TITLE);
  expectStatusLine(frame(), 17, 17, 3);
}

TEST_F(ScreensTest, DrawingChangesNoGameStateOnAnyScreen) {
  // Drawing twice in a row must leave the world, the random generator, the clock and the sound
  // exactly as they were, and the drawing state at rest.
  auto expectDrawingChangesNothing = [&](const std::string& screen) {
    SCOPED_TRACE(screen);
    // The hash is taken before drawing and compared after two frames, so a change made by either
    // of them shows.
    const uint64_t world = worldHash();
    fPlatform.recordRandomDraws();
    const int clockReads = fPlatform.clockReads();
    fAudio.clearCalls();
    frame();
    frame();
    EXPECT_EQ(worldHash(), world);
    EXPECT_TRUE(fPlatform.randomDraws().empty());
    // Even a clock read counts as a change: a recording holds the clock reads of each step, so
    // drawing must add none.
    EXPECT_EQ(fPlatform.clockReads(), clockReads);
    EXPECT_TRUE(fAudio.calls().empty());
    EXPECT_EQ(fPlatform.rotation(), 0.0f);
    EXPECT_EQ(fPlatform.scaleX(), 1.0f);
    EXPECT_EQ(fPlatform.scaleY(), 1.0f);
    EXPECT_EQ(fPlatform.colorRed() + fPlatform.colorGreen() + fPlatform.colorBlue(), 3 * 255);
  };

  // The credits need time to appear; an empty world would make the comparison on the title prove
  // little.
  run(500);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE);
  ASSERT_FALSE(TEntity::list().empty()) << "the credits are scrolling";
  expectDrawingChangesNothing("title");

  // A game with the fire key held: helicopters, their paratroopers, bullets, sparks, the dogs.
  fPlatform.pressKey(Key::SPACE);
  run(1);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  // Starting the game cleared the keys; the held key counts again once pressed anew.
  fPlatform.releaseKey(Key::SPACE);
  fPlatform.pressKey(Key::SPACE);
  const auto busy = [] {
    // All four kinds have to be present at once, so that a single frame goes through the drawing
    // of each.
    return countOf<THeli>() > 0 && countOf<TJumper>() > 0 && countOf<TBullet>() > 0 && countOf<TParticle>() > 0;
  };
  ASSERT_GT(runUntil(busy, 5000), 0);
  // The wait can take thousands of steps, so the game is checked to be still going before its
  // drawing is judged.
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  expectDrawingChangesNothing("action");

  TGameMode::switchToState(TGameMode::STATE_GAME_OVER);
  // A few steps let the game-over screen run before its drawing is tested.
  run(10);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_GAME_OVER);
  expectDrawingChangesNothing("game over");
}

}  // namespace
