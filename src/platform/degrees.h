#pragma once

// The game turns and aims in degrees (0 right, 90 down). The trigonometry is the game's own,
// in double and built only from arithmetic that IEEE 754 fixes to the last bit, because the C
// libraries differ in the last bit of sin, cos and atan2 (glibc's and the browser build's do in a
// few percent of cases), and a replay must give the same hashes on every build.
double sinDeg(double degrees);
double cosDeg(double degrees);
// The angle of (x, y) in degrees, -180 to 180, with atan2's signs and zeros.
double atan2Deg(double y, double x);
