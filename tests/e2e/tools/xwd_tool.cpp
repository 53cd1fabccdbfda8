// Reads the screenshots that `xwd` takes, for end-to-end tests written in bash.
//   xwd_tool size  FILE                           -> "W H"
//   xwd_tool pixel FILE X Y                       -> "R G B"
//   xwd_tool mean  FILE X Y W H                   -> "R G B", the rectangle's average, rounded down
//   xwd_tool count FILE X Y W H R G B TOLERANCE   -> how many pixels of the rectangle are within
//                                                    TOLERANCE of (R, G, B) on every channel
//   xwd_tool png   FILE OUT.png                   -> writes the screenshot as a PNG
// Handles the true-colour dumps of 24- and 32-bit screens that Xvfb makes.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// Reads the whole dump into memory and checks its size once, in the constructor, which throws on a
// file it can't handle. After that, at() turns a position into an offset in fBytes and decodes
// that pixel on demand.
class Screenshot {
 public:
  explicit Screenshot(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot open file");
    fBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // 25 fields of 4 bytes make 100. This test has to come before the first call of field(), which
    // indexes fBytes without a check of its own.
    if (fBytes.size() < 100) throw std::runtime_error(path + ": too short for an xwd header");
    // The header is 25 big-endian 32-bit fields.
    const uint32_t headerSize = field(0);
    fWidth = static_cast<int>(field(4));
    fHeight = static_cast<int>(field(5));
    // Zero in this field means that the least significant byte of a pixel comes first.
    fLsbFirst = field(7) == 0;
    fBitsPerPixel = static_cast<int>(field(11));
    fBytesPerLine = field(12);
    fMasks = {field(14), field(15), field(16)};
    const uint32_t colours = field(19);
    // The pixels follow the header and a colour table of 12 bytes per entry. With a header size of
    // 107 and 256 colours they start at 107 + 3072 = 3179.
    fPixelsStart = static_cast<size_t>(headerSize) + static_cast<size_t>(colours) * 12;
    // at() builds a pixel from whole bytes, 3 or 4 of them, so other depths are refused here.
    if (fBitsPerPixel != 32 && fBitsPerPixel != 24) {
      throw std::runtime_error(path + ": " + std::to_string(fBitsPerPixel) + " bits per pixel is not handled");
    }
    if (fPixelsStart + static_cast<size_t>(fBytesPerLine) * static_cast<size_t>(fHeight) > fBytes.size()) {
      throw std::runtime_error(path + ": truncated");
    }
  }

  int width() const { return fWidth; }
  int height() const { return fHeight; }

  Rgb at(int x, int y) const {
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) throw std::runtime_error("pixel outside the screenshot");
    const int bytes = fBitsPerPixel / 8;
    // Rows are fBytesPerLine apart, not width times pixel size, because a row may end in padding.
    // With 24 bits and 16 bytes per line, pixel (3, 2) starts 2 * 16 + 3 * 3 = 41 bytes after
    // fPixelsStart.
    const size_t offset = fPixelsStart + static_cast<size_t>(y) * fBytesPerLine + static_cast<size_t>(x) * bytes;
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      const uint32_t byte = fBytes[offset + static_cast<size_t>(i)];
      // The bytes 10 20 30 (hex) become 0x302010 when the least significant byte comes first, and
      // 0x102030 otherwise.
      value |= fLsbFirst ? byte << (8 * i) : byte << (8 * (bytes - 1 - i));
    }
    return Rgb{channel(value, fMasks[0]), channel(value, fMasks[1]), channel(value, fMasks[2])};
  }

 private:
  // Header fields are big-endian whatever fLsbFirst says, as that flag concerns the pixels alone.
  // Each byte is widened to 32 unsigned bits before its shift, so a top byte of 0x80 or more
  // doesn't run into a sign bit.
  uint32_t field(int index) const {
    const size_t at = static_cast<size_t>(index) * 4;
    return (uint32_t{fBytes[at]} << 24) | (uint32_t{fBytes[at + 1]} << 16) | (uint32_t{fBytes[at + 2]} << 8) |
           uint32_t{fBytes[at + 3]};
  }

  // Scales a masked field to 0..255.
  static int channel(uint32_t value, uint32_t mask) {
    // Without a set bit the loop below would find no place to stop, so an empty mask has to return
    // first.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const uint32_t maximum = mask >> shift;
    // A mask of 0xf800 gives shift 11 and maximum 31, so a field of 16 becomes 16 * 255 / 31 = 131
    // and a full field of 31 becomes 255. Eight-bit fields come out unchanged.
    return static_cast<int>(((value & mask) >> shift) * 255u / maximum);
  }

  std::vector<uint8_t> fBytes;
  int fWidth = 0;
  int fHeight = 0;
  bool fLsbFirst = true;
  int fBitsPerPixel = 0;
  uint32_t fBytesPerLine = 0;
  // In the order red, green, blue, which at() relies on.
  std::vector<uint32_t> fMasks;
  size_t fPixelsStart = 0;
};

