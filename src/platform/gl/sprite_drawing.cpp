#include "platform/gl/sprite_drawing.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/degrees.h"

SpriteDrawing::SpriteDrawing(Loading loading, PixelSource pixels) : fLoading(loading), fPixels(pixels) {
  const std::array<uint8_t, 4> white{255, 255, 255, 255};
  fWhite = fAtlas.add(white.data(), 1, 1, 4);
}

Image SpriteDrawing::loadImage(const std::string& path, int flags) {
  return addImage([path, flags, pixels = fPixels] { return loadImageRecord(path, 0, 0, 0, 1, flags, pixels); });
}

Image SpriteDrawing::loadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) {
  return addImage([=, pixels = fPixels] {
    return loadImageRecord(path, cellWidth, cellHeight, first, count, flags, pixels);
  });
}

Image SpriteDrawing::addImage(std::function<ImageRecord()> decode) {
  auto load = [this, decode = std::move(decode)] { return placeInAtlas(decode()); };
  if (fLoading == Loading::IN_BACKGROUND) {
    // Started with the first picture rather than with the drawing, so that the program stays on
    // one thread for as long as it can (see SdlPlatform's constructor).
    if (fWorker == nullptr) fWorker = std::make_unique<WorkerThread>();
    fImages.emplace_back().loading = fWorker->run<PlacedImage>(load).share();
  } else {
    // Loaded before it is counted, so a picture that fails leaves no trace.
    const PlacedImage placed = load();
    take(fImages.emplace_back(), placed);
    ++fImagesTaken;
  }
  return Image{static_cast<int>(fImages.size() - 1)};
}

SpriteDrawing::PlacedImage SpriteDrawing::placeInAtlas(ImageRecord record) {
  PlacedImage placed;
  const int columns = record.columns();
  const int stride = record.pixels.width * 4;
  for (int cell = record.first; cell < record.first + record.count; ++cell) {
    const int left = (cell % columns) * record.cellWidth;
    const int top = (cell / columns) * record.cellHeight;
    const uint8_t* corner = record.pixels.rgba.data() + static_cast<ptrdiff_t>(top) * stride + left * 4;
    placed.cells.push_back(fAtlas.add(corner, record.cellWidth, record.cellHeight, stride));
  }
  // The atlas holds the pixels now.
  record.pixels.rgba = {};
  placed.record = std::move(record);
  return placed;
}

void SpriteDrawing::take(LoadedImage& loaded, const PlacedImage& placed) {
  loaded.placed = placed;
  loaded.loading = {};
  if (loaded.handle) setHandleOf(loaded, *loaded.handle);
}

void SpriteDrawing::finishLoadingUpTo(size_t index) {
  // In order, so the first picture that failed is the one reported.
  while (fImagesTaken <= index && fImagesTaken < fImages.size()) {
    LoadedImage& loaded = fImages[fImagesTaken];
    take(loaded, loaded.loading.get());
    ++fImagesTaken;
  }
}

void SpriteDrawing::finishLoading() {
  if (!fImages.empty()) finishLoadingUpTo(fImages.size() - 1);
}

SpriteDrawing::LoadedImage* SpriteDrawing::findImage(Image image) {
  if (image.id < 0 || static_cast<size_t>(image.id) >= fImages.size()) return nullptr;
  return &fImages[static_cast<size_t>(image.id)];
}

const SpriteDrawing::LoadedImage* SpriteDrawing::findImage(Image image) const {
  if (image.id < 0 || static_cast<size_t>(image.id) >= fImages.size()) return nullptr;
  return &fImages[static_cast<size_t>(image.id)];
}

SpriteDrawing::LoadedImage* SpriteDrawing::findPlacedImage(Image image) {
  LoadedImage* loaded = findImage(image);
  if (loaded != nullptr) finishLoadingUpTo(static_cast<size_t>(image.id));
  return loaded;
}

const ImageRecord& SpriteDrawing::recordOf(const LoadedImage& loaded) {
  return loaded.loading.valid() ? loaded.loading.get().record : loaded.placed.record;
}

int SpriteDrawing::imageWidth(Image image) const {
  const LoadedImage* loaded = findImage(image);
  return loaded != nullptr ? recordOf(*loaded).cellWidth : 0;
}

int SpriteDrawing::imageHeight(Image image) const {
  const LoadedImage* loaded = findImage(image);
  return loaded != nullptr ? recordOf(*loaded).cellHeight : 0;
}

void SpriteDrawing::setHandleOf(LoadedImage& loaded, HandleRequest request) {
  // A picture still loading takes its handle when it is taken, so asking never waits for it.
  if (loaded.loading.valid()) {
    loaded.handle = request;
    return;
  }
  ImageRecord& record = loaded.placed.record;
  record.handleX = request.centre ? static_cast<float>(record.cellWidth / 2) : request.x;
  record.handleY = request.centre ? static_cast<float>(record.cellHeight / 2) : request.y;
}

