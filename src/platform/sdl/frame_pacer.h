#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>

// Holds frames to a steady rate. When the buffer swap waits for the display's vertical blank,
// that wait is the pacing; when it does not (no vsync, or a driver that accepts the request and
// ignores it, as under a virtual X server), the pacer keeps the rhythm itself: each frame has a
// deadline one period after the last, and the pacer sleeps until just before it, by as long as
// the frames before took from reading the keys to their shown picture. The frame then reads the
// keys, runs its steps, draws and is shown at once, so a key pressed during the sleep reaches the
// screen in the frame's own work instead of waiting out a whole frame's sleep as well.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // The clock and the sleep, which the tests script.
  struct Timer {
    std::function<Clock::time_point()> now;
    std::function<void(Clock::time_point)> sleepUntil;
  };

  // Frames remembered for what a frame's work takes, and the share of them allowed to take longer
  // than the lead: a slow frame now and then does not move it, slow frames that come back do.
  static constexpr size_t WORK_HISTORY = 120;
  static constexpr size_t WORK_OUTLIERS = 2;
  // Kept on top of the learnt work, for the frame that takes a little longer than any before.
  static constexpr Clock::duration LEAD_MARGIN = std::chrono::microseconds(1000);

  FramePacer();
  explicit FramePacer(Timer timer) : fTimer(std::move(timer)) {}

  // vsyncRequested: the swap interval was accepted, so the swap may wait by itself.
  void reset(Clock::duration period, bool vsyncRequested);
  // Called right after each frame's buffer swap (`shown`), or in its place while nobody can see
  // the frames: learns how long the frame took, then waits until the next one is to begin.
  void frameDone(bool shown);
  // Off: frames run as fast as they are drawn (measuring tools).
  void setEnabled(bool enabled) { fEnabled = enabled; }
  // How long before its deadline the next frame begins: the learnt work plus the margin, at most
  // a period (a frame that takes longer than that begins as soon as the last one is shown).
  Clock::duration lead() const;

 private:
  // Frames watched before deciding whether the swap really waits, and how many of them may come
  // faster than half a period before the vsync is judged not honoured.
  static constexpr int VSYNC_SAMPLE_FRAMES = 30;
  static constexpr int VSYNC_FAST_FRAMES_ALLOWED = 10;
  void watchVsync(Clock::time_point now);
  void learnWork(Clock::duration work);

  Timer fTimer;
  Clock::duration fPeriod = std::chrono::microseconds(16667);
  bool fEnabled = true;
  bool fTrustVsync = false;
  Clock::time_point fLastSwap{};
  // The deadline of the frame in progress, and when it began (its planned wake-up, so that a
  // wake-up that comes late counts as part of its work).
  Clock::time_point fDeadline{};
  Clock::time_point fFrameBegan{};
  bool fStarted = false;
  int fSampledFrames = 0;
  int fFastFrames = 0;
  std::array<Clock::duration, WORK_HISTORY> fWork{};
  size_t fWorkCount = 0;
  size_t fWorkNext = 0;
};
