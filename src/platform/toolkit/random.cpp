#include "platform/toolkit/random.h"

#include <utility>

void Random::seed64(uint64_t seed) {
  fState = 0;
  next();
  fState += seed;
  next();
}

uint32_t Random::next() {
  const uint64_t old = fState;
  fState = old * 6364136223846793005ull + INCREMENT;
  const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((-rotation) & 31u));
}

float Random::uniformFloat(float low, float high) {
  // 24 random bits give every float in [0, 1) with equal spacing and never reach 1.
  const double unit = static_cast<double>(next() >> 8) / 16777216.0;
  const auto value = static_cast<float>(low + (static_cast<double>(high) - low) * unit);
  // Rounding to float can land on the excluded upper end of a narrow range.
  return (value < high || high <= low) ? value : low;
}

int Random::uniformInt(int low, int high) {
  if (low > high) std::swap(low, high);
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  // Rejection keeps every value equally likely whatever the span.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t draw = next();
  while (draw >= limit) draw = next();
  return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(draw % span));
}
