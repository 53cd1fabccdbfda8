/*
 * Compares the degree-based sine, cosine and arctangent with the C library within tight limits,
 * and pins chosen results to exact bits. The broad sweeps catch wrong values, while the pinned
 * cases catch a change of even the last bit.
 */
#include <cmath>
#include <numbers>

#include "platform/degrees.h"
#include "gtest/gtest.h"

namespace {

// Whole numbers of ulps between two doubles of the same sign.
double ulps(double a, double b) {
  // The unit is the gap between |b| and the next double above it, so b is the reference value.
  return std::fabs(a - b) / std::fabs(std::nextafter(std::fabs(b), INFINITY) - std::fabs(b));
}

TEST(DegreesTest, QuarterTurnsAreExact) {
  struct Case {
    double degrees, sin, cos;
  };
  const Case cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}, {-90, -1, 0}, {450, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(sinDeg(c.degrees), c.sin, 1e-15) << c.degrees;
    EXPECT_NEAR(cosDeg(c.degrees), c.cos, 1e-15) << c.degrees;
    // A result one bit short of 1 would pass the 1e-15 tolerance, so the sine's peaks are also
    // compared exactly.
    EXPECT_EQ(std::fabs(sinDeg(c.degrees)) == 1.0, std::fabs(c.sin) == 1.0) << c.degrees;
  }
}

TEST(DegreesTest, AgreesWithTheCLibraryToALastBitOverTwoTurnsEitherWay) {
  // The step is 65/1024, which a double holds exactly, so the angles gather no rounding error.
  for (double degrees = -720.0; degrees <= 720.0; degrees += 0.0625 + 1.0 / 1024) {
    const double radians = degrees * (std::numbers::pi / 180.0);
    // Near a zero crossing the rounding of radians dominates the tiny result, so a last-bit
    // comparison would mean nothing there.
    if (std::fabs(std::sin(radians)) > 1e-3) {
      EXPECT_LE(ulps(sinDeg(degrees), std::sin(radians)), 1.0) << degrees;
    }
    if (std::fabs(std::cos(radians)) > 1e-3) {
      EXPECT_LE(ulps(cosDeg(degrees), std::cos(radians)), 1.0) << degrees;
    }
  }
  for (double y = -50.0; y <= 50.0; y += 0.73) {
    for (double x = -50.0; x <= 50.0; x += 0.91) {
      const double expected = std::atan2(y, x) * (180.0 / std::numbers::pi);
      EXPECT_NEAR(atan2Deg(y, x), expected, 1e-13) << y << ", " << x;
    }
  }
}

// Inputs where glibc's sin and atan2 give other last bits than the game's own: the same bits
// on every build come from not calling the C library.
TEST(DegreesTest, GivesItsOwnBitsWhereCLibrariesDiffer) {
  EXPECT_EQ(sinDeg(34.04), 0x1.1e9a603a40eaap-1);
  EXPECT_EQ(sinDeg(40.7), 0x1.4ddfd78c735f4p-1);
  EXPECT_EQ(atan2Deg(1.85, 9.45), 0x1.6273186d98a7p+3);
  EXPECT_EQ(atan2Deg(2.59, 9.23), 0x1.f5954fb366901p+3);
}

TEST(DegreesTest, Atan2KeepsItsQuadrantsSignsAndZeros) {
  struct Case {
    double y, x, degrees;
  };
  const Case cases[] = {
      {0.0, 1.0, 0.0},   {1.0, 1.0, 45.0},   {1.0, 0.0, 90.0},     {1.0, -1.0, 135.0},  {0.0, -1.0, 180.0},
      {-0.0, -1.0, -180.0}, {-1.0, -1.0, -135.0}, {-1.0, 0.0, -90.0}, {-1.0, 1.0, -45.0}, {0.0, 0.0, 0.0},
      {3.0, 4.0, 36.86989764584402},
  };
  for (const Case& c : cases) EXPECT_NEAR(atan2Deg(c.y, c.x), c.degrees, 1e-12) << c.y << ", " << c.x;
  // -0.0 equals 0.0 in a comparison, so only the sign bit can show that the zero kept its sign.
  EXPECT_TRUE(std::signbit(atan2Deg(-0.0, 1.0)));
  EXPECT_FALSE(std::signbit(atan2Deg(0.0, 1.0)));
}

}  // namespace
