/*
 * Turns text sources into grids of palette characters and reshapes such grids for icons. readStrip
 * works through a file statement by statement, either handing it to the scenery painter or filling
 * a strip cell by cell, and calls itself when a cell is borrowed from another file. Errors are
 * thrown with the file and mostly the line, so a caller never receives a half-read picture.
 * scaledUp and extendedTo build new pictures and leave their input as it was.
 */
#include "picture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "scenery.h"

namespace {

// The cells lie side by side in one picture, cell i starting at column i * cellWidth. Zero in
// cellWidth or cells means that statement has not been read yet.
struct Strip {
  Picture picture;
  int cellWidth = 0;
  int cellHeight = 0;
  int cells = 0;
};

Strip readStrip(const std::string& path, const Palette& palette, int depth);

// Counts every line it reads, including blanks and comments, so fail names the line as an editor
// shows it. The number is that of the last line read, so fail must be called before reading on.
class Reader {
 public:
  Reader(const std::string& path) : fPath(path), fFile(path) {
    if (!fFile) throw std::runtime_error(path + ": cannot open file");
  }

  // The next line that is not blank or a comment; false at the end of the file.
  bool nextStatement(std::string& line) {
    while (nextLine(line)) {
      if (!line.empty() && line[0] != '#') return true;
    }
    return false;
  }
  // Grid rows are read through this directly: there a blank line or a leading '#' is not skipped
  // but checked like any other row.
  bool nextLine(std::string& line) {
    if (!std::getline(fFile, line)) return false;
    ++fNumber;
    // Files with Windows line ends would otherwise have rows one character too wide.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(fPath + ":" + std::to_string(fNumber) + ": " + what);
  }
  int number() const { return fNumber; }

 private:
  std::string fPath;
  std::ifstream fFile;
  int fNumber = 0;
};

// Both strips must have the same cell size, which the caller checks. Mirroring cell 2 of width 8
// fills the target's first column from source column 16 + 7 = 23.
void copyCell(const Strip& from, int fromCell, Strip& to, int toCell, bool mirror) {
  for (int y = 0; y < to.cellHeight; ++y) {
    for (int x = 0; x < to.cellWidth; ++x) {
      const int sourceX = fromCell * from.cellWidth + (mirror ? from.cellWidth - 1 - x : x);
      to.picture.at(toCell * to.cellWidth + x, y) = from.picture.at(sourceX, y);
    }
  }
}

Strip readStrip(const std::string& path, const Palette& palette, int depth) {
  // The first file has depth 0, so a chain may be five files long. Files that name each other in a
  // loop run into this limit instead of recursing forever; a longer chain without a loop is
  // refused too.
  if (depth > 4) throw std::runtime_error(path + ": pictures refer to each other in a circle");
  Reader reader(path);
  std::string line;
  Strip strip;
  std::vector<bool> defined;
  while (reader.nextStatement(line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "scenery") {
      std::string kind;
      int width = 0, height = 0;
      words >> kind >> width >> height;
      if (!words || width <= 0 || height <= 0) reader.fail("expected 'scenery <kind> <width> <height>'");
      // The rest of the file belongs to the recipe, so no other keyword can follow. Each line
      // keeps its number, because the reader has moved on by the time the recipe is painted.
      std::vector<RecipeLine> recipe;
      while (reader.nextStatement(line)) recipe.push_back({reader.number(), line});
      strip.picture = paintScenery(path, kind, width, height, recipe, palette);
      strip.picture.opaque = true;
      strip.cellWidth = width;
      strip.cellHeight = height;
      strip.cells = 1;
      return strip;
    }
    if (keyword == "size") {
      words >> strip.cellWidth >> strip.cellHeight;
      if (!words || strip.cellWidth <= 0 || strip.cellHeight <= 0) reader.fail("expected 'size <width> <height>'");
    } else if (keyword == "cells") {
      words >> strip.cells;
      if (!words || strip.cells <= 0) reader.fail("expected 'cells <count>'");
      if (strip.cellWidth == 0) reader.fail("'size' comes before 'cells'");
      // The grid is allocated here, which is why the size has to be known first.
      strip.picture = Picture(strip.cellWidth * strip.cells, strip.cellHeight, Palette::TRANSPARENT);
      defined.assign(static_cast<size_t>(strip.cells), false);
    } else if (keyword == "cell") {
      int index = -1;
      words >> index;
      // Before 'cells' the count is 0, so every index fails here and `defined` is never read while
      // empty.
      if (!words || index < 0 || index >= strip.cells) reader.fail("cell number out of range (or 'cells' missing)");
      if (defined[static_cast<size_t>(index)]) reader.fail("cell " + std::to_string(index) + " is given twice");
      defined[static_cast<size_t>(index)] = true;
      std::string operation;
      // Without a further word the cell's rows follow as text; with one, the cell is a repeat and
      // has no rows.
      if (words >> operation) {
        int from = -1;
        std::string other;
        words >> from;
        // The file name is optional: if it is missing, `other` stays empty and the cell comes from
        // this strip.
        words >> other;
        if (from < 0 || (operation != "mirror" && operation != "copy")) {
          reader.fail("expected 'cell <n>', 'cell <n> mirror <m> [file]' or 'cell <n> copy <m> [file]'");
        }
        Strip source;
        // The name is resolved against the folder of the file that mentions it, not the working
        // directory.
        if (!other.empty()) {
          source = readStrip((std::filesystem::path(path).parent_path() / other).string(), palette, depth + 1);
        } else {
          source = strip;
          if (from >= index) reader.fail("a cell can only repeat an earlier cell of its own file");
        }
        // The last test matters for other files, whose cell count is unknown until they are read.
        // A scenery counts as one cell, so only its cell 0 can be repeated.
        if (source.cellWidth != strip.cellWidth || source.cellHeight != strip.cellHeight || from >= source.cells) {
          reader.fail("the cell to repeat does not exist or differs in size");
        }
        copyCell(source, from, strip, index, operation == "mirror");
        continue;
      }
      for (int y = 0; y < strip.cellHeight; ++y) {
        if (!reader.nextLine(line)) reader.fail("the picture ends inside cell " + std::to_string(index));
        // An exact width keeps every write inside its own cell; a longer row would spill into the
        // next one.
        if (static_cast<int>(line.size()) != strip.cellWidth) {
          reader.fail("row is " + std::to_string(line.size()) + " characters, the cell is " +
                      std::to_string(strip.cellWidth) + " wide");
        }
        for (int x = 0; x < strip.cellWidth; ++x) {
          const char c = line[static_cast<size_t>(x)];
          if (c != Palette::TRANSPARENT && !palette.has(c)) reader.fail(std::string("'") + c + "' is not in the palette");
          strip.picture.at(index * strip.cellWidth + x, y) = c;
        }
      }
    } else {
      reader.fail("unknown line '" + line + "'");
    }
  }
  if (strip.cells == 0) reader.fail("no cells");
  // A forgotten cell would otherwise pass unnoticed as a fully transparent one.
  for (int i = 0; i < strip.cells; ++i) {
    if (!defined[static_cast<size_t>(i)]) reader.fail("cell " + std::to_string(i) + " is missing");
  }
  return strip;
}

}  // namespace

