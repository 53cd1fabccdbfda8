#include "platform/decode/png_decoder.h"

#include <png.h>

#include "platform/decode/asset_path.h"
#include "platform/load_error.h"

DecodedImage decodePngFile(const std::string& path) {
  const std::vector<uint8_t> bytes = readWholeFile(path);
  return decodePngMemory(bytes.data(), bytes.size(), path);
}

DecodedImage decodePngMemory(const uint8_t* data, size_t size, const std::string& name) {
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
  if (png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw LoadError(name + ": damaged PNG (" + reason + ")");
  }
  return decoded;
}
