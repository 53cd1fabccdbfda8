#include "shell/fixed_step_loop.h"

#include "platform/platform.h"

int32_t FixedStepLoop::currentTick() { return platform().millisecs() / TICK_MS; }

void FixedStepLoop::start() {
  fLastTick = currentTick();
  fLastStepCount = 1;
  fRunning = 1;
  fGame.init();
}

void FixedStepLoop::run() {
  start();
  while (running()) runFrame();
}

void FixedStepLoop::runFrame() {
  int32_t now = 0;
  int64_t steps = 0;
  do {
    now = currentTick();
    // A clock that went backwards or wrapped makes this frame repeat the previous step count.
    if (now < fLastTick) fLastTick = now - fLastStepCount;
    steps = static_cast<int64_t>(now) - fLastTick;
  } while (steps <= 0);
  fLastTick = now;

  // After a stall the backlog is dropped rather than caught up in a burst.
  if (steps > MAX_STEPS_PER_FRAME) steps = fLastStepCount;
  fLastStepCount = static_cast<int>(steps);

  for (int64_t step = 0; step < steps; ++step) {
    fRunning = fGame.update();
    if (fRunning == 0) break;
  }
  fGame.draw();
  platform().present();
}
