#pragma once

#include <string>
#include <vector>

#include "palette.h"

// A picture as palette characters, rows top to bottom; '.' is transparent.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<char> pixels;
  bool opaque = false;  // scenery covers the screen and is written without transparency

  Picture() = default;
  Picture(int w, int h, char fill) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
  char at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  char& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Reads a picture source: either a strip of cells typed as text grids, or a scenery recipe
// ("scenery sky" / "scenery ground"). Other sources it names are read from the same folder.
// Throws std::runtime_error naming the file, the line and the fault.
Picture readPicture(const std::string& path, const Palette& palette);

// The picture with every pixel made a square of factor x factor pixels, for icons drawn small and
// shown large: whole multiples keep pixel art sharp.
Picture scaledUp(const Picture& picture, int factor);

// The picture in the middle of a square of size x size pixels, every pixel around it taking the
// colour of the picture's nearest one, so sky goes on upwards and ground downwards, and with no
// transparent pixel: an icon that a launcher may cut to any shape, its drawing inside the part that
// every shape keeps.
Picture extendedTo(const Picture& picture, int size);
