#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// Pictures larger than this on either side are refused before any pixel memory is taken.
constexpr int MAX_IMAGE_SIDE = 8192;

// Where a platform may have a picture's pixels decoded already (the page has the browser decode
// them): fills width * height * 4 bytes of RGBA for the named file and returns true, or returns
// false when it has none, and the file's pixels are decoded here.
using PixelSource = bool (*)(const std::string& name, int width, int height, uint8_t* rgba);

// Decodes a PNG file; throws LoadError naming the file and the fault. Its header is always read
// and checked here, whatever gives its pixels.
DecodedImage decodePngFile(const std::string& path, PixelSource source = nullptr);
// Decodes a PNG held in memory; name is used in the error message.
DecodedImage decodePngMemory(const uint8_t* data, size_t size, const std::string& name,
                             PixelSource source = nullptr);
