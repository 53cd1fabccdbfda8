#include "platform/decode/png_decoder.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

#include "platform/decode/data_files.h"
#include "platform/load_error.h"

namespace {

uint32_t bigEndian(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// Browsers' decoders forgive damage that this one refuses (they skip the chunks' checksums), so
// pixels decoded elsewhere are taken only for a file whose every chunk is whole and intact.
bool chunksIntact(const uint8_t* data, size_t size) {
  size_t at = 8;
  while (size - at >= 12) {
    const uint32_t length = bigEndian(data + at);
    if (length > size - at - 12) return false;
    const uLong sum = crc32(crc32(0L, Z_NULL, 0), data + at + 4, static_cast<uInt>(length) + 4);
    if (sum != bigEndian(data + at + 8 + length)) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 12 + size_t{length};
  }
  return false;
}

}  // namespace

DecodedImage decodePngFile(const std::string& path, PixelSource source) {
  const std::vector<uint8_t> bytes = readWholeFile(path);
  return decodePngMemory(bytes.data(), bytes.size(), path, source);
}

DecodedImage decodePngMemory(const uint8_t* data, size_t size, const std::string& name, PixelSource source) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) throw LoadError(name + ": not a PNG file");

  // Only the header is read here, so an absurd size is refused before any pixel memory is taken.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data, size) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw LoadError(name + ": damaged PNG (" + reason + ")");
  }
  if (image.width == 0 || image.height == 0 || image.width > MAX_IMAGE_SIDE || image.height > MAX_IMAGE_SIDE) {
    const std::string size_text = std::to_string(image.width) + " x " + std::to_string(image.height);
    png_image_free(&image);
    throw LoadError(name + ": PNG size " + size_text + " is out of range");
  }

  DecodedImage decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  decoded.rgba.resize(PNG_IMAGE_SIZE(image));
  if (source != nullptr && chunksIntact(data, size) &&
      source(name, decoded.width, decoded.height, decoded.rgba.data())) {
    png_image_free(&image);
    return decoded;
  }
  if (png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw LoadError(name + ": damaged PNG (" + reason + ")");
  }
  return decoded;
}
