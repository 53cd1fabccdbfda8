#include "platform/degrees.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;
constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

// sin and cos near zero, |x + y| <= pi/4 with y the tail of x beyond a double's precision: the
// kernels and minimax coefficients of fdlibm (Sun Microsystems), good to within one last bit.
double sinNear(double x, double y) {
  constexpr double S1 = -1.66666666666666324348e-01;
  constexpr double S2 = 8.33333333332248946124e-03;
  constexpr double S3 = -1.98412698298579493134e-04;
  constexpr double S4 = 2.75573137070700676789e-06;
  constexpr double S5 = -2.50507602534068634195e-08;
  constexpr double S6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double w = z * z;
  const double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
  const double v = z * x;
  return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double cosNear(double x, double y) {
  constexpr double C1 = 4.16666666666666019037e-02;
  constexpr double C2 = -1.38888888888741095749e-03;
  constexpr double C3 = 2.48015872894767294178e-05;
  constexpr double C4 = -2.75573143513906633035e-07;
  constexpr double C5 = 2.08757232129817482790e-09;
  constexpr double C6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double w = z * z;
  const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
  const double half = 0.5 * z;
  const double one = 1.0 - half;
  return one + (((1.0 - one) - half) + (z * r - x * y));
}

// sin of `degrees` shifted by `quarters` quarter turns. The angle in radians comes down to within
// pi/4 of a multiple of pi/2, taken away in two exact pieces and a tail (Cody and Waite), which
// holds for the few turns either way that game angles reach.
double sinQuarters(double degrees, int quarters) {
  constexpr double TWO_OVER_PI = 6.36619772367581382433e-01;
  constexpr double PI_OVER_2_HIGH = 1.57079632673412561417e+00;  // first 33 bits
  constexpr double PI_OVER_2_MIDDLE = 6.07710050630396597660e-11;  // next 33 bits
  constexpr double PI_OVER_2_TAIL = 2.02226624879595063154e-21;   // pi/2 less both
  const double x = degrees * RADIANS_PER_DEGREE;
  const double scaled = x * TWO_OVER_PI;
  const auto nearest = static_cast<int>(scaled + (scaled >= 0.0 ? 0.5 : -0.5));
  const auto n = static_cast<double>(nearest);
  const double high = x - n * PI_OVER_2_HIGH;
  double w = n * PI_OVER_2_MIDDLE;
  const double r = high - w;
  w = n * PI_OVER_2_TAIL - ((high - r) - w);
  const double y0 = r - w;
  const double y1 = (r - y0) - w;
  switch (((nearest + quarters) % 4 + 4) % 4) {
    case 0:
      return sinNear(y0, y1);
    case 1:
      return cosNear(y0, y1);
    case 2:
      return -sinNear(y0, y1);
    default:
      return -cosNear(y0, y1);
  }
}

// atan for 0 <= u <= 1 in radians: beyond tan(15 degrees) the angle is taken from 30 degrees, so
// the series runs only for |u| <= 0.27, where 15 terms reach the last bits.
double atanUnit(double u) {
  constexpr double TAN_15 = 0.2679491924311227;
  constexpr double SQRT_3 = 1.7320508075688772;
  double base = 0.0;
  if (u > TAN_15) {
    u = (u * SQRT_3 - 1.0) / (SQRT_3 + u);
    base = std::numbers::pi / 6.0;
  }
  const double u2 = u * u;
  double sum = 1.0 / 29.0;
  for (int k = 13; k >= 0; --k) sum = 1.0 / static_cast<double>(2 * k + 1) - u2 * sum;
  return base + u * sum;
}

}  // namespace

double sinDeg(double degrees) { return sinQuarters(degrees, 0); }

double cosDeg(double degrees) { return sinQuarters(degrees, 1); }

double atan2Deg(double y, double x) {
  const double across = std::fabs(x);
  const double up = std::fabs(y);
  double radians = 0.0;
  if (across == 0.0 && up == 0.0) {
    radians = 0.0;
  } else if (up > across) {
    radians = std::numbers::pi / 2.0 - atanUnit(across / up);
  } else {
    radians = atanUnit(up / across);
  }
  if (std::signbit(x)) radians = std::numbers::pi - radians;
  const double degrees = radians * DEGREES_PER_RADIAN;
  return std::signbit(y) ? -degrees : degrees;
}
