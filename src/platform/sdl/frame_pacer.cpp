#include "platform/sdl/frame_pacer.h"

#include <thread>

void FramePacer::reset(Clock::duration period, bool vsyncRequested) {
  fPeriod = period;
  fTrustVsync = vsyncRequested;
  fStarted = false;
  fSampledFrames = 0;
  fFastFrames = 0;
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

void FramePacer::afterSwap() {
  if (fTrustVsync) watchVsync(Clock::now());
}

void FramePacer::beforeSwap(bool swapping) {
  const Clock::time_point now = Clock::now();
  if ((swapping && fTrustVsync) || !fEnabled) return;
  if (!fStarted) {
    fStarted = true;
    fDeadline = now + fPeriod;
    return;
  }
  if (now < fDeadline) {
    // Sleeping right up to the deadline: the wake-up comes a few tens of microseconds late at
    // most, and the next deadline is set from this one, so the lateness never adds up.
    std::this_thread::sleep_until(fDeadline);
    fDeadline += fPeriod;
  } else {
    // A late frame keeps the rhythm when it is only a little late; after a real stall the
    // rhythm starts again from now instead of rushing frames to catch up.
    fDeadline = now - fDeadline > fPeriod ? now + fPeriod : fDeadline + fPeriod;
  }
}
