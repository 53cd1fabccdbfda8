#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap_font.h"

// Names written into the font's name table.
struct FontNames {
  std::string family;
  std::string version;
  std::string copyright;
};

// Builds a complete TrueType file whose glyphs are the bitmap's pixels as outlines, with
// unitsPerPixel font units per pixel and a fixed advance of one cell. The glyph with code 0, if the
// bitmap has one, becomes .notdef; every other glyph is mapped from its code.
std::vector<uint8_t> buildTrueType(const BitmapFont& font, int unitsPerPixel, const FontNames& names);
