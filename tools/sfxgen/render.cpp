/*
 * Turns a recipe into samples. render calls renderVoice for each voice, which adds its output to a
 * shared buffer, and then lays the echo over the whole mix. Within a voice, a sample passes from
 * the oscillator through ring modulation, drive, high-pass, low-pass and formants to the envelope.
 * Phase, noise and filter state carry over from one sample to the next, so samples must be
 * computed in order.
 */
#include "render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A small xorshift generator: the same seed gives the same noise on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : fState(seed * 2654435761u + 0x9e3779b9u) {
    // A zero state would stay zero through the shifts and xors, and next() would return -1
    // forever.
    if (fState == 0) fState = 1;
  }
  // Uniform in [-1, 1).
  float next() {
    fState ^= fState << 13;
    fState ^= fState >> 17;
    fState ^= fState << 5;
    return static_cast<float>(fState >> 8) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t fState;
};

// Trapezoidal state-variable filter: stays stable while its cutoff sweeps.
class Filter {
 public:
  struct Outputs {
    float low;
    float band;  // scaled to unit gain at the centre
    float high;
  };
  Outputs process(float x, float cutoff, float q) {
    // The upper limit, 19845 Hz, keeps the tangent's argument below pi/2, where it would blow up.
    const float limited = std::clamp(cutoff, 10.0f, 0.45f * SAMPLE_RATE);
    const float g = std::tan(PI * limited / SAMPLE_RATE);
    const float k = 1.0f / q;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = x - fIc2;
    const float v1 = a1 * fIc1 + a2 * v3;
    const float v2 = fIc2 + a2 * fIc1 + a3 * v3;
    fIc1 = 2.0f * v1 - fIc1;
    fIc2 = 2.0f * v2 - fIc2;
    return {v2, k * v1, x - k * v1 - v2};
  }

 private:
  float fIc1 = 0.0f;
  float fIc2 = 0.0f;
};

// Subtracts each finished stage from t, so that t counts from the start of the current one. A
// stage of zero length is skipped before its division. With attack 0.01, hold 0.05, decay 0.2,
// shape 2 and sustain level 0, t = 0.11 leaves 0.05 in the decay, giving 0.75 squared, or 0.5625.
float envelope(const VoiceRecipe& voice, float t) {
  auto fall = [&voice](float x) { return std::pow(1.0f - std::clamp(x, 0.0f, 1.0f), voice.shape); };
  if (t < voice.attack) return t / voice.attack;
  t -= voice.attack;
  if (t < voice.hold) return 1.0f;
  t -= voice.hold;
  if (t < voice.decay) return voice.sustainLevel + (1.0f - voice.sustainLevel) * fall(t / voice.decay);
  t -= voice.decay;
  if (t < voice.sustainTime) return voice.sustainLevel;
  t -= voice.sustainTime;
  if (t < voice.release) return voice.sustainLevel * fall(t / voice.release);
  return 0.0f;
}

