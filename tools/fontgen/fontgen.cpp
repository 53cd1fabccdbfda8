// Writes the game's TrueType font from its bitmap source: fontgen <font.txt> <out.ttf>
#include <cstdio>
#include <exception>
#include <fstream>

#include "bitmap_font.h"
#include "truetype.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen <font.txt> <out.ttf>\n");
    return 2;
  }
  try {
    const BitmapFont font = readBitmapFont(argv[1]);
    // 64 units per pixel put every outline point on the pixel grid at 16, 32 and 64 pixels.
    const std::vector<uint8_t> bytes = buildTrueType(font, 64, {"Quorvel Mono", "1.0", "Drawn for Quorvel"});
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "%s: cannot write file\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
