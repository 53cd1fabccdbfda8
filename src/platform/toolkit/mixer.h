#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/toolkit/sound_data.h"

// One change to a channel, as the audio layers pass it from the game's thread to the mixer's.
struct MixerCommand {
  enum Kind { CUE, VOLUME, PAUSE };
  Kind kind = CUE;
  int channel = -1;
  const SoundData* sound = nullptr;
  float volume = 0.0f;
  bool paused = false;
};

// Mixes the channels of the audio layer into 16-bit stereo at 44100 frames a second. Each channel
// holds one sound with its own volume and pause flag. Sums are taken in float and saturate at the
// 16-bit limits instead of wrapping around. A sound cut off by a new cue or by a pause fades out
// over a few milliseconds, and a resumed sound fades in, so neither clicks.
// Not thread-safe: one thread owns a mixer (the audio layers feed it their commands).
class Mixer {
 public:
  static constexpr int RATE = SoundData::RATE;
  static constexpr int MAX_CHANNELS = 32;
  static constexpr int FADE_FRAMES = 220;  // 5 ms

  // The channel now holds this sound at its beginning, paused; what it played fades out.
  void cue(int channel, const SoundData* sound);
  void setVolume(int channel, float volume);
  // Pausing keeps the position; going on resumes from it.
  void setPaused(int channel, bool paused);

  void apply(const MixerCommand& command);

  // Writes `frames` interleaved stereo frames of the mix and moves every playing channel on.
  void mix(int16_t* out, size_t frames);

  // Frame of its sound that the channel plays next.
  size_t position(int channel) const;
  // True while the channel holds a sound that is neither paused nor over.
  bool playing(int channel) const;

 private:
  struct Voice {
    const SoundData* sound = nullptr;
    size_t position = 0;
    // Where this pass through a track's body starts in the track's ring (see SoundData).
    size_t passStart = 0;
  };
  struct ChannelState {
    Voice voice;
    float volume = 1.0f;
    bool paused = false;
    int fadeInLeft = 0;
    // The sound that was cut off, fading out from the volume it had.
    Voice tail;
    float tailVolume = 0.0f;
    int tailLeft = 0;
  };

  static constexpr size_t BLOCK_FRAMES = 256;

  static bool valid(int channel) { return channel >= 0 && channel < MAX_CHANNELS; }
  static bool audible(const ChannelState& state);
  static void startTail(ChannelState& state);
  // Adds up to `frames` frames of the voice into `sum` (stereo), the gain moving by `step` each
  // frame. Returns the frames produced: fewer when the sound ends or its decoding lags behind.
  // The channel's cued voice publishes how far it has got, so that its track is decoded ahead of
  // it; a fading tail only reads.
  static size_t addVoice(Voice& voice, bool cued, float* sum, size_t frames, float gain, float step);
  void mixBlock(int16_t* out, size_t frames);

  std::array<ChannelState, MAX_CHANNELS> fChannels{};
  std::array<float, BLOCK_FRAMES * 2> fSum{};
};
