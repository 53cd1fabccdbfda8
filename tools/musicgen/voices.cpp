#include "voices.h"

#include <algorithm>
#include <cmath>

namespace {

// Softens the jump of a saw or pulse edge that falls between samples, which keeps high notes
// from aliasing into a harsh buzz.
float polyBlep(float phase, float step) {
  if (phase < step) {
    const float t = phase / step;
    return t + t - t * t - 1.0f;
  }
  if (phase > 1.0f - step) {
    const float t = (phase - 1.0f) / step;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float wave(Shape shape, float phase, float step, float duty) {
  switch (shape) {
    case Shape::SAW:
      return 2.0f * phase - 1.0f - polyBlep(phase, step);
    case Shape::PULSE: {
      float shifted = phase + 1.0f - duty;
      shifted -= std::floor(shifted);
      // A narrow pulse sits off centre; taking its average away keeps the mix centred on zero.
      return (phase < duty ? 1.0f : -1.0f) + polyBlep(phase, step) - polyBlep(shifted, step) - (2.0f * duty - 1.0f);
    }
    case Shape::TRIANGLE:
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Shape::SINE:
    case Shape::DRUMS:
      break;
  }
  return std::sin(2.0f * PI * phase);
}

float frequencyOf(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

// Level while the key is held: a straight attack, then a fall towards the sustain level.
float heldLevel(const VoiceSettings& voice, float t) {
  if (t < voice.attack) return t / voice.attack;
  return voice.sustain + (1.0f - voice.sustain) * std::exp(-3.0f * (t - voice.attack) / voice.decay);
}

struct Oscillator {
  float ratio;  // of the note's frequency, for unison detuning
  float left;   // gains that place it in the stereo field
  float right;
  float phase;
};

}  // namespace

void renderNote(const VoiceSettings& voice, const NoteEvent& note, Mix& mix) {
  std::vector<Oscillator> oscillators;
  for (int u = 0; u < voice.unison; ++u) {
    const float spread = voice.unison == 1 ? 0.0f : static_cast<float>(u) / static_cast<float>(voice.unison - 1) - 0.5f;
    const float phase = static_cast<float>(u) * 0.37f;
    for (int midi : note.notes) {
      const float angle = (std::clamp(voice.pan + spread * 0.8f, -1.0f, 1.0f) + 1.0f) * PI / 4.0f;
      oscillators.push_back({frequencyOf(midi) * std::exp2(spread * voice.detune / 1200.0f), std::cos(angle),
                             std::sin(angle), phase - std::floor(phase)});
    }
  }
  // Unison oscillators drift in and out of phase, so they add by power.
  const float level = voice.gain / std::sqrt(static_cast<float>(voice.unison));
  const size_t held = note.gateEnd - note.start;
  const size_t released = static_cast<size_t>(voice.release * SAMPLE_RATE);
  const float gateLevel = heldLevel(voice, static_cast<float>(held) / SAMPLE_RATE);
  const bool filtered = voice.lowpass < 19000.0f || voice.filterEnv > 0.0f;
  Filter filters[2];
  const float fullDuty = voice.duty;

  for (size_t i = 0; i < held + released; ++i) {
    const float t = static_cast<float>(i) / SAMPLE_RATE;
    float envelope;
    if (i < held) {
      envelope = heldLevel(voice, t);
    } else {
      const float x = static_cast<float>(i - held) / static_cast<float>(released);
      envelope = gateLevel * (1.0f - x) * (1.0f - x) * (1.0f - x);
    }
    if (filtered && i % 16 == 0) {
      const float cutoff = voice.lowpass + voice.filterEnv * std::exp(-t / voice.filterDecay);
      filters[0].setCutoff(cutoff, 0.8f);
      filters[1].setCutoff(cutoff, 0.8f);
    }
    float bend = 1.0f;
    if (voice.vibratoDepth > 0.0f && t > voice.vibratoDelay) {
      const float depth = voice.vibratoDepth * std::fmin(1.0f, (t - voice.vibratoDelay) / 0.25f);
      bend = std::exp2(depth * std::sin(2.0f * PI * voice.vibratoRate * (t - voice.vibratoDelay)) / 12.0f);
    }
    const float duty = fullDuty + voice.pwmDepth * std::sin(2.0f * PI * voice.pwmRate * t);
    float left = 0.0f;
    float right = 0.0f;
    for (Oscillator& oscillator : oscillators) {
      const float step = oscillator.ratio * bend / SAMPLE_RATE;
      const float sample = wave(voice.shape, oscillator.phase, step, duty);
      oscillator.phase += step;
      oscillator.phase -= std::floor(oscillator.phase);
      left += sample * oscillator.left;
      right += sample * oscillator.right;
    }
    if (filtered) {
      left = filters[0].process(left);
      right = filters[1].process(right);
    }
    const float gain = envelope * level;
    const size_t index = note.start + i;
    if (index >= mix.size()) break;
    mix.left[index] += left * gain;
    mix.right[index] += right * gain;
    mix.echoSend[index] += 0.5f * (left + right) * gain * voice.echo;
  }
}