void SpriteDrawing::setHandle(Image image, float x, float y) {
  if (LoadedImage* loaded = findImage(image)) setHandleOf(*loaded, HandleRequest{false, x, y});
}

void SpriteDrawing::centreHandle(Image image) {
  if (LoadedImage* loaded = findImage(image)) setHandleOf(*loaded, HandleRequest{true, 0.0f, 0.0f});
}

void SpriteDrawing::setColor(int red, int green, int blue) {
  auto channel = [](int value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); };
  fTint = SpriteRenderer::Tint{channel(red), channel(green), channel(blue)};
}

void SpriteDrawing::setRotation(float degrees) {
  fCos = static_cast<float>(cosDeg(degrees));
  fSin = static_cast<float>(sinDeg(degrees));
}

void SpriteDrawing::setScale(float scaleX, float scaleY) {
  fScaleX = scaleX;
  fScaleY = scaleY;
}

void SpriteDrawing::addQuad(const AtlasRegion& region, float x, float y, float left, float top, float width,
                          float height, bool nearest) {
  if (fRenderer == nullptr) return;
  // With y pointing down, this turn is clockwise on the screen for a positive angle.
  auto place = [&](float localX, float localY) {
    const float scaledX = localX * fScaleX;
    const float scaledY = localY * fScaleY;
    return ScreenPoint{x + scaledX * fCos - scaledY * fSin, y + scaledX * fSin + scaledY * fCos};
  };
  const float right = left + width;
  const float bottom = top + height;
  const ScreenPoint topLeft = place(left, top);
  // Unturned and unscaled on whole pixels, every pixel centre meets a texel centre, where
  // blending four texels gives just the one: the cheaper nearest sampling draws the same.
  const bool wholePixels = fCos == 1.0f && fSin == 0.0f && fScaleX == 1.0f && fScaleY == 1.0f &&
                           std::floor(topLeft.x) == topLeft.x && std::floor(topLeft.y) == topLeft.y;
  fRenderer->addQuad(region, {topLeft, place(right, top), place(right, bottom), place(left, bottom)}, fTint,
                     nearest || wholePixels);
}

void SpriteDrawing::drawImage(Image image, float x, float y, int frame) {
  const LoadedImage* loaded = findPlacedImage(image);
  if (loaded == nullptr || frame < 0 || frame >= loaded->placed.record.count) return;
  const ImageRecord& record = loaded->placed.record;
  addQuad(loaded->placed.cells[static_cast<size_t>(frame)], x, y, -record.handleX, -record.handleY,
          static_cast<float>(record.cellWidth), static_cast<float>(record.cellHeight), !record.filtered);
}

void SpriteDrawing::fillRect(float x, float y, float width, float height) {
  addQuad(fWhite, x, y, 0.0f, 0.0f, width, height, true);
}

Font SpriteDrawing::loadFont(const std::string& path, int pixelSize) {
  fFonts.push_back(LoadedFont{loadRasterFont(path, pixelSize), {}});
  return Font{static_cast<int>(fFonts.size() - 1)};
}

const AtlasRegion& SpriteDrawing::glyphRegion(LoadedFont& loaded, char c) {
  std::optional<AtlasRegion>& region = loaded.glyphs[static_cast<size_t>(RasterFont::glyphIndex(c))];
  if (!region) {
    // The atlas is the picture worker's until it is done.
    finishLoading();
    const GlyphBitmap& glyph = loaded.font.glyph(c);
    std::vector<uint8_t> rgba(glyph.coverage.size() * 4);
    for (size_t pixel = 0; pixel < glyph.coverage.size(); ++pixel) {
      const uint8_t value = glyph.coverage[pixel];
      rgba[pixel * 4] = value;
      rgba[pixel * 4 + 1] = value;
      rgba[pixel * 4 + 2] = value;
      rgba[pixel * 4 + 3] = value;
    }
    region = fAtlas.add(rgba.data(), glyph.width, glyph.height, glyph.width * 4);
  }
  return *region;
}

void SpriteDrawing::drawText(std::string_view text, float x, float y) {
  if (fFont.id < 0 || static_cast<size_t>(fFont.id) >= fFonts.size()) return;
  LoadedFont& loaded = fFonts[static_cast<size_t>(fFont.id)];
  int pen = 0;
  for (const char c : text) {
    const AtlasRegion& region = glyphRegion(loaded, c);
    const GlyphBitmap& glyph = loaded.font.glyph(c);
    // Glyphs are drawn as rendered, pixel for pixel: never smoothed.
    addQuad(region, x, y, static_cast<float>(pen + glyph.left),
            static_cast<float>(loaded.font.ascent - glyph.top), static_cast<float>(glyph.width),
            static_cast<float>(glyph.height), true);
    pen += glyph.advance;
  }
}
