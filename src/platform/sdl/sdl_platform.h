#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/decode/font_rasterizer.h"
#include "platform/decode/image_table.h"
#include "platform/keyboard_state.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/sprite_renderer.h"
#include "platform/sdl/texture_atlas.h"

// The real platform: an SDL2 window with an OpenGL 3.3 core context. Pictures and glyphs are
// decoded into an atlas kept in memory, so they load before any window exists and survive the
// switch between window and full screen, which opens a new window and context.
// Opening the very first window throws std::runtime_error with a one-line reason (no display, no
// OpenGL): the game cannot go on without it.
class SdlPlatform : public Platform {
 public:
  // Throws std::runtime_error when SDL itself cannot start.
  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // --- for tools that measure or record the real drawing ---
  // Off: present() returns as soon as the frame is shown.
  void setFramePacing(bool enabled) { fPacer.setEnabled(enabled); }
  // The picture drawn so far, 800 x 600 RGBA rows top to bottom; empty while no window is open.
  std::vector<uint8_t> readFrame();

  // --- Platform ---
  void setWindowTitle(std::string_view title) override;
  bool openGraphics(int width, int height, int depth, int hz) override;
  void closeGraphics() override;
  bool graphicsModeExists(int width, int height, int depth) override;
  void present() override;
  void showPointer(bool shown) override;
  bool closeRequested() override;

  Image loadImage(const std::string& path, int flags) override;
  Image loadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) override;
  int imageWidth(Image image) const override;
  int imageHeight(Image image) const override;
  void setHandle(Image image, float x, float y) override;
  void centreHandle(Image image) override;

  void drawImage(Image image, float x, float y, int frame) override;
  void fillRect(float x, float y, float width, float height) override;
  void setColor(int red, int green, int blue) override;
  void setRotation(float degrees) override;
  void setScale(float scaleX, float scaleY) override;

  Font loadFont(const std::string& path, int pixelSize) override;
  void setFont(Font font) override { fFont = font; }
  void drawText(std::string_view text, float x, float y) override;

  bool keyDown(int key) override { return fKeys.down(key); }
  int keyHit(int key) override { return fKeys.hit(key); }
  void flushKeys() override { fKeys.flush(); }

  int32_t millisecs() override;

  void seedRandom(uint32_t seed) override { fRandom.seed64(seed); }
  float randFloat(float low, float high) override { return fRandom.uniformFloat(low, high); }
  int randInt(int low, int high) override { return fRandom.uniformInt(low, high); }

 private:
  struct LoadedImage {
    ImageRecord record;  // sizes, cells and handle; its pixels live in the atlas
    std::vector<AtlasRegion> cells;
  };
  struct LoadedFont {
    RasterFont font;  // measures; its glyph pixels live in the atlas
    std::array<AtlasRegion, RasterFont::GLYPH_COUNT> glyphs;
  };
  struct WindowCloser {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  static constexpr int DEFAULT_HZ = 60;

  void startVideo();
  void openWindow(int width, int height, bool fullScreen, int hz);
  void pumpEvents();
  Image addImage(ImageRecord record);
  const LoadedImage* findImage(Image image) const;
  // Draws an atlas region whose top-left corner sits at (left, top) from the anchor (x, y) before
  // the current scale and rotation turn it about the anchor.
  void addQuad(const AtlasRegion& region, float x, float y, float left, float top, float width, float height,
               bool nearest);

  std::string fTitle;
  std::unique_ptr<SDL_Window, WindowCloser> fWindow;
  SDL_GLContext fContext = nullptr;
  TextureAtlas fAtlas;
  std::unique_ptr<SpriteRenderer> fRenderer;
  FramePacer fPacer;
  bool fVideoStarted = false;
  int fDisplay = 0;  // the display the last window was on; full screen goes there
  bool fPointerShown = true;
  bool fCloseRequested = false;

  std::vector<LoadedImage> fImages;
  std::vector<LoadedFont> fFonts;
  AtlasRegion fWhite;
  Font fFont;
  SpriteRenderer::Tint fTint;
  float fCos = 1.0f;
  float fSin = 0.0f;
  float fScaleX = 1.0f;
  float fScaleY = 1.0f;

  KeyboardState fKeys;
  // Controllers press and release keys like the keyboard does.
  std::unique_ptr<Gamepads> fGamepads;
  Random fRandom;
};
