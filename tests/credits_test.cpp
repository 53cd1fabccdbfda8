/*
 * Checks the credits line at three levels: the text itself, a single moving character, and the
 * feed that releases the text character by character. The single-character tests drive the entity
 * list directly. The feed tests step a whole game and then look at the list, which shows both the
 * pace of 40 steps per character and the wrap from the end of the text to its start.
 */
#include <cctype>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "shell/credits.h"
#include "shell/scroll_char.h"
#include "support/game_fixture.h"
#include "support/headless_fixture.h"
#include "support/world_passes.h"

namespace {

// The pointers are borrowed from the entity list and a step may remove a character, so the tests
// collect them afresh after running the game.
std::vector<TScrollChar*> scrollChars() {
  std::vector<TScrollChar*> found;
  TEntity::forEach<TScrollChar>([&](TScrollChar& c) { found.push_back(&c); });
  return found;
}

TEST(CreditsTextTest, IsOneLineOf362CharactersWithItsSeparatorsAndTrailingGap) {
  const std::string text = buildCreditsText();
  EXPECT_EQ(text.size(), 362u);
  // Searching backwards from position 0 can only match at index 0, which makes this a starts-with
  // test.
  EXPECT_EQ(text.rfind("CREDITS: ", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 25), "THANKS FOR PLAYING!      ");

  // Cutting at " - " gives back the 13 items; only the last carries the six-blank gap.
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t at = text.find(" - "); at != std::string::npos; at = text.find(" - ", start)) {
    items.push_back(text.substr(start, at - start));
    start = at + 3;
  }
  items.push_back(text.substr(start));
  ASSERT_EQ(items.size(), 13u);
  EXPECT_EQ(items[10], "FOR MORE GAMES VISIT MY HOMEPAGE");
  EXPECT_EQ(items[12], "THANKS FOR PLAYING!      ");
}

TEST(CreditsTextTest, WebAddressesAreLowerCaseAndEverythingElseUpperCase) {
  for (size_t i = 0; i < CREDITS_ITEMS.size(); ++i) {
    const std::string item(CREDITS_ITEMS[i]);
    const bool address = i == 2 || i == 6 || i == 8 || i == 11;
    // An item counts as an address when it has a dot and no blank; the indices above and the look
    // of the text must agree both ways.
    EXPECT_EQ(address, item.find('.') != std::string::npos && item.find(' ') == std::string::npos) << item;
    for (const char c : item) {
      const auto u = static_cast<unsigned char>(c);
      if (address) {
        EXPECT_FALSE(std::isupper(u)) << item;
      } else {
        EXPECT_FALSE(std::islower(u)) << item;
      }
    }
  }
}

class ScrollCharTest : public HeadlessTest {};

TEST_F(ScrollCharTest, CreateStartsItMovingLeftAtItsSpeed) {
  auto c = TScrollChar::Create(820.0f, 544.0f, "Q");
  EXPECT_EQ(c->fText, "Q");
  EXPECT_EQ(c->fX, 820.0f);
  EXPECT_EQ(c->fY, 544.0f);
  EXPECT_EQ(c->fDX, -0.3f);
  EXPECT_EQ(c->fDY, 0.0f);
  EXPECT_EQ(c->fActive, 1);
  ASSERT_EQ(TEntity::list().size(), 1u);
  worldPasses(10);
  // Ten passes at -0.3 move it 3 pixels; the tolerance takes up the rounding of repeated float
  // additions.
  EXPECT_NEAR(c->fX, 817.0f, 1e-3);
  EXPECT_EQ(c->fY, 544.0f);
}

TEST_F(ScrollCharTest, StaysAtExactlyMinusTenAndLeavesOnTheStepBelow) {
  auto c = TScrollChar::Create(-9.4f, 544.0f, "A");
  // -9.4 - 0.6 lands on -10, the last position kept; the next step reaches -10.6 and removes the
  // character.
  c->fDX = -0.6f;
  worldPasses(1);
  EXPECT_EQ(c->fX, -10.0f);
  EXPECT_EQ(c->fActive, 1);
  worldPasses(1);
  EXPECT_EQ(c->fActive, 0);
  EXPECT_TRUE(TEntity::list().empty());
}

