/*
 * Finds a curve's value by walking its segments, subtracting the length of each one already
 * passed.
 */
#include "curve.h"

#include <cmath>

float Curve::valueAt(float seconds) const {
  float from = fStart;
  for (const Segment& segment : fSegments) {
    // At a boundary the next segment takes over, so one of zero length makes the value jump.
    if (seconds < segment.seconds) {
      const float x = segment.seconds > 0.0f ? seconds / segment.seconds : 1.0f;
      if (fExponential && from > 0.0f && segment.to > 0.0f) {
        // Halfway from 100 to 400 this gives 200, where the linear path gives 250.
        return from * std::pow(segment.to / from, x);
      }
      return from + (segment.to - from) * x;
    }
    seconds -= segment.seconds;
    from = segment.to;
  }
  return from;
}

float Curve::duration() const {
  float total = 0.0f;
  for (const Segment& segment : fSegments) total += segment.seconds;
  return total;
}
