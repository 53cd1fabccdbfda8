/*
 * Builds a sound either whole, with every frame ready at once, or as unfilled room whose ready
 * count starts at zero.
 */
#include "platform/sound_data.h"

// fData and fSampleCount read fWhole, so it must be declared before them. 2000 samples in two
// channels give 1000 frames.
SoundData::SoundData(int channels, std::vector<int16_t> samples, bool loop)
    : fChannels(channels),
      fLoop(loop),
      fWhole(std::move(samples)),
      fData(fWhole.data()),
      fSampleCount(fWhole.size()),
      fFrames(fSampleCount / static_cast<size_t>(channels)),
      fReady(fSampleCount / static_cast<size_t>(channels)) {}

SoundData::SoundData(int channels, size_t frames, bool loop)
    : fChannels(channels),
      fLoop(loop),
      // What std::make_unique_for_overwrite does; the browser build's C++ library lacks it.
      fRoom(new int16_t[frames * static_cast<size_t>(channels)]),
      fData(fRoom.get()),
      fSampleCount(frames * static_cast<size_t>(channels)),
      fFrames(frames),
      fReady(0) {}
