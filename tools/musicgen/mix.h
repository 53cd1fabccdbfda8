#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

constexpr int SAMPLE_RATE = 44100;
constexpr float PI = std::numbers::pi_v<float>;

// The buses every voice plays into: the dry stereo mix and a mono send to the echo. Anything
// written past the end is dropped.
struct Mix {
  explicit Mix(size_t length) : left(length, 0.0f), right(length, 0.0f), echoSend(length, 0.0f) {}
  size_t size() const { return left.size(); }
  // Adds one sample at `index` placed at `pan` (-1 left .. 1 right) with constant power.
  void add(size_t index, float value, float pan, float echo) {
    if (index >= left.size()) return;
    const float angle = (std::fmin(std::fmax(pan, -1.0f), 1.0f) + 1.0f) * PI / 4.0f;
    left[index] += value * std::cos(angle);
    right[index] += value * std::sin(angle);
    echoSend[index] += value * echo;
  }
  std::vector<float> left;
  std::vector<float> right;
  std::vector<float> echoSend;
};

// A small xorshift generator: the same seed gives the same noise on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : fState(seed * 2654435761u + 0x9e3779b9u) {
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

// Trapezoidal state-variable filter: stable while its cutoff moves.
class Filter {
 public:
  void setCutoff(float cutoff, float q) {
    const float limited = std::fmin(std::fmax(cutoff, 10.0f), 0.45f * SAMPLE_RATE);
    const float g = std::tan(PI * limited / SAMPLE_RATE);
    fK = 1.0f / q;
    fA1 = 1.0f / (1.0f + g * (g + fK));
    fA2 = g * fA1;
    fA3 = g * fA2;
  }
  // Returns the low-pass; band() and high() give the other outputs of the same step.
  float process(float x) {
    const float v3 = x - fIc2;
    const float v1 = fA1 * fIc1 + fA2 * v3;
    const float v2 = fIc2 + fA2 * fIc1 + fA3 * v3;
    fIc1 = 2.0f * v1 - fIc1;
    fIc2 = 2.0f * v2 - fIc2;
    fBand = fK * v1;
    fHigh = x - fK * v1 - v2;
    return v2;
  }
  float band() const { return fBand; }
  float high() const { return fHigh; }

 private:
  float fK = 1.0f, fA1 = 0.0f, fA2 = 0.0f, fA3 = 0.0f;
  float fIc1 = 0.0f, fIc2 = 0.0f;
  float fBand = 0.0f, fHigh = 0.0f;
};
