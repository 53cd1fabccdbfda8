#pragma once

#include <chrono>

// Holds frames to a steady rate. When the buffer swap waits for the display's vertical blank,
// that wait is the pacing; when it does not (no vsync, or a driver that accepts the request and
// ignores it, as under a virtual X server), the pacer sleeps to each frame's deadline itself.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // vsyncRequested: the swap interval was accepted, so the swap may wait by itself.
  void reset(Clock::duration period, bool vsyncRequested);
  // Called when a frame is drawn, right before its buffer swap (`swapping`) or in its place when
  // nobody can see it: sleeps to the frame's deadline, unless the swap waits for the display by
  // itself. Sleeping before the swap rather than after it shows each frame at its deadline, however
  // long the frame took to draw.
  void beforeSwap(bool swapping);
  // Called right after each buffer swap.
  void afterSwap();
  // Off: frames run as fast as they are drawn (measuring tools).
  void setEnabled(bool enabled) { fEnabled = enabled; }

 private:
  // Frames watched before deciding whether the swap really waits, and how many of them may come
  // faster than half a period before the vsync is judged not honoured.
  static constexpr int VSYNC_SAMPLE_FRAMES = 30;
  static constexpr int VSYNC_FAST_FRAMES_ALLOWED = 10;
  void watchVsync(Clock::time_point now);

  Clock::duration fPeriod = std::chrono::microseconds(16667);
  bool fEnabled = true;
  bool fTrustVsync = false;
  Clock::time_point fLastSwap{};
  Clock::time_point fDeadline{};
  bool fStarted = false;
  int fSampledFrames = 0;
  int fFastFrames = 0;
};