Picture readPicture(const std::string& path, const Palette& palette) { return readStrip(path, palette, 0).picture; }

Picture scaledUp(const Picture& picture, int factor) {
  Picture scaled(picture.width * factor, picture.height * factor, Palette::TRANSPARENT);
  scaled.opaque = picture.opaque;
  for (int y = 0; y < scaled.height; ++y) {
    // Integer division repeats each source pixel: with factor 3, columns 0 to 2 read column 0 and
    // columns 3 to 5 read column 1.
    for (int x = 0; x < scaled.width; ++x) scaled.at(x, y) = picture.at(x / factor, y / factor);
  }
  return scaled;
}

// Works in two steps: gaps inside the picture are filled along their rows, then the border is
// grown from the filled copy. The other order would carry transparent edge pixels out into the
// border.
Picture extendedTo(const Picture& picture, int size) {
  if (size < picture.width || size < picture.height) {
    throw std::runtime_error("a picture of " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                             " does not fit in " + std::to_string(size) + " x " + std::to_string(size));
  }
  // A launcher's mask needs every pixel: a transparent one first takes its row's nearest colour.
  Picture filled = picture;
  for (int y = 0; y < filled.height; ++y) {
    for (int x = 0; x < filled.width; ++x) {
      // Searches outwards one step at a time, the left side winning a tie: ".a..b" becomes
      // "aaabb". It reads the untouched `picture`, so colours just filled in do not spread
      // further.
      for (int reach = 1; picture.at(x, y) == Palette::TRANSPARENT && reach < filled.width; ++reach) {
        const int leftX = std::max(x - reach, 0);
        const int rightX = std::min(x + reach, filled.width - 1);
        const char near = picture.at(leftX, y) != Palette::TRANSPARENT ? picture.at(leftX, y) : picture.at(rightX, y);
        if (near == Palette::TRANSPARENT) continue;
        filled.at(x, y) = near;
        // Needed because the loop tests `picture`, where this pixel stays transparent.
        break;
      }
    }
  }
  Picture extended(size, size, Palette::TRANSPARENT);
  extended.opaque = true;
  // An odd remainder goes to the right and the bottom: width 8 in size 11 leaves 1 column on the
  // left and 2 on the right.
  const int left = (size - picture.width) / 2;
  const int top = (size - picture.height) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Positions outside the picture snap to its edge. For width 8 in size 12, `left` is 2, so
      // column 0 gives -2 and reads 0, while column 11 gives 9 and reads 7.
      const int nearestX = std::clamp(x - left, 0, picture.width - 1);
      const int nearestY = std::clamp(y - top, 0, picture.height - 1);
      extended.at(x, y) = filled.at(nearestX, nearestY);
    }
  }
  return extended;
}
