#pragma once

#include <string>
#include <string_view>

#include "bitmap_font.h"
#include "png_io.h"

// An RGBA drawing surface for the contact sheet and the mock screens, drawing the way the game
// does: a handle point, rotation in degrees clockwise on screen, uniform scale, alpha below one
// half skipped.
class Canvas {
 public:
  Canvas(int width, int height, Rgb fill);

  void fillRect(int x, int y, int w, int h, Rgb colour);
  void checkerboard(int x, int y, int w, int h, int square, Rgb a, Rgb b);
  // Draws cell `cell` (cells of cellWidth across the picture) with its point (hx, hy) on (x, y).
  void draw(const RgbaImage& image, int cellWidth, int cell, double x, double y, double hx = 0, double hy = 0,
            double degrees = 0, double scale = 1);
  // Text from the bitmap font, each font pixel a square of `scale` pixels.
  void text(const BitmapFont& font, std::string_view text, int x, int y, int scale, Rgb colour);

  const RgbaImage& image() const { return fImage; }

 private:
  void set(int x, int y, Rgb colour);
  RgbaImage fImage;
};
