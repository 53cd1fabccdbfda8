#pragma once

#include <cstdint>

// The millisecond clock wraps around after about 49 days; these compare two readings as if it
// did not, as long as they are less than 24 days apart.
inline int32_t clockDifference(int32_t later, int32_t earlier) {
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

inline bool clockReached(int32_t now, int32_t target) { return clockDifference(now, target) >= 0; }

inline int32_t clockAdd(int32_t time, int32_t milliseconds) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(milliseconds));
}
