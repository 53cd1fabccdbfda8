#pragma once

#include <cstdint>

// PCG32 (O'Neill's permuted congruential generator): small, fast and the same on every compiler
// and standard library, so a seed always gives the same game.
class Random {
 public:
  explicit Random(uint64_t seed = 0) { seed64(seed); }

  void seed64(uint64_t seed);
  uint32_t next();
  // Uniform in [low, high).
  float uniformFloat(float low, float high);
  // Uniform in [low, high], both ends included; swapped bounds are put in order.
  int uniformInt(int low, int high);

 private:
  uint64_t fState = 0;
  static constexpr uint64_t INCREMENT = 1442695040888963407ull;
};
