#pragma once

#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gl/sprite_drawing.h"
#include "platform/gl/sprite_renderer.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/keyboard_state.h"
#include "platform/platform.h"
#include "platform/toolkit/random.h"
#include "platform/web/gamepad_keys.h"

// The platform in a browser page: WebGL 2 on the page's canvas (sized by the page in device
// pixels), keys from the page's key events, the first gamepad and the touch controls, the clock from the browser's
// monotonic clock. Full screen is the browser's full screen of the whole page. The browser paces
// the frames, so present() only shows the picture.
class WebPlatform : public Platform {
 public:
  // The game's picture is width x height: the context and renderer are made for it here, so that
  // the browser readies them while the game loads, and openGraphics only chooses full screen.
  WebPlatform(int width, int height);
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // The page's keys are the page's again, for its own buttons, once the game has ended.
  void stopReadingKeys();
  // A touch control held or let go by the player's fingers.
  void touch(Control control, bool down);

  // --- Platform ---
  void setWindowTitle(std::string_view title) override;
  bool openGraphics(int width, int height, int depth, int hz) override;
  void closeGraphics() override {}
  bool graphicsModeExists(int width, int height, int depth) override;
  void present() override;
  void showPointer(bool shown) override;
  // A page cannot be asked to close; leaving it simply ends the game.
  bool closeRequested() override { return false; }

  Image loadImage(const std::string& path, int flags) override { return fDrawing.loadImage(path, flags); }
  Image loadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) override {
    return fDrawing.loadStrip(path, cellWidth, cellHeight, first, count, flags);
  }
  int imageWidth(Image image) const override { return fDrawing.imageWidth(image); }
  int imageHeight(Image image) const override { return fDrawing.imageHeight(image); }
  void setHandle(Image image, float x, float y) override { fDrawing.setHandle(image, x, y); }
  void centreHandle(Image image) override { fDrawing.centreHandle(image); }

  void drawImage(Image image, float x, float y, int frame) override { fDrawing.drawImage(image, x, y, frame); }
  void fillRect(float x, float y, float width, float height) override { fDrawing.fillRect(x, y, width, height); }
  void setColor(int red, int green, int blue) override { fDrawing.setColor(red, green, blue); }
  void setRotation(float degrees) override { fDrawing.setRotation(degrees); }
  void setScale(float scaleX, float scaleY) override { fDrawing.setScale(scaleX, scaleY); }

  Font loadFont(const std::string& path, int pixelSize) override { return fDrawing.loadFont(path, pixelSize); }
  void setFont(Font font) override { fDrawing.setFont(font); }
  void drawText(std::string_view text, float x, float y) override { fDrawing.drawText(text, x, y); }

  bool keyDown(int key) override { return fKeys.down(key); }
  int keyHit(int key) override { return fKeys.hit(key); }
  void flushKeys() override { fKeys.flush(); }

  int32_t millisecs() override;

  void seedRandom(uint32_t seed) override { fRandom.seed64(seed); }
  float randFloat(float low, float high) override { return fRandom.uniformFloat(low, high); }
  int randInt(int low, int high) override { return fRandom.uniformInt(low, high); }

 private:
  static constexpr const char* CANVAS = "#canvas";

  static EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);
  void openContext(int width, int height);
  // Starts the next frame for the canvas's size now.
  void beginFrame();
  void readGamepad();

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE fContext = 0;
  bool fFramesShown = false;
  SpriteDrawing fDrawing;
  std::unique_ptr<SpriteRenderer> fRenderer;
  KeyboardState fKeys;
  ControlKeys fControls{[this](int key, bool down) { down ? fKeys.press(key) : fKeys.release(key); }};
  GamepadKeys fGamepad;
  ControlKeys::Held fTouchHeld{};
  Random fRandom;
};
