#include "platform/sdl/frame_pacer.h"

#include <algorithm>
#include <thread>

FramePacer::FramePacer()
    : fTimer{[] { return Clock::now(); }, [](Clock::time_point until) { std::this_thread::sleep_until(until); }} {}

void FramePacer::reset(Clock::duration period, bool vsyncRequested) {
  fPeriod = period;
  fTrustVsync = vsyncRequested;
  fStarted = false;
  fSampledFrames = 0;
  fFastFrames = 0;
  // A new window draws at another size, so its frames' work is learnt afresh.
  fWorkCount = 0;
  fWorkNext = 0;
}

void FramePacer::watchVsync(Clock::time_point now) {
  if (fSampledFrames > 0 && now - fLastSwap < fPeriod / 2) ++fFastFrames;
  fLastSwap = now;
  if (++fSampledFrames < VSYNC_SAMPLE_FRAMES) return;
  // A minimised or hidden window may stop waiting later, so the watch goes on in rounds.
  if (fFastFrames > VSYNC_FAST_FRAMES_ALLOWED) fTrustVsync = false;
  fSampledFrames = 0;
  fFastFrames = 0;
}

void FramePacer::learnWork(Clock::duration work) {
  fWork[fWorkNext] = work;
  fWorkNext = (fWorkNext + 1) % WORK_HISTORY;
  fWorkCount = std::min(fWorkCount + 1, WORK_HISTORY);
}

FramePacer::Clock::duration FramePacer::lead() const {
  // Before any frame was seen, half a period: the first frames are neither late nor doubled.
  if (fWorkCount == 0) return fPeriod / 2;
  std::array<Clock::duration, WORK_HISTORY> work = fWork;
  const auto end = work.begin() + static_cast<std::ptrdiff_t>(fWorkCount);
  const auto longest = end - 1 - static_cast<std::ptrdiff_t>(WORK_OUTLIERS * fWorkCount / WORK_HISTORY);
  std::nth_element(work.begin(), longest, end);
  return std::min(*longest + LEAD_MARGIN, fPeriod);
}

void FramePacer::frameDone(bool shown) {
  const Clock::time_point now = fTimer.now();
  if (!fEnabled) return;
  if (shown && fTrustVsync) {
    watchVsync(now);
    return;
  }
  if (!fStarted) {
    fStarted = true;
    fDeadline = now;
  } else if (shown) {
    learnWork(now - fFrameBegan);
  }
  // A late frame keeps the rhythm when it is only a little late; after a real stall the rhythm
  // starts again from now instead of rushing frames to catch up.
  fDeadline = now - fDeadline > fPeriod ? now + fPeriod : fDeadline + fPeriod;
  // Frames that nobody sees teach nothing about drawing, and begin at their deadline.
  const Clock::time_point begin = fDeadline - (shown ? lead() : Clock::duration::zero());
  if (now < begin) {
    // The wake-up comes a little late at most; counted from the planned one, that lateness is
    // learnt as part of the frame's work.
    fTimer.sleepUntil(begin);
    fFrameBegan = begin;
  } else {
    fFrameBegan = now;
  }
}
