/*
 * Mixes the channels into 16-bit stereo. Cueing or pausing an audible channel copies its voice
 * into a tail, which fades out beside whatever the channel plays next. A cue leaves the channel
 * paused, so it stays silent until it is unpaused. mix() cuts a request into blocks, and
 * mixBlock() adds tails and voices into fSum through addVoice(), then clamps and rounds the sums.
 */
#include "platform/toolkit/mixer.h"

#include <algorithm>
#include <cmath>

void Mixer::cue(int channel, const SoundData* sound) {
  if (!valid(channel)) return;
  ChannelState& state = fChannels[channel];
  // Must run before the voice and the paused flag are overwritten: it copies the one and tests the
  // other.
  startTail(state);
  state.voice = Voice{sound, 0, sound != nullptr ? sound->startPass() : 0};
  state.paused = true;
  state.fadeInLeft = 0;
}

void Mixer::setVolume(int channel, float volume) {
  if (!valid(channel)) return;
  fChannels[channel].volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setPaused(int channel, bool paused) {
  if (!valid(channel)) return;
  ChannelState& state = fChannels[channel];
  if (paused) {
    startTail(state);
    state.fadeInLeft = 0;
  } else if (state.paused && state.voice.sound != nullptr && state.voice.position > 0) {
    // Going on from the middle of a sound would jump straight to its current level.
    state.fadeInLeft = FADE_FRAMES;
  }
  state.paused = paused;
}

void Mixer::apply(const MixerCommand& command) {
  switch (command.kind) {
    case MixerCommand::CUE:
      cue(command.channel, command.sound);
      break;
    case MixerCommand::VOLUME:
      setVolume(command.channel, command.volume);
      break;
    case MixerCommand::PAUSE:
      setPaused(command.channel, command.paused);
      break;
  }
}

size_t Mixer::position(int channel) const { return valid(channel) ? fChannels[channel].voice.position : 0; }

bool Mixer::playing(int channel) const { return valid(channel) && audible(fChannels[channel]); }

bool Mixer::audible(const ChannelState& state) { return state.voice.sound != nullptr && !state.paused; }

void Mixer::startTail(ChannelState& state) {
  if (!audible(state)) return;
  // The copy has its own position, so the old sound plays on while the channel changes. Its
  // SoundData must stay alive until the fade is over.
  state.tail = state.voice;
  state.tailVolume = state.volume;
  state.tailLeft = FADE_FRAMES;
}

size_t Mixer::addVoice(Voice& voice, bool cued, float* sum, size_t frames, float gain, float step) {
  size_t done = 0;
  while (done < frames && voice.sound != nullptr) {
    const SoundData& sound = *voice.sound;
    const size_t length = sound.frames();
    if (voice.position >= length) {
      // Without the zero-length test, a looping sound with no frames would wrap here forever and
      // produce nothing.
      if (!sound.loop() || length == 0) {
        voice.sound = nullptr;
        break;
      }
      voice.position = 0;
      voice.passStart = sound.nextPass(voice.passStart);
    }
    if (cued) sound.reach(voice.position, voice.passStart);
    const SoundData::Span span = sound.readable(voice.position, voice.passStart);
    if (span.count == 0) {
      // The decoder has not got this far yet: hold here. (A track that turned out shorter ends
      // or loops at the top of the loop instead.)
      if (voice.position < sound.frames()) break;
      continue;
    }
    const size_t count = std::min(frames - done, span.count);
    const int16_t* source = span.samples;
    float* target = sum + done * 2;
    if (sound.channels() == 1) {
      for (size_t i = 0; i < count; ++i) {
        const float value = static_cast<float>(source[i]) * gain;
        target[2 * i] += value;
        target[2 * i + 1] += value;
        gain += step;
      }
    } else {
      for (size_t i = 0; i < count; ++i) {
        target[2 * i] += static_cast<float>(source[2 * i]) * gain;
        target[2 * i + 1] += static_cast<float>(source[2 * i + 1]) * gain;
        gain += step;
      }
    }
    voice.position += count;
    done += count;
  }
  return done;
}

void Mixer::mix(int16_t* out, size_t frames) {
  while (frames > 0) {
    // fSum holds 256 stereo frames, so a request for 600 is mixed as 256, 256 and 88.
    const size_t count = std::min(frames, BLOCK_FRAMES);
    mixBlock(out, count);
    out += count * 2;
    frames -= count;
  }
}

void Mixer::mixBlock(int16_t* out, size_t frames) {
  constexpr float FADE = static_cast<float>(FADE_FRAMES);
  std::fill(fSum.begin(), fSum.begin() + static_cast<std::ptrdiff_t>(frames * 2), 0.0f);
  for (ChannelState& state : fChannels) {
    if (state.tailLeft > 0) {
      const size_t count = std::min(static_cast<size_t>(state.tailLeft), frames);
      // The gain falls in a straight line to zero: with 55 of 220 frames left it starts at a
      // quarter of tailVolume.
      addVoice(state.tail, false, fSum.data(), count, state.tailVolume * static_cast<float>(state.tailLeft) / FADE,
               -state.tailVolume / FADE);
      // Counts down even when the voice ran short, so a tail lasts no longer than its 220 frames.
      state.tailLeft -= static_cast<int>(count);
    }
    if (!audible(state)) continue;
    size_t done = 0;
    if (state.fadeInLeft > 0) {
      const size_t count = std::min(static_cast<size_t>(state.fadeInLeft), frames);
      // With 165 frames left, 55 have been faded in, so the gain starts at a quarter of the
      // volume.
      const float start = state.volume * static_cast<float>(FADE_FRAMES - state.fadeInLeft) / FADE;
      done = addVoice(state.voice, true, fSum.data(), count, start, state.volume / FADE);
      // Counts only the frames produced, so a fade held up by decoding goes on from the same gain.
      state.fadeInLeft -= static_cast<int>(done);
      if (done < count) continue;
    }
    if (done < frames) addVoice(state.voice, true, fSum.data() + done * 2, frames - done, state.volume, 0.0f);
  }
  for (size_t i = 0; i < frames * 2; ++i) {
    // Channels can add up past 16 bits: a sum of 40000 becomes 32767 here, before a cast that
    // could not hold it.
    const float value = std::clamp(fSum[i], -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(std::lrint(value));
  }
}
