#include <map>

#include "platform/clock.h"
#include "platform/keyboard_state.h"
#include "platform/random.h"
#include "gtest/gtest.h"

namespace {

TEST(KeyboardStateTest, HitsCountPressesAndTheQueryClearsThem) {
  KeyboardState keys;
  keys.press(Key::M);
  keys.release(Key::M);
  keys.press(Key::M);
  keys.press(Key::M, true);  // auto-repeat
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
  keys.press(Key::SPACE, true);
  EXPECT_FALSE(keys.down(Key::SPACE)) << "auto-repeat is not a new press";
  keys.release(Key::SPACE);
  keys.press(Key::SPACE);
  EXPECT_TRUE(keys.down(Key::SPACE));
}

TEST(KeyboardStateTest, KeyCodesOutsideTheTableAreIgnored) {
  KeyboardState keys;
  keys.press(-1);
  keys.press(100000);
  EXPECT_FALSE(keys.down(-1));
  EXPECT_EQ(keys.hit(100000), 0);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  Random a(42);
  Random b(42);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = a.uniformInt(6, 9);
    EXPECT_EQ(value, b.uniformInt(6, 9));
    ++seen[value];
    const float f = a.uniformFloat(-1.0f, 1.0f);
    EXPECT_EQ(f, b.uniformFloat(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LT(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 4u) << "both ends of an int range are reachable";
}

TEST(RandomTest, SwappedIntBoundsArePutInOrder) {
  Random random(7);
  for (int i = 0; i < 100; ++i) {
    const int value = random.uniformInt(1, 0);
    EXPECT_TRUE(value == 0 || value == 1);
  }
}

TEST(ClockTest, ComparisonsSurviveTheWrap) {
  const int32_t nearEnd = INT32_MAX - 100;
  const int32_t target = clockAdd(nearEnd, 45000);
  EXPECT_LT(target, 0) << "the target wrapped around";
  EXPECT_FALSE(clockReached(nearEnd, target));
  EXPECT_FALSE(clockReached(clockAdd(nearEnd, 44999), target));
  EXPECT_TRUE(clockReached(clockAdd(nearEnd, 45000), target));
  EXPECT_EQ(clockDifference(clockAdd(nearEnd, 300), nearEnd), 300);
}

}  // namespace
