#pragma once

#include <string>
#include <vector>

// A value that moves over time: a start value followed by segments "to V over T seconds".
// Pitches and filter cutoffs glide exponentially (evenly in musical steps), everything else
// linearly. After the last segment the value holds.
class Curve {
 public:
  Curve() = default;
  explicit Curve(float value) : fStart(value) {}

  void addSegment(float to, float seconds) { fSegments.push_back({to, seconds}); }
  void setExponential(bool exponential) { fExponential = exponential; }
  float valueAt(float seconds) const;
  float duration() const;

 private:
  struct Segment {
    float to;
    float seconds;
  };
  float fStart = 0.0f;
  std::vector<Segment> fSegments;
  bool fExponential = false;
};
