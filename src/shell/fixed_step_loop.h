#pragma once

#include <cstdint>
#include <functional>

// Runs logic in fixed steps of one 3 ms tick of the millisecond clock, independent of the frame
// rate: each frame runs the steps of the ticks that passed, at most 20, then draws once.
class FixedStepLoop {
 public:
  static constexpr int TICK_MS = 3;
  static constexpr int MAX_STEPS_PER_FRAME = 20;

  struct Game {
    std::function<void()> init;   // once, at the start, after the first tick is taken
    std::function<int()> update;  // one logic step; 0 stops the program
    std::function<void()> draw;   // one frame
  };

  explicit FixedStepLoop(Game game) : fGame(std::move(game)) {}

  // Takes the current tick as the start, then runs the game's init: the first frame counts from
  // before init, so a slow start makes it find more than 20 ticks and run one step, not a burst.
  void start();
  // Waits (polling the clock) for at least one tick, runs the steps, draws and presents once.
  void runFrame();
  // Starts, then runs frames until the game stops.
  void run();
  bool running() const { return fRunning != 0; }
  int lastStepCount() const { return fLastStepCount; }

 private:
  static int32_t currentTick();

  Game fGame;
  int fRunning = 1;
  int32_t fLastTick = 0;
  int fLastStepCount = 1;
};
