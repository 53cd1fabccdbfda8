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

// Draws textured quads from the atlas, in batches, and shows the frame in the window. When the
// window's drawable is exactly the game's size, a frame is drawn straight into it; any other size
// is drawn into an offscreen picture of the game's size and scaled into the window. Lives as long
// as one GL context and needs it current. The same code draws on desktop OpenGL 3.3 core and on
// WebGL 2; only the shaders' first lines, which name the GLSL dialect, differ.
class SpriteRenderer {
 public:
  static constexpr std::string_view GLSL_DESKTOP = "#version 330 core\n";
  static constexpr std::string_view GLSL_WEB = "#version 300 es\nprecision highp float;\n";

  struct Tint {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    bool white() const { return red == 255 && green == 255 && blue == 255; }
    friend bool operator==(const Tint&, const Tint&) = default;
  };

  // What one frame cost the GL, as the renderer counts it: the figures a regression check can
  // hold still on any machine, where times cannot be.
  struct FrameWork {
    int drawCalls = 0;
    int bufferUploads = 0;
    int textureUploads = 0;
    // Clears and copies that touch every pixel of the window or of the offscreen picture.
    int fullWindowPasses = 0;
    friend bool operator==(const FrameWork&, const FrameWork&) = default;
  };

  // Throws std::runtime_error with a one-line reason when the context lacks a function we need;
  // finishFrame and readTarget do when the set-up failed or a shader they first need does not
  // build. Every shader is given to the driver here, and nothing is waited for until a frame
  // draws, so a driver that works apart from the caller (a browser's GPU process) does all that
  // while the caller goes on.
  SpriteRenderer(GlApi::ProcLoader loader, std::string_view shaderHeader, const TextureAtlas& atlas, int targetWidth,
                 int targetHeight);
  ~SpriteRenderer();
  SpriteRenderer(const SpriteRenderer&) = delete;
  SpriteRenderer& operator=(const SpriteRenderer&) = delete;

  // Starts a frame for a drawable of this size.
  void beginFrame(int drawableWidth, int drawableHeight);
  // Makes the frame so far black.
  void clear();
  // Corners in screen pixels: top-left, top-right, bottom-right, bottom-left of the region.
  // Nearest takes each pixel's colour from the one texel under it instead of blending four.
  void addQuad(const AtlasRegion& region, const std::array<ScreenPoint, 4>& corners, Tint tint, bool nearest);
  // Marks the frame drawn so far as paused: it is dimmed, and the pause sign goes over its middle.
  void markPaused();
  // Draws the frame and shows it in a drawable of this size: as large as fits without changing
  // its shape, centred on black. Each screen pixel takes the colour of the one picture pixel
  // under it: whole multiples come out exact, and sizes in between keep hard edges and the
  // picture's own colours, some pixels one screen pixel wider than others, rather than blending
  // neighbours into a blur. The caller swaps buffers afterwards, then begins the next frame.
  void finishFrame(int drawableWidth, int drawableHeight);
  // The frame drawn so far, RGBA, rows top to bottom.
  std::vector<uint8_t> readTarget();
  // The work of the last finished frame.
  const FrameWork& lastFrame() const { return fLastFrame; }

 private:
  struct Vertex {
    float x;
    float y;
    float u;
    float v;
  };
  // Consecutive quads that share a page, a shader, a way of sampling and a tint.
  struct Batch {
    int page = -1;
    int program = 0;
    bool nearest = false;
    Tint tint;
    GLint first = 0;
    GLsizei count = 0;
  };
  // A paused frame keeps this share of its brightness; its sign is two upright white bars.
  static constexpr float PAUSED_BRIGHTNESS = 0.4f;
  static constexpr int PAUSE_BAR_WIDTH = 20;
  static constexpr int PAUSE_BAR_HEIGHT = 72;
  static constexpr int PAUSE_BAR_GAP = 20;
  // One shader each for pictures with and without transparent pixels, untinted and tinted: the
  // software rasterizers players without a GPU have run the plainest of them much faster.
  static constexpr int ALPHA_TESTED = 1;
  static constexpr int TINTED = 2;
  static constexpr int PROGRAM_COUNT = 4;
  struct Program {
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint name = 0;
    // Its link was checked and its uniforms found and set.
    bool ready = false;
    GLint atlasSize = -1;
    GLint tint = -1;
  };

  // The variant's shader program, made ready when first asked for.
  const Program& program(int variant);
  // Compiles and links the variant without asking how that went.
  void startProgram(int variant);
  // Checks the compile and the link, which waits for them, and sets the uniforms.
  void finishProgram(Program& program);
  void createSamplers();
  // The offscreen picture, made when a window of another size first needs it.
  GLuint target();
  void createVertexArray();
  void drawBatches();
  void usePage(int page);
  void showScaled(int drawableWidth, int drawableHeight);

  GlApi gl;
  std::string_view fShaderHeader;
  const TextureAtlas& fAtlas;
  int fTargetWidth;
  int fTargetHeight;
  std::array<Program, PROGRAM_COUNT> fPrograms{};
  GLuint fNearestSampler = 0;
  GLuint fLinearSampler = 0;
  GLuint fTargetTexture = 0;
  GLuint fFramebuffer = 0;
  GLuint fVertexArray = 0;
  GLuint fVertexBuffer = 0;
  std::vector<GLuint> fPageTextures;
  std::vector<int> fUploadedVersions;
  std::vector<int> fUploadedHeights;
  // Each page's first row that the driver lacks or that may still change: its open shelf's.
  std::vector<int> fUploadedRows;
  std::vector<Vertex> fVertices;
  std::vector<Batch> fBatches;
  // The frame is drawn straight into the window.
  bool fDirect = false;
  FrameWork fWork;
  FrameWork fLastFrame;
};