TEST_F(ScrollCharTest, DrawsItsCharacterInWhiteWithTheSharedFont) {
  TScrollChar::setFont(Font{3});
  TScrollChar::Create(100.0f, 544.0f, "Z");
  TScrollChar::Create(112.0f, 544.0f, " ");
  // A colour other than white is set first, so the white found below must come from the
  // character's own drawing.
  fPlatform.setColor(10, 20, 30);
  TEntity::drawAll();
  ASSERT_EQ(fPlatform.draws().size(), 2u);
  for (const DrawCall& call : fPlatform.draws()) {
    EXPECT_EQ(call.kind, DrawCall::TEXT);
    EXPECT_EQ(call.font, Font{3});
    EXPECT_EQ(call.red + call.green + call.blue, 3 * 255);
    EXPECT_EQ(call.y, 544.0f);
  }
  EXPECT_EQ(fPlatform.draws()[0].text, "Z");
  EXPECT_EQ(fPlatform.draws()[1].text, " ") << "a blank is drawn like any other character";
}

class CreditsFeedTest : public GameTest {};

TEST_F(CreditsFeedTest, FirstCharacterComesOnTheFortiethStepAfterStartUp) {
  run(39);
  EXPECT_TRUE(scrollChars().empty());
  run(1);
  const auto chars = scrollChars();
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0]->fText, "C");
  EXPECT_EQ(chars[0]->fX, 820.0f);
  EXPECT_EQ(chars[0]->fY, 544.0f);
  run(40);
  ASSERT_EQ(scrollChars().size(), 2u);
  EXPECT_EQ(scrollChars()[1]->fText, "R");
  EXPECT_NEAR(scrollChars()[0]->fX - scrollChars()[1]->fX, -12.0f, 1e-3) << "characters stand 12 pixels apart";
}

TEST_F(CreditsFeedTest, TheLineWrapsAroundToItsFirstCharacter) {
  const std::string text = buildCreditsText();
  std::string seen;
  for (size_t i = 0; i < text.size() + 2; ++i) {
    run(40);
    // The newest entity stands last in the list, so after each 40 steps this reads the character
    // just released.
    seen += TEntity::as<TScrollChar>(TEntity::list().back().get())->fText;
  }
  EXPECT_EQ(seen, text + text.substr(0, 2));
  // About 70 characters are on the move at once; the others have left on the left.
  EXPECT_GE(scrollChars().size(), 68u);
  // Crossing from 820 to -10 takes 830 pixels, and at 12 pixels between characters about 69 fit.
  EXPECT_LE(scrollChars().size(), 71u);
  for (TScrollChar* c : scrollChars()) EXPECT_GE(c->fX, -10.0f);
}

TEST_F(CreditsFeedTest, ReturningFromAGameRestartsTheLineAfterThirtyNineSteps) {
  run(40 * 5);
  ASSERT_EQ(scrollChars().size(), 5u);
  fPlatform.pressKey(Key::SPACE);
  run(1);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_ACTION);
  EXPECT_TRUE(scrollChars().empty()) << "starting a game removes the whole line";
  fPlatform.releaseKey(Key::SPACE);
  tap(Key::ESCAPE);
  run(1);
  ASSERT_EQ(TGameMode::gameState, TGameMode::STATE_TITLE);
  // The line starts again at its first character, not at the sixth, where the game cut it off.
  run(38);
  EXPECT_TRUE(scrollChars().empty());
  run(1);
  ASSERT_EQ(scrollChars().size(), 1u);
  EXPECT_EQ(scrollChars()[0]->fText, "C");
}

}  // namespace
