/*
 * Gives tests a temporary folder and PNG bytes to put in it, both well-formed pictures and one
 * whose header is at odds with its data. Well-formed pictures go through libpng's simplified API,
 * while pngClaimingSize assembles its chunks by hand, since libpng would write a header that
 * matches the pixels. Failures to write, encode or open are thrown as runtime_error.
 */
#include "support/test_files.h"

#include <png.h>
#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps parallel test programs apart, and the atomic counter separates the
  // folders made within one process, even from several threads.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("quorvel-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path);
  fPath = path.string();
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  std::filesystem::remove_all(fPath, error);
}

std::string ScratchFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::string path = file(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state too, so this check also covers a name whose
  // subfolder does not exist.
  if (!out) throw std::runtime_error(path + ": cannot write");
  return path;
}

std::vector<uint8_t> pngBytes(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha) {
  std::vector<uint8_t> pixels;
  // An incomplete pixel at the end is dropped. The caller must supply width * height whole pixels,
  // since libpng reads that many from the buffer whatever its length.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    pixels.insert(pixels.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    if (withAlpha) pixels.push_back(rgba[i + 3]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer, libpng only reports the size needed; the second call does the writing. A row
  // stride of 0 means rows packed without gaps.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) == 0) {
    throw std::runtime_error(std::string("cannot size PNG: ") + image.message);
  }
  std::vector<uint8_t> bytes(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) {
    throw std::runtime_error(std::string("cannot write PNG: ") + image.message);
  }
  bytes.resize(size);
  return bytes;
}

std::vector<uint8_t> solidPng(int width, int height, uint8_t red, uint8_t green, uint8_t blue, bool withAlpha) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {red, green, blue, 255});
  return pngBytes(width, height, rgba, withAlpha);
}

namespace {

void putBigEndian(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.insert(bytes.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                             static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

// The length counts the data alone, while the checksum covers type and data but not the length. An
// empty chunk such as IEND thus has length 0 and a checksum over its four type letters.
void putChunk(std::vector<uint8_t>& bytes, const char* type, const std::vector<uint8_t>& data) {
  putBigEndian(bytes, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  bytes.insert(bytes.end(), typed.begin(), typed.end());
  putBigEndian(bytes, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::vector<uint8_t> pngClaimingSize(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  putBigEndian(header, width);
  putBigEndian(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  // The checksum is computed over the claimed size, so a reader accepts the header as intact and
  // has to deal with the dimensions themselves.
  putChunk(bytes, "IHDR", header);
  putChunk(bytes, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  putChunk(bytes, "IEND", {});
  return bytes;
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": cannot open");
  // Stream buffer iterators take each byte as it is, without skipping whitespace; an empty file
  // gives an empty vector.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
