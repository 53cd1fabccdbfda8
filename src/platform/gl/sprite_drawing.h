#pragma once

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decode/font_rasterizer.h"
#include "platform/decode/image_table.h"
#include "platform/gl/sprite_renderer.h"
#include "platform/gl/texture_atlas.h"
#include "platform/platform.h"
#include "platform/toolkit/worker_thread.h"

// The game's drawing calls as every GL platform serves them: pictures and glyphs decoded into the
// atlas (so they load before any window exists and outlive every context), the drawing state
// (colour, rotation, scale, font) and the quads that reach the renderer of the current context.
class SpriteDrawing {
 public:
  // In the background, pictures are decoded and packed into the atlas on a thread of their own,
  // in the order loaded, while the caller goes on (the desktop opens its window meanwhile); the
  // atlas is that thread's until finishLoading(). Otherwise they load at once. Pixels that the
  // source has are taken from it rather than decoded.
  enum class Loading { AT_ONCE, IN_BACKGROUND };
  explicit SpriteDrawing(Loading loading = Loading::AT_ONCE, PixelSource pixels = nullptr);

  const TextureAtlas& atlas() const { return fAtlas; }
  // The renderer of the context that is open now, or none: drawing calls then draw nothing.
  void attach(SpriteRenderer* renderer) { fRenderer = renderer; }

  // Waits for every picture still loading. Throws the LoadError of the first that failed.
  void finishLoading();

  Image loadImage(const std::string& path, int flags);
  Image loadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags);
  int imageWidth(Image image) const;
  int imageHeight(Image image) const;
  void setHandle(Image image, float x, float y);
  void centreHandle(Image image);

  void drawImage(Image image, float x, float y, int frame);
  void fillRect(float x, float y, float width, float height);
  void setColor(int red, int green, int blue);
  void setRotation(float degrees);
  void setScale(float scaleX, float scaleY);

  Font loadFont(const std::string& path, int pixelSize);
  void setFont(Font font) { fFont = font; }
  void drawText(std::string_view text, float x, float y);

 private:
  struct PlacedImage {
    ImageRecord record;  // sizes, cells and handle; its pixels live in the atlas
    std::vector<AtlasRegion> cells;
  };
  // A handle point, or the cell's centre.
  struct HandleRequest {
    bool centre = false;
    float x = 0.0f;
    float y = 0.0f;
  };
  struct LoadedImage {
    PlacedImage placed;
    std::shared_future<PlacedImage> loading;  // valid until taken into `placed`
    std::optional<HandleRequest> handle;      // asked for while it was loading
  };
  struct LoadedFont {
    RasterFont font;  // measures; its glyph pixels live in the atlas
    // Each glyph goes into the atlas when it is first drawn.
    std::array<std::optional<AtlasRegion>, RasterFont::GLYPH_COUNT> glyphs;
  };

  Image addImage(std::function<ImageRecord()> decode);
  PlacedImage placeInAtlas(ImageRecord record);
  void take(LoadedImage& loaded, const PlacedImage& placed);
  // Its sizes and cells, waiting for them while it loads.
  static const ImageRecord& recordOf(const LoadedImage& loaded);
  void setHandleOf(LoadedImage& loaded, HandleRequest request);
  // Takes the loaded pictures, in order, up to this one.
  void finishLoadingUpTo(size_t index);
  LoadedImage* findImage(Image image);
  const LoadedImage* findImage(Image image) const;
  // The same, loaded and taken.
  LoadedImage* findPlacedImage(Image image);
  // Where the glyph sits in the atlas, putting it there when it is first drawn.
  const AtlasRegion& glyphRegion(LoadedFont& loaded, char c);
  // Draws an atlas region whose top-left corner sits at (left, top) from the anchor (x, y) before
  // the current scale and rotation turn it about the anchor.
  void addQuad(const AtlasRegion& region, float x, float y, float left, float top, float width, float height,
               bool nearest);

  Loading fLoading;
  PixelSource fPixels;
  size_t fImagesTaken = 0;
  TextureAtlas fAtlas;
  SpriteRenderer* fRenderer = nullptr;
  std::vector<LoadedImage> fImages;
  std::vector<LoadedFont> fFonts;
  AtlasRegion fWhite;
  Font fFont;
  SpriteRenderer::Tint fTint;
  float fCos = 1.0f;
  float fSin = 0.0f;
  float fScaleX = 1.0f;
  float fScaleY = 1.0f;
  // Last, so it stops, finishing its tasks, before the atlas and the images they fill go.
  std::unique_ptr<WorkerThread> fWorker;
};
