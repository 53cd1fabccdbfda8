#pragma once

#include <stdexcept>

#include "platform/headless/headless_platform.h"

// The headless platform, whose clock stands still until the test moves it, with a guard: a loop
// that reads it more than 1000 times in one frame waits for a tick that will never come, and is
// stopped by an exception instead of hanging its test.
class GuardedClockPlatform : public HeadlessPlatform {
 public:
  int32_t millisecs() override {
    if (++fReadsThisFrame > MAX_READS_PER_FRAME) throw std::runtime_error("the loop waits for a tick that never comes");
    return HeadlessPlatform::millisecs();
  }
  void present() override {
    HeadlessPlatform::present();
    fReadsThisFrame = 0;
  }

 private:
  static constexpr int MAX_READS_PER_FRAME = 1000;
  int fReadsThisFrame = 0;
};
