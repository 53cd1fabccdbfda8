#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/texture_atlas.h"

struct ScreenPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Draws textured quads from the atlas into an offscreen picture of the game's size, in batches,
// and shows that picture in the window. Lives as long as one GL context and needs it current.
// The same code draws on desktop OpenGL 3.3 core and on WebGL 2; only the shaders' first lines,
// which name the GLSL dialect, differ.
class SpriteRenderer {
 public:
  static constexpr std::string_view GLSL_DESKTOP = "#version 330 core\n";
  static constexpr std::string_view GLSL_WEB = "#version 300 es\nprecision highp float;\n";

  struct Tint {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
  };

  // Throws std::runtime_error with a one-line reason when the context cannot do what we need.
  SpriteRenderer(GlApi::ProcLoader loader, std::string_view shaderHeader, const TextureAtlas& atlas, int targetWidth,
                 int targetHeight);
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

  void createProgram(std::string_view shaderHeader);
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
