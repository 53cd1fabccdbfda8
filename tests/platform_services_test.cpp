/*
 * Exercises the small services a platform offers the game: held and counted keys, translation of a
 * keyboard's own codes, seeded random numbers, scripted random numbers, and clock arithmetic that
 * survives overflow. The headless platform hands out scripted values first and falls back on its
 * generator when they run out. It refuses a scripted value outside the range asked for, so a test
 * cannot rest on a draw the real game could not make. Int ranges include both ends, while float
 * ranges leave out the upper one.
 */
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless_platform.h"
#include "platform/toolkit/keyboard_codes.h"
#include "platform/toolkit/keyboard_state.h"
#include "platform/toolkit/pause_state.h"
#include "platform/toolkit/random.h"
#include "gtest/gtest.h"

namespace {

TEST(KeyboardStateTest, HitsCountPressesAndTheQueryClearsThem) {
  KeyboardState keys;
  keys.press(Key::M);
  keys.release(Key::M);
  keys.press(Key::M);
  keys.press(Key::M, true);  // auto-repeat
  // Two real presses count and the auto-repeat does not. Asking resets the count only, so the key
  // still reads as down afterwards.
  EXPECT_EQ(keys.hit(Key::M), 2);
  EXPECT_EQ(keys.hit(Key::M), 0);
  EXPECT_TRUE(keys.down(Key::M));
}

TEST(KeyboardStateTest, FlushHidesAHeldKeyUntilItIsPressedAgain) {
  KeyboardState keys;
  keys.press(Key::SPACE);
  keys.flush();
  EXPECT_FALSE(keys.down(Key::SPACE));
  EXPECT_EQ(keys.hit(Key::SPACE), 0);
  // The player is still holding the key, so the keyboard goes on repeating it. If a repeat
  // counted, a key held across the flush would come back to life at once.
  keys.press(Key::SPACE, true);
  EXPECT_FALSE(keys.down(Key::SPACE)) << "auto-repeat is not a new press";
  keys.release(Key::SPACE);
  keys.press(Key::SPACE);
  EXPECT_TRUE(keys.down(Key::SPACE));
}

TEST(KeyboardStateTest, KeyCodesOutsideTheTableAreIgnored) {
  KeyboardState keys;
  // One code below the table and one far above it, since either could index outside an array.
  keys.press(-1);
  keys.press(100000);
  EXPECT_FALSE(keys.down(-1));
  EXPECT_EQ(keys.hit(100000), 0);
}

TEST(KeyboardCodesTest, MapsAKeyboardsOwnCodesOntoTheGamesKeys) {
  // A keyboard whose codes are none of the game's: lower-case letters, arrows far up.
  constexpr KeyboardCodes keyboard{
      .letterA = 'a', .escape = 1, .space = 2, .left = 1000, .up = 1001, .right = 1002, .pause = 1004};
  // The codes just before 'a' and just after 'z' pin the ends of the letter run, and 1003 lies in
  // the gap between the right arrow and Pause. 'p' is inside the run, yet must give the pause key
  // and not 'P'.
  const struct {
    int code;
    int key;
  } cases[] = {
      {'a', 'A'},       {'y', 'Y'},      {'z', 'Z'},        {'a' - 1, -1},   {'z' + 1, -1},
      {1, Key::ESCAPE}, {2, Key::SPACE}, {1000, Key::LEFT}, {1001, Key::UP}, {1002, Key::RIGHT},
      {1003, -1},
      // P and the Pause key pause the game, which never sees them.
      {'p', PauseKey::PAUSE}, {1004, PauseKey::PAUSE},
      // The game's own codes mean nothing on this keyboard.
      {Key::LEFT, -1}, {'Z', -1},
  };
  for (const auto& c : cases) EXPECT_EQ(keyboard.gameKey(c.code), c.key) << "code " << c.code;
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Random a(42);
  Random b(42);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = a.uniformInt(6, 9);
    EXPECT_EQ(value, b.uniformInt(6, 9));
    ++seen[value];
    // Both generators draw an int and then a float in each round, so they stay in step. Equal
    // values show that the kinds can be mixed without the sequences parting.
    const float f = a.uniformFloat(-1.0f, 1.0f);
    EXPECT_EQ(f, b.uniformFloat(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LT(f, 1.0f);
  }
  // Only 6, 7, 8 and 9 can appear, so four distinct values mean that both 6 and 9 came up.
  EXPECT_EQ(seen.size(), 4u) << "both ends of an int range are reachable";
}

TEST(RandomTest, SwappedIntBoundsArePutInOrder) {
  Random random(7);
  for (int i = 0; i < 100; ++i) {
    const int value = random.uniformInt(1, 0);
    EXPECT_TRUE(value == 0 || value == 1);
  }
}

TEST(HeadlessRandomTest, RecordsTheRangeKindAndValueOfEveryDrawScriptedOrNotOnceAsked) {
  HeadlessPlatform platform;
  platform.seedRandom(3);
  platform.randInt(0, 9);
  platform.randFloat(0.0f, 1.0f);
  // Recording is off until asked for, so the two draws above leave no trace.
  EXPECT_TRUE(platform.randomDraws().empty());
  platform.recordRandomDraws();
  platform.scriptInts({8});
  platform.scriptFloats({0.25f});
  EXPECT_EQ(platform.randInt(6, 9), 8);
  EXPECT_EQ(platform.randFloat(0.2f, 1.0f), 0.25f);
  // The script held one int and one float, both used up by now. These draws come from the
  // generator, so the expected record is built from what they returned.
  const int drawn = platform.randInt(300, 360);
  const float drawnFloat = platform.randFloat(0.05f, 0.15f);
  // The cast is needed because braces do not allow a non-constant int to narrow to double.
  const std::vector<RandomDraw> expected = {{RandomDraw::INT, 6, 9, 8},
                                            {RandomDraw::FLOAT, 0.2f, 1.0f, 0.25f},
                                            {RandomDraw::INT, 300, 360, static_cast<double>(drawn)},
                                            {RandomDraw::FLOAT, 0.05f, 0.15f, drawnFloat}};
  EXPECT_EQ(platform.randomDraws(), expected);
  // Asking again starts an empty record, which lets one platform serve several scenarios in turn.
  platform.recordRandomDraws();
  EXPECT_TRUE(platform.randomDraws().empty());
}

TEST(HeadlessRandomTest, ScriptedValueTheGeneratorCouldNeverGiveIsRefused) {
  struct Case {
    int value, low, high;
    bool possible;
  };
  const Case ints[] = {
      {6, 6, 12, true}, {12, 6, 12, true}, {5, 6, 12, false}, {13, 6, 12, false},
      {364, 372, 364, true},  // swapped bounds are put in order
      {373, 372, 364, false},
  };
  for (const Case& c : ints) {
    // A new platform for each case, so no scripted value can carry over from the one before.
    HeadlessPlatform platform;
    platform.scriptInts({c.value});
    if (c.possible) {
      EXPECT_EQ(platform.randInt(c.low, c.high), c.value);
    } else {
      EXPECT_THROW(platform.randInt(c.low, c.high), std::logic_error) << c.value;
    }
  }
  struct FloatCase {
    float value, low, high;
    bool possible;
  };
  // The range is half open: 0.2 itself and 0.9999 are accepted, while 1.0 and 0.1999 are refused.
  const FloatCase floats[] = {
      {0.2f, 0.2f, 1.0f, true}, {0.9999f, 0.2f, 1.0f, true}, {1.0f, 0.2f, 1.0f, false}, {0.1999f, 0.2f, 1.0f, false},
  };
  for (const FloatCase& c : floats) {
    HeadlessPlatform platform;
    platform.scriptFloats({c.value});
    if (c.possible) {
      EXPECT_EQ(platform.randFloat(c.low, c.high), c.value);
    } else {
      EXPECT_THROW(platform.randFloat(c.low, c.high), std::logic_error) << c.value;
    }
  }
}

TEST(HeadlessRandomTest, TheRefusalNamesTheDrawAndTheRange) {
  HeadlessPlatform platform;
  platform.scriptInts({13});
  try {
    platform.randInt(6, 12);
    // Reached only if the draw did not throw. Without it the test would pass with no refusal at
    // all.
    ADD_FAILURE() << "no refusal";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "scripted random value outside the asked range, int in [6, 12]: 13");
  }
}

TEST(ClockTest, ComparisonsSurviveTheWrap) {
  const int32_t nearEnd = INT32_MAX - 100;
  // The sum passes the top of the range and comes out as the minimum + 44899, a negative number.
  const int32_t target = clockAdd(nearEnd, 45000);
  EXPECT_LT(target, 0) << "the target wrapped around";
  // A plain comparison would call the target reached already, as the large positive now is greater
  // than the negative target.
  EXPECT_FALSE(clockReached(nearEnd, target));
  // One millisecond short of the target and then exactly on it, both past the wrap.
  EXPECT_FALSE(clockReached(clockAdd(nearEnd, 44999), target));
  EXPECT_TRUE(clockReached(clockAdd(nearEnd, 45000), target));
  EXPECT_EQ(clockDifference(clockAdd(nearEnd, 300), nearEnd), 300);
}

}  // namespace
