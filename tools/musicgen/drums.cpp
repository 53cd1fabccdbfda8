/*
 * Synthesises drum hits sample by sample. renderDrum works out the letter's length, pan and filter
 * once, then calls one sound function per sample with the time since the hit began and adds the
 * result to the mix. The sound functions keep nothing themselves: the phase, noise generator and
 * filter live in renderDrum and are passed by reference, so a hit starts fresh and overlapping
 * hits do not disturb one another.
 */
#include "drums.h"

#include <cctype>
#include <cmath>

namespace {

struct Hit {
  float seconds;
  float pan;
};

// A kick: a sine that drops fast from a knock to a low boom.
float kick(float t, float& phase, Noise& noise) {
  // Falls from 166 Hz at t = 0 towards 46 Hz; after 30 ms it is near 90 Hz.
  const float frequency = 46.0f + 120.0f * std::exp(-t / 0.03f);
  // Phase counts cycles and is summed step by step, because multiplying a changing frequency by t
  // would give the wrong pitch.
  phase += frequency / SAMPLE_RATE;
  const float body = std::sin(2.0f * PI * phase) * std::exp(-t / 0.17f);
  const float click = noise.next() * std::exp(-t / 0.002f) * 0.25f;
  return std::tanh(1.6f * (body + click));
}

// A snare: two drum-head tones under a burst of bright noise.
float snare(float t, Noise& noise, Filter& filter) {
  const float tone = (std::sin(2.0f * PI * 185.0f * t) + 0.6f * std::sin(2.0f * PI * 330.0f * t)) * std::exp(-t / 0.05f);
  // Run for its high() output, which belongs to the latest process call; the returned low-pass is
  // not needed.
  filter.process(noise.next());
  return 0.45f * tone + 0.9f * filter.high() * std::exp(-t / 0.09f);
}

float hat(float t, float decay, Noise& noise, Filter& filter) {
  filter.process(noise.next());
  return filter.high() * std::exp(-t / decay);
}

// A clap: three quick slaps of band-passed noise and a short tail.
float clap(float t, Noise& noise, Filter& filter) {
  filter.process(noise.next());
  float envelope = std::exp(-t / 0.08f) * 0.6f;
  // By 11 ms the first slap is down to about a tenth, so the next stands out as a new stroke.
  for (float slap : {0.0f, 0.011f, 0.023f}) {
    if (t >= slap) envelope += std::exp(-(t - slap) / 0.005f);
  }
  return filter.band() * envelope;
}

float tom(float t, float& phase) {
  phase += (82.0f + 40.0f * std::exp(-t / 0.05f)) / SAMPLE_RATE;
  return std::sin(2.0f * PI * phase) * std::exp(-t / 0.2f);
}

Hit hitOf(char upper) {
  switch (upper) {
    case 'K':
      return {0.5f, 0.0f};
    case 'S':
      return {0.35f, 0.05f};
    case 'H':
      return {0.1f, 0.3f};
    case 'O':
      return {0.5f, 0.3f};
    case 'C':
      return {2.2f, -0.25f};
    case 'P':
      return {0.35f, -0.1f};
    default:
      return {0.6f, -0.15f};
  }
}

}  // namespace

void renderDrum(const VoiceSettings& voice, char letter, size_t start, uint32_t seed, Mix& mix) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const float strength = upper == letter ? 1.0f : 0.5f;
  const Hit hit = hitOf(upper);
  Noise noise(seed);
  Filter filter;
  switch (upper) {
    case 'S':
      filter.setCutoff(1800.0f, 0.7f);
      break;
    case 'H':
    case 'O':
      filter.setCutoff(7500.0f, 0.7f);
      break;
    case 'C':
      filter.setCutoff(4500.0f, 0.6f);
      break;
    case 'P':
      filter.setCutoff(1200.0f, 1.6f);
      break;
    default:
      break;
  }
  float phase = 0.0f;
  const size_t length = static_cast<size_t>(hit.seconds * SAMPLE_RATE);
  // The last few milliseconds fade to zero so that no hit ends on a step.
  const size_t fade = SAMPLE_RATE / 200;
  for (size_t i = 0; i < length; ++i) {
    const float t = static_cast<float>(i) / SAMPLE_RATE;
    float x = 0.0f;
    switch (upper) {
      case 'K':
        x = kick(t, phase, noise);
        break;
      case 'S':
        x = snare(t, noise, filter);
        break;
      case 'H':
        x = 0.55f * hat(t, 0.022f, noise, filter);
        break;
      case 'O':
        x = 0.4f * hat(t, 0.09f, noise, filter);
        break;
      case 'C':
        x = 0.3f * hat(t, 0.6f, noise, filter);
        break;
      case 'P':
        x = clap(t, noise, filter);
        break;
      default:
        x = tom(t, phase);
        break;
    }
    // The fade is 220 samples: a kick of 22050 samples is scaled by 219/220 at sample 21831 and by
    // 1/220 at its last.
    if (i + fade > length) x *= static_cast<float>(length - i) / static_cast<float>(fade);
    mix.add(start + i, x * strength * voice.gain, voice.pan + hit.pan, voice.echo);
  }
}
