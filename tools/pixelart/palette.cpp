/*
 * Loads the palette from text, one colour per line, and stops at the first faulty line with its
 * number. A key's index is its colour's place in the list, so the order of lines in the file
 * matters.
 */
#include "palette.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

Palette Palette::read(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error(path + ": cannot open file");
  Palette palette;
  // Zero is a valid index, so unused keys need -1; the duplicate check below relies on it.
  palette.fIndex.fill(-1);
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key;
    int r = -1, g = -1, b = -1;
    // Anything after the three numbers, such as the name, is ignored.
    words >> key >> r >> g >> b;
    const auto where = path + ":" + std::to_string(number) + ": ";
    if (!words || key.size() != 1 || r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255) {
      throw std::runtime_error(where + "expected '<char> <red> <green> <blue> <name>'");
    }
    const char k = key[0];
    // A '#' gets here only when blanks precede it; at the line's start it marks a comment.
    if (k == TRANSPARENT || k == '#' || palette.has(k)) throw std::runtime_error(where + "character '" + key + "' is taken");
    palette.fIndex[static_cast<uint8_t>(k)] = static_cast<int>(palette.fColours.size());
    palette.fColours.push_back(Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
    palette.fKeys.push_back(k);
  }
  if (palette.fColours.empty()) throw std::runtime_error(path + ": no colours");
  return palette;
}