// Rounds off an edge of a square or saw that falls between two samples, so that high pitches
// do not fold back into a harsh, unrelated buzz.
float polyBlep(float phase, float step) {
  // The correction runs from -1 just after the edge to 0 one step later, and before the edge from
  // 0 up to 1, so both sides meet halfway up the jump.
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

float oscillator(Wave wave, float phase, float step, float duty, float held) {
  switch (wave) {
    case Wave::SINE:
      return std::sin(2.0f * PI * phase);
    case Wave::SQUARE: {
      // Phase counted from the falling edge: at duty 0.25, phase 0.25 becomes 0 and phase 0.5
      // becomes 0.25.
      float falling = phase + 1.0f - duty;
      falling -= std::floor(falling);
      return (phase < duty ? 1.0f : -1.0f) + polyBlep(phase, step) - polyBlep(falling, step);
    }
    case Wave::TRIANGLE:
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::SAW:
      return 2.0f * phase - 1.0f - polyBlep(phase, step);
    case Wave::NOISE:
      return held;
  }
  return 0.0f;
}

// Formant band-passes are narrow at low formants and a little wider above, as in a voice.
constexpr float FORMANT_Q[3] = {6.0f, 9.0f, 11.0f};
constexpr float FORMANT_GAIN[3] = {1.0f, 0.55f, 0.3f};

void renderVoice(const VoiceRecipe& voice, uint32_t seed, std::vector<float>& out) {
  Noise noise(seed);
  Filter lowpass;
  Filter highpass;
  Filter formants[3];
  const bool vocal = voice.formants[0].has_value();
  const size_t first = static_cast<size_t>(std::lround(voice.start * SAMPLE_RATE));
  const size_t count = static_cast<size_t>(std::lround(voice.duration() * SAMPLE_RATE));
  if (out.size() < first + count) out.resize(first + count, 0.0f);
  float phase = 0.0f;
  float held = noise.next();
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / SAMPLE_RATE;
    float x;
    // Noise without a pitch draws a new value for each sample. With one, held changes only when
    // the phase wraps: 4410 Hz gives a step of 0.1, so about every ten samples.
    if (voice.wave == Wave::NOISE && !voice.pitch) {
      x = noise.next();
    } else {
      float frequency = voice.pitch ? voice.pitch->valueAt(t) : 440.0f;
      if (voice.vibratoDepth != 0.0f) {
        frequency *= std::exp2(voice.vibratoDepth * std::sin(2.0f * PI * voice.vibratoRate * t) / 12.0f);
      }
      const float step = frequency / SAMPLE_RATE;
      x = oscillator(voice.wave, phase, step, voice.duty.valueAt(t), held);
      phase += step;
      if (phase >= 1.0f) {
        phase -= std::floor(phase);
        held = noise.next();
      }
    }
    if (voice.ring > 0.0f) x *= std::sin(2.0f * PI * voice.ring * t);
    // Dividing by tanh(drive) keeps an input of 1 at 1, whatever the drive.
    if (voice.drive > 0.0f) x = std::tanh(voice.drive * x) / std::tanh(voice.drive);
    if (voice.highpass) x = highpass.process(x, voice.highpass->valueAt(t), 0.707f).high;
    if (voice.lowpass) x = lowpass.process(x, voice.lowpass->valueAt(t), voice.resonance).low;
    if (vocal) {
      float sum = 0.0f;
      for (int f = 0; f < 3; ++f) {
        sum += FORMANT_GAIN[f] * formants[f].process(x, voice.formants[f]->valueAt(t), FORMANT_Q[f]).band;
      }
      x = sum;
    }
    out[first + i] += x * envelope(voice, t) * voice.gain;
  }
}

}  // namespace

std::vector<float> render(const Recipe& recipe) {
  std::vector<float> out;
  for (size_t v = 0; v < recipe.voices.size(); ++v) {
    // The voice's index shifts the seed, so that two noise voices in a recipe do not play the same
    // sequence.
    renderVoice(recipe.voices[v], recipe.seed + static_cast<uint32_t>(v) * 7919u, out);
  }
  if (recipe.echoDelay > 0.0f && recipe.echoFeedback > 0.0f) {
    const size_t delay = static_cast<size_t>(std::lround(recipe.echoDelay * SAMPLE_RATE));
    // Long enough for the repeats to fall 60 dB.
    const float repeats = std::ceil(std::log(0.001f) / std::log(std::min(recipe.echoFeedback, 0.95f)));
    // A feedback of 0.5 gives 10 repeats; the cap of 0.95 keeps the logarithm below zero and the
    // count at no more than 135.
    out.resize(out.size() + delay * static_cast<size_t>(repeats), 0.0f);
    // Runs forward in place, so out[i - delay] already holds earlier repeats and one pass builds
    // the whole chain.
    for (size_t i = delay; i < out.size(); ++i) out[i] += recipe.echoFeedback * out[i - delay];
  }
  return out;
}
