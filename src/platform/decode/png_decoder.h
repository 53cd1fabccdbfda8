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

// Decodes a PNG file; throws LoadError naming the file and the fault.
DecodedImage decodePngFile(const std::string& path);
// Decodes a PNG held in memory; name is used in the error message.
DecodedImage decodePngMemory(const uint8_t* data, size_t size, const std::string& name);
