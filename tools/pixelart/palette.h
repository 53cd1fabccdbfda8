#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

// The one palette every picture is drawn in: a character per colour, as the pictures are typed.
// The character '.' is reserved for "transparent".
class Palette {
 public:
  static constexpr char TRANSPARENT = '.';

  // Reads lines "<char> <red> <green> <blue> <name...>"; throws std::runtime_error on a fault.
  static Palette read(const std::string& path);

  bool has(char key) const { return fIndex[static_cast<uint8_t>(key)] >= 0; }
  Rgb colour(char key) const { return fColours[static_cast<size_t>(fIndex[static_cast<uint8_t>(key)])]; }
  // Position in the file, which orders the colours inside every written picture.
  int order(char key) const { return fIndex[static_cast<uint8_t>(key)]; }
  const std::vector<char>& keys() const { return fKeys; }

 private:
  std::array<int, 256> fIndex{};
  std::vector<Rgb> fColours;
  std::vector<char> fKeys;
};
