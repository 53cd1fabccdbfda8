/*
 * Turns a PNG into an ImageRecord with a checked cell layout, and stores records under Image
 * handles. loadImageRecord does the decoding, masking and checking; ImageTable::add then takes the
 * finished record.
 */
#include "platform/decode/image_table.h"

#include "platform/decode/data_files.h"
#include "platform/load_error.h"

namespace {

void makeBlackTransparent(DecodedImage& image) {
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    if (image.rgba[i] == 0 && image.rgba[i + 1] == 0 && image.rgba[i + 2] == 0) image.rgba[i + 3] = 0;
  }
}

}  // namespace

ImageRecord loadImageRecord(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags,
                            PixelSource source) {
  // Negative flags ask for the defaults, masked and filtered.
  if (flags < 0) flags = IMAGE_MASKED | IMAGE_FILTERED;
  ImageRecord record;
  record.path = path;
  record.pixels = decodePngFile(assetPath(path), source);
  // A picture with its own alpha keeps it, black pixels included.
  if ((flags & IMAGE_MASKED) != 0 && !record.pixels.hasAlpha) makeBlackTransparent(record.pixels);
  record.filtered = (flags & IMAGE_FILTERED) != 0;

  if (cellWidth == 0) {
    cellWidth = record.pixels.width;
    cellHeight = record.pixels.height;
    first = 0;
    count = 1;
  }
  record.cellWidth = cellWidth;
  record.cellHeight = cellHeight;
  record.first = first;
  record.count = count;
  // Only whole cells count: 100 x 40 pixels hold three cells of 32 x 32, so first 1 with count 3
  // is refused. The test also avoids dividing by zero.
  const int cells = cellWidth > 0 && cellHeight > 0
                        ? (record.pixels.width / cellWidth) * (record.pixels.height / cellHeight)
                        : 0;
  if (cellWidth <= 0 || cellHeight <= 0 || first < 0 || count <= 0 || first + count > cells) {
    throw LoadError(path + ": " + std::to_string(record.pixels.width) + " x " + std::to_string(record.pixels.height) +
                    " does not hold cells " + std::to_string(first) + " to " + std::to_string(first + count - 1) +
                    " of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight));
  }
  return record;
}

// The id is the record's index. Adding can move the records, so a reference from operator[] must
// not be kept across it.
Image ImageTable::add(ImageRecord record) {
  fRecords.push_back(std::move(record));
  return Image{static_cast<int>(fRecords.size() - 1)};
}
