/*
 * Reads a font drawn as text into a BitmapFont and finds its glyphs by code. The reader works line
 * by line and either fills the rows of the glyph opened last or expects a keyword. It insists on
 * increasing codes, and find() depends on that order for its binary search. A fault it detects is
 * thrown with path and line number, so no partly read font is returned.
 */
#include "bitmap_font.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const std::string& path, int line, const std::string& what) {
  throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

const BitmapGlyph* BitmapFont::find(int code) const {
  const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                   [](const BitmapGlyph& glyph, int c) { return glyph.code < c; });
  // lower_bound stops at the first code not below the wanted one, so equality must still be
  // checked: with 65 and 67 present, 66 lands on 67 and gives nullptr.
  return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

// The file holds "cell W H" and "baseline B" once, then per character a line "glyph 0xNN ..."
// followed by H rows of W characters. Lines starting with '#' followed by a blank are comments.
BitmapFont readBitmapFont(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error(path + ": cannot open file");
  BitmapFont font;
  BitmapGlyph* open = nullptr;
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Rows are handled before comments and blank lines, since in a cell one pixel wide the row "#"
    // would otherwise pass for a comment.
    if (open != nullptr && static_cast<int>(open->rows.size()) < font.cellHeight) {
      if (static_cast<int>(line.size()) != font.cellWidth ||
          line.find_first_not_of("#.") != std::string::npos) {
        fail(path, number, "a glyph row must be " + std::to_string(font.cellWidth) + " characters of '#' and '.'");
      }
      open->rows.push_back(line);
      continue;
    }
    if (line.empty() || line.rfind("# ", 0) == 0 || line == "#") continue;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "cell") {
      words >> font.cellWidth >> font.cellHeight;
      if (!words || font.cellWidth <= 0 || font.cellHeight <= 0) fail(path, number, "bad cell size");
    } else if (keyword == "baseline") {
      words >> font.baseline;
      if (!words || font.baseline <= 0) fail(path, number, "bad baseline");
    } else if (keyword == "glyph") {
      if (font.cellWidth == 0 || font.baseline == 0) fail(path, number, "cell and baseline come before the glyphs");
      std::string code;
      words >> code;
      size_t used = 0;
      int value = -1;
      try {
        // Base 0 accepts both 0x41 and 65. The count of used characters exposes trailing junk, as
        // in 0x41z.
        value = std::stoi(code, &used, 0);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != code.size() || value < 0 || value > 0xFFFF) fail(path, number, "bad character code '" + code + "'");
      if (!font.glyphs.empty() && font.glyphs.back().code >= value) fail(path, number, "glyphs must come in increasing code order");
      font.glyphs.push_back(BitmapGlyph{value, {}});
      // Set again after each push_back, which may move the glyphs in memory.
      open = &font.glyphs.back();
    } else {
      fail(path, number, "unknown line '" + line + "'");
    }
  }
  if (open != nullptr && static_cast<int>(open->rows.size()) < font.cellHeight) fail(path, number, "last glyph is cut short");
  if (font.glyphs.empty()) fail(path, number, "no glyphs");
  return font;
}
