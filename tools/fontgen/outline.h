#pragma once

#include <vector>

#include "bitmap_font.h"

// A point of a glyph outline in font units, x to the right and y up from the baseline.
struct OutlinePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(OutlinePoint, OutlinePoint) = default;
};

using Contour = std::vector<OutlinePoint>;

// The set pixels of a glyph merged into closed outlines made of straight segments only: each
// contour runs clockwise around filled area and counter-clockwise around holes, so the filled
// area always lies on its right, as TrueType expects. Pixels that touch only at a corner get
// contours of their own. unitsPerPixel scales the pixel grid; the baseline row sits at y 0.
std::vector<Contour> traceGlyph(const BitmapGlyph& glyph, int cellWidth, int cellHeight, int baseline,
                                int unitsPerPixel);
