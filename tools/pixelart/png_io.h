#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"
#include "picture.h"

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
};

// Writes a palette PNG holding only the colours the picture uses, in palette order. Unless the
// picture is opaque scenery, entry 0 is fully transparent, so every sprite has an alpha channel.
// No time or text chunks: the same picture always gives the same bytes.
void writePicturePng(const std::string& path, const Picture& picture, const Palette& palette);
void writeRgbaPng(const std::string& path, const RgbaImage& image);
RgbaImage readPng(const std::string& path);
