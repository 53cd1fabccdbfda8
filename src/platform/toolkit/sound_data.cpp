#include "platform/toolkit/sound_data.h"

#include <algorithm>

SoundData::SoundData(int channels, std::vector<int16_t> samples, bool loop)
    : fChannels(channels),
      fLoop(loop),
      fWhole(std::move(samples)),
      fData(fWhole.data()),
      fSampleCount(fWhole.size()),
      fHeadFrames(fSampleCount / static_cast<size_t>(channels)),
      fFrames(fHeadFrames),
      fReady(fHeadFrames) {}

SoundData::SoundData(int channels, size_t frames, bool loop, TrackWindow window)
    : fChannels(channels),
      fLoop(loop),
      fHeadFrames(frames),
      fFrames(frames),
      fReady(0) {
  if (window.ringFrames > 0 && frames > window.headFrames + window.ringFrames) {
    fHeadFrames = window.headFrames;
    fRingFrames = window.ringFrames;
  }
  fSampleCount = (fHeadFrames + fRingFrames) * static_cast<size_t>(channels);
  // What std::make_unique_for_overwrite does; the browser build's C++ library lacks it.
  fRoom.reset(new int16_t[fSampleCount]);
  fData = fRoom.get();
  if (fRingFrames > 0) fRing = fData + fHeadFrames * static_cast<size_t>(channels);
}

size_t SoundData::startPass() const {
  const size_t reached = fReached.load(std::memory_order_relaxed);
  const size_t wanted = fWantedPass.load(std::memory_order_relaxed);
  if (reached <= wanted) return wanted;
  // The decoder never writes more than one ring past the reached frame, so a pass from here on
  // holds nothing of the old one.
  const size_t start = reached + fRingFrames;
  fWantedPass.store(start, std::memory_order_release);
  return start;
}

void SoundData::reach(size_t position, size_t passStart) const {
  if (fRingFrames == 0) return;
  const size_t frame = passStart + (position > fHeadFrames ? position - fHeadFrames : 0);
  if (frame > fReached.load(std::memory_order_relaxed)) fReached.store(frame, std::memory_order_release);
}

SoundData::Span SoundData::readable(size_t position, size_t passStart) const {
  const auto channels = static_cast<size_t>(fChannels);
  if (position < fHeadFrames) {
    const size_t ready = std::min(readyFrames(), frames());
    if (position >= ready) return {};
    return {fData + position * channels, ready - position};
  }
  if (fRingFrames == 0) return {};
  const size_t frame = passStart + (position - fHeadFrames);
  const size_t written = fWritten.load(std::memory_order_acquire);
  // Read after the written count: a decoder that found the track shorter said so before it
  // wrote the next pass.
  const size_t length = frames();
  if (frame >= written || frame < fReached.load(std::memory_order_relaxed) || position >= length) return {};
  const size_t slot = frame % fRingFrames;
  const size_t count = std::min({written - frame, fRingFrames - slot, length - position});
  return {fRing + slot * channels, count};
}

int16_t* SoundData::ringPointer(size_t& contiguous) {
  const size_t slot = ringWritten() % fRingFrames;
  contiguous = fRingFrames - slot;
  return fRing + slot * static_cast<size_t>(fChannels);
}