// Accepts a decimal number only if it fills the whole argument: "12x" and an empty argument both
// throw. A minus sign is accepted, so negative coordinates get through here and are refused by
// at().
int number(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0') throw std::runtime_error(std::string("not a number: ") + text);
  return static_cast<int>(value);
}

void writePng(const Screenshot& shot, const std::string& path) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(shot.width()) * static_cast<size_t>(shot.height()) * 3);
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const Rgb pixel = shot.at(x, y);
      rgb.insert(rgb.end(), {static_cast<uint8_t>(pixel.red), static_cast<uint8_t>(pixel.green),
                             static_cast<uint8_t>(pixel.blue)});
    }
  }
  // libpng expects the structure zeroed, with the version set, before its first use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(shot.width());
  image.height = static_cast<png_uint_32>(shot.height());
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are packed without gaps, which is how the loop
  // above filled rgb. The call returns 0 on failure and leaves the reason in image.message.
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    throw std::runtime_error(path + ": cannot write PNG (" + image.message + ")");
  }
}

int run(int argc, char** argv) {
  // With fewer than two arguments the command stays empty, matches no branch and ends in the usage
  // text.
  const std::string command = argc > 2 ? argv[1] : "";
  if (command == "size" && argc == 3) {
    const Screenshot shot(argv[2]);
    std::printf("%d %d\n", shot.width(), shot.height());
  } else if (command == "pixel" && argc == 5) {
    const Rgb pixel = Screenshot(argv[2]).at(number(argv[3]), number(argv[4]));
    std::printf("%d %d %d\n", pixel.red, pixel.green, pixel.blue);
  } else if ((command == "mean" && argc == 7) || (command == "count" && argc == 11)) {
    const Screenshot shot(argv[2]);
    const int left = number(argv[3]);
    const int top = number(argv[4]);
    const int width = number(argv[5]);
    const int height = number(argv[6]);
    // Also keeps the area, the divisor of the mean, from being zero.
    if (width <= 0 || height <= 0) throw std::runtime_error("empty rectangle");
    long sums[3] = {0, 0, 0};
    long matching = 0;
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) {
        // A rectangle that sticks out of the screenshot throws here, before anything has been
        // printed.
        const Rgb pixel = shot.at(x, y);
        sums[0] += pixel.red;
        sums[1] += pixel.green;
        sums[2] += pixel.blue;
        if (command == "count") {
          const int tolerance = number(argv[10]);
          // The comparison adds 1 or 0. The limit itself counts: with tolerance 5 and a wanted red
          // of 200, 205 matches and 206 doesn't.
          matching += std::abs(pixel.red - number(argv[7])) <= tolerance &&
                      std::abs(pixel.green - number(argv[8])) <= tolerance &&
                      std::abs(pixel.blue - number(argv[9])) <= tolerance;
        }
      }
    }
    const long area = static_cast<long>(width) * height;
    if (command == "mean") {
      std::printf("%ld %ld %ld\n", sums[0] / area, sums[1] / area, sums[2] / area);
    } else {
      std::printf("%ld\n", matching);
    }
  } else if (command == "png" && argc == 4) {
    writePng(Screenshot(argv[2]), argv[3]);
  } else {
    std::fprintf(stderr,
                 "usage: xwd_tool size FILE | pixel FILE X Y | mean FILE X Y W H |\n"
                 "       count FILE X Y W H R G B TOLERANCE | png FILE OUT.png\n");
    return 2;
  }
  return 0;
}

}  // namespace

// A failure while reading, parsing or writing ends in exit code 1, while a wrong command line
// returns 2 from run(), so a script can tell them apart.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "xwd_tool: %s\n", error.what());
    return 1;
  }
}
