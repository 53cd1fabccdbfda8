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
  // Called right after each buffer swap.
  void afterSwap();
  // Off: frames run as fast as they are drawn (measuring tools).
  void setEnabled(bool enabled) { fEnabled = enabled; }

 private:
  // Frames watched before deciding whether the swap really waits, and how many of them may come
  // faster than half a period before the vsync is judged not honoured.
  static constexpr int VSYNC_SAMPLE_FRAMES = 30;
  static constexpr int VSYNC_FAST_FRAMES_ALLOWED = 10;
  // The sleep wakes this early, and the last stretch is waited out by yielding: a sleep can
  // overshoot by a scheduler slice, a yield loop of this length costs little.
  static constexpr auto FINAL_WAIT = std::chrono::microseconds(300);

  void watchVsync(Clock::time_point now);
  static void waitUntil(Clock::time_point deadline);

  Clock::duration fPeriod = std::chrono::microseconds(16667);
  bool fEnabled = true;
  bool fTrustVsync = false;
  Clock::time_point fLastSwap{};
  Clock::time_point fDeadline{};
  bool fStarted = false;
  int fSampledFrames = 0;
  int fFastFrames = 0;
};
