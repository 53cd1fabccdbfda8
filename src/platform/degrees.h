#pragma once

#include <cmath>
#include <numbers>

// The game turns and aims in degrees (0 right, 90 down). The trigonometry runs in double so that
// float positions built from it come out the same on every build.
inline double sinDeg(double degrees) { return std::sin(degrees * (std::numbers::pi / 180.0)); }
inline double cosDeg(double degrees) { return std::cos(degrees * (std::numbers::pi / 180.0)); }
inline double atan2Deg(double y, double x) { return std::atan2(y, x) * (180.0 / std::numbers::pi); }
