#pragma once

#include <string>
#include <vector>

#include "platform/decode/png_decoder.h"
#include "platform/platform.h"

// A loaded picture or strip as both platforms keep it: the decoded pixels (black already made
// transparent when masked), the cell layout and the drawing handle.
struct ImageRecord {
  std::string path;
  DecodedImage pixels;
  int cellWidth = 0;
  int cellHeight = 0;
  int first = 0;
  int count = 1;
  bool filtered = false;
  float handleX = 0.0f;
  float handleY = 0.0f;

  int columns() const { return cellWidth > 0 ? pixels.width / cellWidth : 0; }
};

// Loads "graphics/..." beside the program. A single picture is a strip of one cell of its whole
// size (cellWidth 0). Throws LoadError when the file is missing, damaged or too small for the strip.
ImageRecord loadImageRecord(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags,
                            PixelSource source = nullptr);

class ImageTable {
 public:
  Image add(ImageRecord record);
  ImageRecord& operator[](Image image) { return fRecords.at(static_cast<size_t>(image.id)); }
  const ImageRecord& operator[](Image image) const { return fRecords.at(static_cast<size_t>(image.id)); }
  size_t size() const { return fRecords.size(); }

 private:
  std::vector<ImageRecord> fRecords;
};
