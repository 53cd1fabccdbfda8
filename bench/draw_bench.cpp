// Drawing on the real SDL/OpenGL path and one step of the world list.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "entities/entity.h"
#include "platform/decode/data_files.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"

namespace {

std::string writeSpritePng() {
  // A 16 x 16 disc on black, masked like the game's sprites.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool in = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 49;
      rgb.insert(rgb.end(), {static_cast<uint8_t>(in ? 220 : 0), static_cast<uint8_t>(in ? 180 : 0),
                             static_cast<uint8_t>(in ? 90 : 0)});
    }
  }
  const std::string path = (std::filesystem::temp_directory_path() / "quorvel-bench-sprite.png").string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 16;
  image.height = 16;
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path);
  }
  return path;
}

// One frame as busy as the game gets and more: 500 sprites, each turned and coloured, and 200
// characters of text, presented without the 60 Hz pacing.
void BM_RealFrame500SpritesAnd200Chars(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    state.SkipWithError("no display (DISPLAY is not set): run under Xvfb");
    return;
  }
  const std::string fontPath = "graphics/PerfectDOSVGA437.ttf";
  if (!std::filesystem::exists(assetPath(fontPath))) {
    state.SkipWithError("the game's font is not built");
    return;
  }
  SdlPlatform platform;
  platform.setFramePacing(false);
  const Image sprite = platform.loadImage(writeSpritePng(), IMAGE_DEFAULT);
  platform.centreHandle(sprite);
  try {
    platform.openGraphics(800, 600, 0, 60);
  } catch (const std::runtime_error& error) {
    state.SkipWithError(error.what());
    return;
  }
  platform.setFont(platform.loadFont(fontPath, 16));
  const std::string line = "Scoring: heli 3, trooper 3, jet 5, bomb";  // 40 characters

  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) {
      platform.setColor(100 + i % 156, 255 - i % 200, 50 + (i * 7) % 206);
      platform.setRotation(static_cast<float>((i * 37 + frame) % 360));
      platform.drawImage(sprite, static_cast<float>((i * 53) % 800), static_cast<float>((i * 97) % 560), 0);
    }
    platform.setRotation(0);
    platform.setColor(255, 255, 255);
    for (int row = 0; row < 5; ++row) platform.drawText(line, 20, static_cast<float>(100 + 20 * row));
    platform.present();
    ++frame;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RealFrame500SpritesAnd200Chars)->Unit(benchmark::kMillisecond)->UseRealTime();

class TBenchEntity : public TEntity {
 public:
  static constexpr uint32_t KIND = KIND_PARTICLE;
  TBenchEntity() : TEntity(KIND) {}
  void update() override {
    think();
    move();
  }
  void think() override {
    // Every tenth entity ends its life this step.
    if (++fAge % 10 == 0) fActive = 0;
  }
  int fAge = 0;
};

void addEntities(int count, int firstAge) {
  for (int i = 0; i < count; ++i) {
    const auto entity = TEntity::construct<TBenchEntity>();
    entity->init();
    entity->fDX = 0.5f;
    entity->fAge = firstAge + i;
  }
}

// One step of the world list with 1 000 entities: every update, a tenth of them removed at the
// end of the step, and as many new ones appended, as the game's particles come and go.
void BM_WorldStep1000EntitiesTenthRemoved(benchmark::State& state) {
  HeadlessPlatform headless;
  installPlatform(&headless);
  TEntity::removeAll();
  addEntities(1000, 0);
  for (auto _ : state) {
    TEntity::updateAll();
    TEntity::removeInactive();
    addEntities(1000 - static_cast<int>(TEntity::list().size()), 1);
  }
  if (TEntity::list().size() != 1000) state.SkipWithError("the list lost entities");
  TEntity::removeAll();
  installPlatform(nullptr);
}
BENCHMARK(BM_WorldStep1000EntitiesTenthRemoved)->Unit(benchmark::kMicrosecond);

}  // namespace
