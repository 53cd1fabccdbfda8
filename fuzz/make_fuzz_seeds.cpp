// Writes the fuzzers' seed corpora: a few small, valid files of every kind, made here from
// nothing so that no binary file needs to live in the repository.
// Usage: make_fuzz_seeds DIR  (writes DIR/png, DIR/replay, ...)
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "replay/replay_file.h"

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(path.string() + ": cannot write file");
}

std::vector<uint8_t> pngOf(int width, int height, png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) {
    throw std::runtime_error(std::string("cannot make a seed PNG: ") + image.message);
  }
  bytes.resize(size);
  png_image_free(&image);
  return bytes;
}

void writePngSeeds(const fs::path& folder) {
  writeBytes(folder / "rgba.png", pngOf(4, 3, PNG_FORMAT_RGBA));
  writeBytes(folder / "rgb.png", pngOf(3, 2, PNG_FORMAT_RGB));
  writeBytes(folder / "gray.png", pngOf(2, 2, PNG_FORMAT_GRAY));
  writeBytes(folder / "gray_alpha.png", pngOf(1, 5, PNG_FORMAT_GA));
}

void writeReplaySeeds(const fs::path& folder) {
  ReplayWriter empty(0);
  empty.endStep();
  writeBytes(folder / "empty.qrep", empty.fileBytes());

  ReplayWriter game(12345);
  game.add({ReplayRead::CLOCK, 0, 1000});
  game.endStep();
  for (int step = 0; step < 40; ++step) {
    game.add({ReplayRead::CLOCK, 0, 1000 + 17 * (step / 6)});
    game.add({ReplayRead::KEY_DOWN, Key::SPACE, step > 10 ? 1 : 0});
    game.add({ReplayRead::KEY_DOWN, Key::LEFT, step % 7 == 0 ? 1 : 0});
    game.add({ReplayRead::KEY_HIT, Key::ESCAPE, step == 30 ? 1 : 0});
    game.add({ReplayRead::CLOSE, 0, step == 39 ? 1 : 0});
    game.endStep();
  }
  writeBytes(folder / "game.qrep", game.fileBytes());

  // The payload form the fuzzer also tries: a step count, then payload bytes.
  writeBytes(folder / "payload.bin", {3, 0, 0, 0, 0, 2, 1, 4, 3, 32, 0, 1, 6, 0, 1, 80, 5, 0});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_fuzz_seeds DIR\n";
    return 2;
  }
  try {
    const fs::path root = argv[1];
    struct Kind {
      const char* folder;
      void (*write)(const fs::path&);
    };
    for (const Kind& kind : {Kind{"png", writePngSeeds}, Kind{"replay", writeReplaySeeds}}) {
      fs::create_directories(root / kind.folder);
      kind.write(root / kind.folder);
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
