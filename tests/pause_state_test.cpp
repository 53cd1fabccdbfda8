/*
 * Checks how a pause object turns the machine's millisecond clock into a game clock that stands
 * still during pauses. The object is handed the current reading with each call that needs one, so
 * the tests choose the times freely and nothing really waits. Two causes can stop the game: a
 * hold, which ends with a key press or click, and being hidden, which ends when the game is seen
 * again. The press that ends a hold is kept from the game, and so is its release.
 */
#include "platform/toolkit/pause_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/keys.h"

namespace {

// The machine's clock as a test moves it.
struct ScriptedClock {
  int32_t now = 5000;
  // Returns the new reading, though the tests here read now instead.
  int32_t advance(int32_t milliseconds) { return now += milliseconds; }
};

TEST(PauseStateTest, TheGamesClockStandsStillWhilePausedAndGoesOnFromWhereItStopped) {
  ScriptedClock machine;
  PauseState pause;
  EXPECT_EQ(pause.clock(machine.now), 5000) << "never paused, the game reads the machine's clock";

  machine.advance(40);
  pause.hold(machine.now);
  EXPECT_TRUE(pause.paused());
  machine.advance(60000);
  EXPECT_EQ(pause.clock(machine.now), 5040) << "a minute paused";

  // Asserted because the call itself ends the pause. The machine reads 65040 here, 60000 of it
  // paused, so the game still reads 5040.
  ASSERT_TRUE(pause.takePress(Key::LEFT, machine.now));
  EXPECT_FALSE(pause.paused());
  EXPECT_EQ(pause.clock(machine.now), 5040) << "it goes on from the same reading";
  machine.advance(17);
  EXPECT_EQ(pause.clock(machine.now), 5057);

  // A second pause adds to the first.
  pause.setHidden(true, machine.now);
  machine.advance(3000);
  EXPECT_EQ(pause.clock(machine.now), 5057);
  pause.setHidden(false, machine.now);
  machine.advance(3);
  // Paused time adds up: 68060 on the machine less 60000 and 3000 gives 5060.
  EXPECT_EQ(pause.clock(machine.now), 5060);
}

TEST(PauseStateTest, TheClockGoesOnAcrossTheMachinesWrapAround) {
  PauseState pause;
  const int32_t beforeWrap = std::numeric_limits<int32_t>::max() - 10;
  pause.hold(beforeWrap);
  // The top value less 10, plus 1000, passes the top by 990. The first step past it lands on the
  // minimum, which leaves minimum + 989.
  const int32_t afterWrap = std::numeric_limits<int32_t>::min() + 989;  // 1000 ms later
  ASSERT_TRUE(pause.takePress(Key::SPACE, afterWrap));
  EXPECT_EQ(pause.clock(afterWrap), beforeWrap);
}

TEST(PauseStateTest, TheNextPressOnlyGoesOnAndItsReleaseGoesWithIt) {
  PauseState pause;
  EXPECT_FALSE(pause.takePress(Key::SPACE, 0)) << "a press while the game runs is the game's";
  EXPECT_FALSE(pause.takeRelease(Key::SPACE));

  pause.hold(100);
  EXPECT_TRUE(pause.waiting());
  EXPECT_TRUE(pause.takePress(Key::SPACE, 200));
  EXPECT_FALSE(pause.waiting());
  EXPECT_FALSE(pause.takeRelease(Key::LEFT)) << "another key's release is the game's";
  EXPECT_TRUE(pause.takeRelease(Key::SPACE));
  EXPECT_FALSE(pause.takeRelease(Key::SPACE)) << "the release is taken once";

  // A click has no release to take.
  pause.hold(300);
  EXPECT_TRUE(pause.takePress(-1, 400));
  // The code -1 ends the hold but must not be remembered as a key whose release is still due.
  EXPECT_FALSE(pause.takeRelease(-1));
}

TEST(PauseStateTest, AFreshPressOfTheTakenKeyIsTheGamesWithItsRelease) {
  PauseState pause;
  pause.hold(0);
  ASSERT_TRUE(pause.takePress(Key::LEFT, 10));
  // The release never came (the window lost the keyboard meanwhile); the next press and release
  // of that key turn the gun.
  EXPECT_FALSE(pause.takePress(Key::LEFT, 20));
  EXPECT_FALSE(pause.takeRelease(Key::LEFT));
}

TEST(PauseStateTest, AHiddenGameGoesOnWhenSeenUnlessItAlsoWaitsForAPress) {
  PauseState pause;
  pause.setHidden(true, 0);
  EXPECT_TRUE(pause.paused());
  EXPECT_FALSE(pause.waiting()) << "the title stops while hidden, and waits for nobody";
  EXPECT_FALSE(pause.takePress(Key::SPACE, 10)) << "nothing waits for a press";
  pause.setHidden(false, 20);
  EXPECT_FALSE(pause.paused());

  // A game left while hidden waits for the player's press once it is seen again.
  pause.setHidden(true, 30);
  pause.hold(30);
  pause.setHidden(false, 1000);
  EXPECT_TRUE(pause.paused());
  // The first hidden spell took 20 ms, and the clock stopped again at 30, so it reads 10 however
  // late it is asked.
  EXPECT_EQ(pause.clock(5000), 30 - 20);
  EXPECT_TRUE(pause.takePress(Key::SPACE, 5000));
  EXPECT_FALSE(pause.paused());
  EXPECT_EQ(pause.clock(5001), 11);
}

TEST(PauseStateTest, ResumeEndsEveryPause) {
  PauseState pause;
  pause.setHidden(true, 0);
  pause.hold(0);
  pause.resume(500);
  EXPECT_FALSE(pause.paused());
  EXPECT_FALSE(pause.waiting());
  // Both pauses began at 0 and overlap, so the 500 ms count once. Counted twice, the clock would
  // read -500.
  EXPECT_EQ(pause.clock(500), 0);
}

}  // namespace
