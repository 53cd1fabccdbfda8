#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/gl_api.h"
#include "platform/sdl/texture_atlas.h"

struct ScreenPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Draws textured quads from the atlas into an offscreen picture of the game's size, in batches,
// and shows that picture in the window. Lives as long as one GL context and needs it current.
class SpriteRenderer {
 public:
  struct Tint {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
  };

  // Throws std::runtime_error with a one-line reason when the context cannot do what we need.
  SpriteRenderer(const TextureAtlas& atlas, int targetWidth, int targetHeight);
  ~SpriteRenderer();
  SpriteRenderer(const SpriteRenderer&) = delete;
  SpriteRenderer& operator=(const SpriteRenderer&) = delete;

  // Corners in screen pixels: top-left, top-right, bottom-right, bottom-left of the region.
  // Nearest takes each pixel's colour from the one texel under it instead of blending four.
  void addQuad(const AtlasRegion& region, const std::array<ScreenPoint, 4>& corners, Tint tint, bool nearest);
  // Sends what is batched to the offscreen picture.
  void flush();
  // Shows the offscreen picture in a drawable of this size: as large as fits without changing
  // its shape, centred on black. Each screen pixel takes the colour of the one picture pixel
  // under it: whole multiples come out exact, and sizes in between keep hard edges and the
  // picture's own colours, some pixels one screen pixel wider than others, rather than blending
  // neighbours into a blur. The caller swaps buffers afterwards.
  void showIn(int drawableWidth, int drawableHeight);
  // The offscreen picture, RGBA, rows top to bottom.
  std::vector<uint8_t> readTarget();

 private:
  struct Vertex {
    float x;
    float y;
    float u;
    float v;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t nearest;
  };

  void createProgram();
  void createTarget();
  void createVertexArray();
  void bindTarget();
  void usePage(int page);

  GlApi gl;
  const TextureAtlas& fAtlas;
  int fTargetWidth;
  int fTargetHeight;
  GLuint fProgram = 0;
  GLint fAtlasSizeUniform = -1;
  GLuint fTargetTexture = 0;
  GLuint fFramebuffer = 0;
  GLuint fVertexArray = 0;
  GLuint fVertexBuffer = 0;
  std::vector<GLuint> fPageTextures;
  std::vector<int> fUploadedVersions;
  std::vector<Vertex> fVertices;
  int fBatchPage = -1;
};
