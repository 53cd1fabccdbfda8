#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decode/font_rasterizer.h"
#include "platform/decode/image_table.h"
#include "platform/gl/sprite_renderer.h"
#include "platform/gl/texture_atlas.h"
#include "platform/platform.h"

// The game's drawing calls as every GL platform serves them: pictures and glyphs decoded into the
// atlas (so they load before any window exists and outlive every context), the drawing state
// (colour, rotation, scale, font) and the quads that reach the renderer of the current context.
class SpriteDrawing {
 public:
  SpriteDrawing();

  const TextureAtlas& atlas() const { return fAtlas; }
  // The renderer of the context that is open now, or none: drawing calls then draw nothing.
  void attach(SpriteRenderer* renderer) { fRenderer = renderer; }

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
  struct LoadedImage {
    ImageRecord record;  // sizes, cells and handle; its pixels live in the atlas
    std::vector<AtlasRegion> cells;
  };
  struct LoadedFont {
    RasterFont font;  // measures; its glyph pixels live in the atlas
    std::array<AtlasRegion, RasterFont::GLYPH_COUNT> glyphs;
  };

  Image addImage(ImageRecord record);
  const LoadedImage* findImage(Image image) const;
  // Draws an atlas region whose top-left corner sits at (left, top) from the anchor (x, y) before
  // the current scale and rotation turn it about the anchor.
  void addQuad(const AtlasRegion& region, float x, float y, float left, float top, float width, float height,
               bool nearest);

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
};
