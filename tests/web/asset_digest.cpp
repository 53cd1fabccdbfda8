// Prints what the decoders make of every asset beside the program, one line each: a picture's
// size and a hash of its masked pixels, the font's measures and a hash of its glyphs at 16, 32
// and 64 pixels, an effect's length and a hash of its samples, a track's length. The desktop
// build and the browser build (under node) must print the same lines: the same files decode to
// the same pictures, glyphs and sounds on both. (Vorbis decodes in float with the C library's
// maths, and glibc's and the browser build's give a sample one step apart about once in 5000
// samples, which nobody hears; so a track's samples are not part of its line.)
//   asset_digest
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/decode/data_files.h"
#include "platform/decode/font_rasterizer.h"
#include "platform/decode/image_table.h"
#include "platform/decode/sound_file.h"
#include "shell/world_hash.h"

namespace {

std::vector<std::string> filesIn(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(assetPath(folder))) {
    if (entry.path().extension() == extension) names.push_back(folder + "/" + entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void picture(const std::string& path) {
  const ImageRecord record = loadImageRecord(path, 0, 0, 0, 1, IMAGE_MASKED);
  StateHasher hash;
  for (const uint8_t byte : record.pixels.rgba) hash.add(static_cast<uint32_t>(byte));
  std::printf("%s %d x %d %016llx\n", path.c_str(), record.pixels.width, record.pixels.height,
              static_cast<unsigned long long>(hash.value()));
}

void font(const std::string& path, int pixelSize) {
  const RasterFont font = loadRasterFont(path, pixelSize);
  StateHasher hash;
  for (char c = RasterFont::FIRST_CHAR; c <= RasterFont::LAST_CHAR; ++c) {
    const GlyphBitmap& glyph = font.glyph(c);
    for (const int measure : {glyph.width, glyph.height, glyph.left, glyph.top, glyph.advance}) hash.add(measure);
    for (const uint8_t value : glyph.coverage) hash.add(static_cast<uint32_t>(value));
  }
  std::printf("%s at %d: ascent %d line %d %016llx\n", path.c_str(), pixelSize, font.ascent, font.lineHeight,
              static_cast<unsigned long long>(hash.value()));
}

void sound(const std::string& path) {
  LoadedSoundFile file = loadSoundFile(assetPath(path), false);
  if (file.stream) {
    file.stream->decodeUpTo(file.sound->frames());
    std::printf("%s %zu frames x %d\n", path.c_str(), file.sound->frames(), file.sound->channels());
    return;
  }
  const SoundData& data = *file.sound;
  StateHasher hash;
  const size_t samples = data.frames() * static_cast<size_t>(data.channels());
  for (size_t index = 0; index < samples; ++index) hash.add(static_cast<int32_t>(data.samples()[index]));
  std::printf("%s %zu frames x %d %016llx\n", path.c_str(), data.frames(), data.channels(),
              static_cast<unsigned long long>(hash.value()));
}

}  // namespace

int main() {
  try {
    for (const std::string& path : filesIn("graphics", ".png")) picture(path);
    for (const std::string& path : filesIn("graphics", ".ttf")) {
      for (const int size : {16, 32, 64}) font(path, size);
    }
    for (const std::string& path : filesIn("sound", ".wav")) sound(path);
    for (const std::string& path : filesIn("music", ".ogg")) sound(path);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "asset_digest: %s\n", error.what());
    return 1;
  }
}
