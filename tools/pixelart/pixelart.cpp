// The game's pictures from their readable sources.
//   pixelart picture <palette.txt> <source.txt> <out.png>
//   pixelart pictures <palette.txt> <out folder> <source.txt>...   (each to <out folder>/<name>.png)
//   pixelart icon <palette.txt> <source.txt> <factor> <out.png>     (each pixel factor x factor)
//   pixelart ico <out.ico> <icon.png>...                             (the sizes in one Windows icon)
//   pixelart maskable <palette.txt> <source.txt> <factor> <size> <out.png>   (scaled, then extended)
//   pixelart sheet <graphics folder> <font.txt> <out.png>
//   pixelart screens <graphics folder> <font.txt> <play.png> <title.png>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ico.h"
#include "palette.h"
#include "picture.h"
#include "png_io.h"
#include "views.h"

namespace {

int iconFactor(const std::string& text) {
  const int factor = std::stoi(text);
  if (factor < 1 || factor > 64) throw std::runtime_error("icon factor " + text + " is not 1 to 64");
  return factor;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "picture" && argc == 5) {
      const Palette palette = Palette::read(argv[2]);
      writePicturePng(argv[4], readPicture(argv[3], palette), palette);
    } else if (command == "pictures" && argc >= 4) {
      const Palette palette = Palette::read(argv[2]);
      for (int i = 4; i < argc; ++i) {
        const std::filesystem::path out = std::filesystem::path(argv[3]) / std::filesystem::path(argv[i]).stem();
        writePicturePng(out.string() + ".png", readPicture(argv[i], palette), palette);
      }
    } else if (command == "icon" && argc == 6) {
      const Palette palette = Palette::read(argv[2]);
      writePicturePng(argv[5], scaledUp(readPicture(argv[3], palette), iconFactor(argv[4])), palette);
    } else if (command == "ico" && argc >= 4) {
      writeIco(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    } else if (command == "maskable" && argc == 7) {
      const Palette palette = Palette::read(argv[2]);
      const Picture drawing = scaledUp(readPicture(argv[3], palette), iconFactor(argv[4]));
      writePicturePng(argv[6], extendedTo(drawing, std::stoi(argv[5])), palette);
    } else if (command == "sheet" && argc == 5) {
      writeContactSheet(argv[2], argv[3], argv[4]);
    } else if (command == "screens" && argc == 6) {
      writeMockScreens(argv[2], argv[3], argv[4], argv[5]);
    } else {
      std::fprintf(stderr,
                   "usage: pixelart picture <palette.txt> <source.txt> <out.png>\n"
                   "       pixelart pictures <palette.txt> <out folder> <source.txt>...\n"
                   "       pixelart icon <palette.txt> <source.txt> <factor> <out.png>\n"
                   "       pixelart ico <out.ico> <icon.png>...\n"
                   "       pixelart maskable <palette.txt> <source.txt> <factor> <size> <out.png>\n"
                   "       pixelart sheet <graphics folder> <font.txt> <out.png>\n"
                   "       pixelart screens <graphics folder> <font.txt> <play.png> <title.png>\n");
      return 2;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
