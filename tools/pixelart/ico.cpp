/*
 * Packs several PNG pictures into one icon file. Each source is decoded, checked and encoded again
 * as RGBA, then the whole file is built in memory: a header, one directory entry per picture, and
 * the PNG data. Nothing is written until every picture has been encoded, so a bad source leaves an
 * existing file untouched.
 */
#include "ico.h"

#include <png.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "png_io.h"

namespace {

struct IconImage {
  uint32_t side = 0;
  std::vector<uint8_t> png;
};

IconImage encodedRgba(const std::string& path) {
  const RgbaImage picture = readPng(path);
  // The directory stores a side in a single byte, with 0 for 256, so larger pictures cannot be
  // described.
  if (picture.width != picture.height || picture.width < 1 || picture.width > 256) {
    throw std::runtime_error(path + ": an icon is square and 1 to 256 pixels wide");
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer, libpng only reports the size needed, which the second call then gets as its
  // limit.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error(path + ": " + image.message);
  }
  IconImage icon{static_cast<uint32_t>(picture.width), std::vector<uint8_t>(size)};
  if (png_image_write_to_memory(&image, icon.png.data(), &size, 0, picture.rgba.data(), 0, nullptr) == 0) {
    throw std::runtime_error(path + ": " + image.message);
  }
  // The second call sets `size` to the bytes really written; any surplus would otherwise end up in
  // the file and its offsets.
  icon.png.resize(size);
  return icon;
}

// Lowest byte first, whatever the machine's own order: 288 in two bytes gives 32, 1.
void putLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void writeIco(const std::string& path, const std::vector<std::string>& pngPaths) {
  std::vector<IconImage> images;
  for (const std::string& png : pngPaths) images.push_back(encodedRgba(png));
  std::vector<uint8_t> out;
  putLittle(out, 0, 2);
  putLittle(out, 1, 2);  // an icon, not a cursor
  putLittle(out, static_cast<uint32_t>(images.size()), 2);
  // The data begins after the 6-byte header and the 16-byte entries: at 38 for two pictures.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const IconImage& image : images) {
    const uint32_t side = image.side == 256 ? 0 : image.side;  // 0 stands for 256
    putLittle(out, side, 1);
    putLittle(out, side, 1);
    putLittle(out, 0, 2);  // no colour table, reserved
    putLittle(out, 1, 2);  // colour planes
    putLittle(out, 32, 2);
    putLittle(out, static_cast<uint32_t>(image.png.size()), 4);
    putLittle(out, offset, 4);
    offset += static_cast<uint32_t>(image.png.size());
  }
  // Must follow the order of the entries, since their offsets were summed in it.
  for (const IconImage& image : images) out.insert(out.end(), image.png.begin(), image.png.end());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // Also catches a file that could not be opened, as the failed state persists through the write.
  if (!file) throw std::runtime_error(path + ": cannot write");
}
