/*
 * Moves pictures to and from PNG files through libpng's simplified API, where one png_image struct
 * carries size, format and error text from call to call. Character-keyed pictures become
 * colour-mapped files by way of a table from key to colormap entry; RGBA pictures pass through
 * without one. A libpng failure is thrown as std::runtime_error with the path in front.
 */
#include "png_io.h"

#include <png.h>

#include <stdexcept>

void writePicturePng(const std::string& path, const Picture& picture, const Palette& palette) {
  // Indexed by the key's byte value; -1 marks a key without a colormap entry. The unsigned casts
  // keep a negative char from indexing before the table.
  std::vector<int> entryOf(256, -1);
  std::vector<uint8_t> colormap;
  if (!picture.opaque) {
    entryOf[static_cast<uint8_t>(Palette::TRANSPARENT)] = 0;
    colormap.insert(colormap.end(), {0, 0, 0, 0});
  }
  for (const char key : palette.keys()) {
    bool used = false;
    for (const char c : picture.pixels) used = used || c == key;
    if (!used) continue;
    // An entry takes four bytes, so the size before the insert gives the new number: with 8 bytes
    // present this colour becomes entry 2.
    entryOf[static_cast<uint8_t>(key)] = static_cast<int>(colormap.size() / 4);
    const Rgb rgb = palette.colour(key);
    colormap.insert(colormap.end(), {rgb.r, rgb.g, rgb.b, 255});
  }
  std::vector<uint8_t> indices;
  indices.reserve(picture.pixels.size());
  for (const char c : picture.pixels) {
    const int entry = entryOf[static_cast<uint8_t>(c)];
    // Reached by a transparent pixel in an opaque picture, and equally by a key the palette does
    // not list.
    if (entry < 0) throw std::runtime_error(path + ": scenery may not be transparent");
    indices.push_back(static_cast<uint8_t>(entry));
  }
  if (colormap.size() / 4 > 256) throw std::runtime_error(path + ": more than 256 colours");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
  if (png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, colormap.data()) == 0) {
    throw std::runtime_error(path + ": " + image.message);
  }
}

void writeRgbaPng(const std::string& path, const RgbaImage& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error(path + ": " + image.message);
  }
}

RgbaImage readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) throw std::runtime_error(path + ": " + image.message);
  // Must be set before the buffer is sized: PNG_IMAGE_SIZE works from it, giving 4 bytes per pixel
  // here.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error(path + ": " + image.message);
  }
  return result;
}
