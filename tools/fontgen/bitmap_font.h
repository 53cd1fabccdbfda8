#pragma once

#include <array>
#include <string>
#include <vector>

// The game's font as a person draws it: one cell of pixels per character, read from a text file.
struct BitmapGlyph {
  int code = 0;
  std::vector<std::string> rows;  // cellHeight rows of cellWidth characters, '#' set, '.' clear

  bool pixel(int x, int y) const { return rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#'; }
};

struct BitmapFont {
  int cellWidth = 0;
  int cellHeight = 0;
  int baseline = 0;  // rows above the baseline; the rest hang below it
  std::vector<BitmapGlyph> glyphs;  // in increasing code order

  // The glyph for a code, or nullptr when the font has none.
  const BitmapGlyph* find(int code) const;
};

// Reads the font source; throws std::runtime_error naming the file, line and fault.
BitmapFont readBitmapFont(const std::string& path);
