#include "platform/sound_data.h"

SoundData::SoundData(int channels, std::vector<int16_t> samples, bool loop)
    : fChannels(channels),
      fLoop(loop),
      fSamples(std::move(samples)),
      fFrames(fSamples.size() / static_cast<size_t>(channels)),
      fReady(fSamples.size() / static_cast<size_t>(channels)) {}

SoundData::SoundData(int channels, size_t frames, bool loop)
    : fChannels(channels), fLoop(loop), fSamples(frames * static_cast<size_t>(channels)), fFrames(frames), fReady(0) {}
