/*
 * Paints opaque pixels into an RGBA image held in memory. Rectangles, checkerboards, rotated
 * pictures and text all end in set, which drops whatever falls outside the image, so callers may
 * place things partly or wholly off the edge. Later drawing replaces earlier drawing; nothing is
 * blended.
 */
#include "canvas.h"

#include <cmath>

Canvas::Canvas(int width, int height, Rgb fill) {
  fImage.width = width;
  fImage.height = height;
  fImage.rgba.resize(static_cast<size_t>(width * height * 4));
  fillRect(0, 0, width, height, fill);
}

void Canvas::set(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= fImage.width || y >= fImage.height) return;
  uint8_t* p = &fImage.rgba[static_cast<size_t>((y * fImage.width + x) * 4)];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
  p[3] = 255;
}

void Canvas::fillRect(int x, int y, int w, int h, Rgb colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, colour);
}

// Squares are counted from the board's own corner, which has colour a. With square 8, pixel (9, 3)
// lies in square (1, 0), an odd sum, so it gets b. `square` must not be zero.
void Canvas::checkerboard(int x, int y, int w, int h, int square, Rgb a, Rgb b) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) set(x + i, y + j, ((i / square + j / square) & 1) != 0 ? b : a);
}

void Canvas::draw(const RgbaImage& image, int cellWidth, int cell, double x, double y, double hx, double hy,
                  double degrees, double scale) {
  const int cellHeight = image.height;
  const double radians = degrees * 3.14159265358979 / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  // Width plus height exceeds the diagonal, so the box holds the cell at any angle as long as the
  // handle lies within it.
  const double reach = (cellWidth + cellHeight) * scale + 2;
  // For every screen pixel near the picture, find the picture point under its centre.
  for (int j = static_cast<int>(y - reach); j <= static_cast<int>(y + reach); ++j) {
    for (int i = static_cast<int>(x - reach); i <= static_cast<int>(x + reach); ++i) {
      const double dx = i + 0.5 - x, dy = j + 0.5 - y;
      // The inverse of the drawing transform, so enlarging leaves no holes. At 90 degrees and
      // scale 2, a pixel 4 below (x, y) reads the point 2 to the right of the handle.
      const double u = (c * dx + s * dy) / scale + hx;
      const double v = (-s * dx + c * dy) / scale + hy;
      // Tested before the casts, which would turn -0.5 into 0; it also keeps neighbouring cells
      // out.
      if (u < 0 || v < 0 || u >= cellWidth || v >= cellHeight) continue;
      const int px = cell * cellWidth + static_cast<int>(u);
      const uint8_t* p = &image.rgba[static_cast<size_t>((static_cast<int>(v) * image.width + px) * 4)];
      if (p[3] < 128) continue;
      set(i, j, Rgb{p[0], p[1], p[2]});
    }
  }
}

void Canvas::text(const BitmapFont& font, std::string_view text, int x, int y, int scale, Rgb colour) {
  for (const char ch : text) {
    if (const BitmapGlyph* glyph = font.find(static_cast<unsigned char>(ch))) {
      for (int gy = 0; gy < font.cellHeight; ++gy)
        for (int gx = 0; gx < font.cellWidth; ++gx)
          if (glyph->pixel(gx, gy)) fillRect(x + gx * scale, y + gy * scale, scale, scale, colour);
    }
    // A character without a glyph still takes up its width.
    x += font.cellWidth * scale;
  }
}
