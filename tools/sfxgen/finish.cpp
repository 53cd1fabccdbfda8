/*
 * Turns raw rendered samples into a finished effect, working in place on one buffer. Cleaning
 * comes first, then a loop that alternates between setting the loudness and bending peaks under
 * the ceiling, since each step disturbs the other.
 */
#include "finish.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render.h"

namespace {

constexpr size_t WINDOW = SAMPLE_RATE / 100;
constexpr float GATE_DB = -20.0f;
constexpr float FADE_IN_SECONDS = 0.002f;
constexpr float FADE_OUT_SECONDS = 0.012f;
// The tail is cut where it has fallen this far below the peak.
constexpr float TAIL_DB = -66.0f;

// For amplitudes, hence the 20: -20 dB gives 0.1.
float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }

float peak(const std::vector<float>& samples) {
  float highest = 0.0f;
  for (float x : samples) highest = std::max(highest, std::fabs(x));
  return highest;
}

// A one-pole high-pass filter: a constant input of 1 comes out as 1, then 0.9995, and keeps
// decaying towards zero.
void removeOffset(std::vector<float>& samples) {
  float previousIn = 0.0f;
  float previousOut = 0.0f;
  for (float& x : samples) {
    const float out = x - previousIn + 0.9995f * previousOut;
    previousIn = x;
    previousOut = out;
    x = out;
  }
}

void trimTail(std::vector<float>& samples) {
  // Relative to the peak, about 0.0005 of it. In pure silence the threshold is 0 and nothing is
  // cut.
  const float threshold = peak(samples) * fromDb(TAIL_DB);
  size_t end = samples.size();
  while (end > 0 && std::fabs(samples[end - 1]) < threshold) --end;
  samples.resize(end);
}

// Raised-cosine fades: the first and the last sample are exactly zero.
void fadeEnds(std::vector<float>& samples) {
  // The quarter limit keeps the two fades apart in short sounds. Below four samples both lengths
  // are 0 and ramp, which divides by the length, is not called.
  const size_t in = std::min(samples.size() / 4, static_cast<size_t>(FADE_IN_SECONDS * SAMPLE_RATE));
  const size_t out = std::min(samples.size() / 4, static_cast<size_t>(FADE_OUT_SECONDS * SAMPLE_RATE));
  auto ramp = [](size_t i, size_t length) {
    return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(length));
  };
  for (size_t i = 0; i < in; ++i) samples[i] *= ramp(i, in);
  for (size_t i = 0; i < out; ++i) samples[samples.size() - 1 - i] *= ramp(i, out);
}

// Bends everything above the knee smoothly under the ceiling; quiet samples are untouched.
void limit(std::vector<float>& samples, float ceiling) {
  const float knee = 0.6f * ceiling;
  for (float& x : samples) {
    const float size = std::fabs(x);
    // With a ceiling of 1 the knee is 0.6, and a sample of 1.0 becomes about 0.90.
    if (size > knee) x = std::copysign(knee + (ceiling - knee) * std::tanh((size - knee) / (ceiling - knee)), x);
  }
}

void scale(std::vector<float>& samples, float factor) {
  for (float& x : samples) x *= factor;
}

}  // namespace

float activeRms(const std::vector<float>& samples) {
  std::vector<double> windows;
  for (size_t begin = 0; begin < samples.size(); begin += WINDOW) {
    const size_t end = std::min(samples.size(), begin + WINDOW);
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    windows.push_back(sum / static_cast<double>(end - begin));
  }
  if (windows.empty()) return 0.0f;
  const double loudest = *std::max_element(windows.begin(), windows.end());
  // These are powers, so the divisor is 10: -20 dB means a hundredth of the loudest window.
  const double gate = loudest * std::pow(10.0, GATE_DB / 10.0);
  double sum = 0.0;
  int count = 0;
  for (double power : windows) {
    if (power >= gate) {
      sum += power;
      ++count;
    }
  }
  // The loudest window passes its own gate, so count is at least 1.
  return static_cast<float>(std::sqrt(sum / count));
}

void finish(std::vector<float>& samples, float levelDb) {
  // An offset left in would hold the tail above the trim threshold, and trimming after the fades
  // would cut off the faded end.
  removeOffset(samples);
  trimTail(samples);
  fadeEnds(samples);
  const float target = fromDb(TARGET_RMS_DBFS + levelDb);
  const float ceiling = fromDb(PEAK_CEILING_DBFS);
  // Limiting lowers the RMS a little, so level and limit again until both hold.
  for (int round = 0; round < 12; ++round) {
    const float rms = activeRms(samples);
    // Silent or empty input has no level to scale by.
    if (rms <= 0.0f) return;
    scale(samples, target / rms);
    if (peak(samples) <= ceiling) return;
    // If all rounds are used up, limiting was the last step, so the ceiling holds and the loudness
    // may fall slightly short.
    limit(samples, ceiling);
  }
}
