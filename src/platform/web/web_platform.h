#pragma once

#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gl/drawing_platform.h"
#include "platform/gl/sprite_renderer.h"
#include "platform/toolkit/controls.h"
#include "platform/web/gamepad_keys.h"

// The platform in a browser page: WebGL 2 on the page's canvas (sized by the page in device
// pixels), keys from the page's key events, the first gamepad and the touch controls, the clock from the browser's
// monotonic clock. Full screen is the browser's full screen of the whole page. The browser paces
// the frames, so present() only shows the picture. The browser may take the context away (a phone
// short of GPU memory): the platform asks for it back and, when it comes, makes the renderer anew
// from the atlas in memory; meanwhile nothing is drawn and the page runs no frames of the game.
class WebPlatform : public DrawingPlatform {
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
  // The browser has taken the WebGL context away and not given it back yet; for so long.
  bool contextLost() const { return !fRenderer; }
  double contextLostMs() const;

  // --- Platform ---
  void setWindowTitle(std::string_view title) override;
  bool openGraphics(int width, int height, int depth, int hz) override;
  void closeGraphics() override {}
  bool graphicsModeExists(int width, int height, int depth) override;
  void present() override;
  void showPointer(bool shown) override;
  // A page cannot be asked to close; leaving it simply ends the game.
  bool closeRequested() override { return false; }

  int32_t millisecs() override;

 private:
  static constexpr const char* CANVAS = "#canvas";

  static EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL onContextLost(int eventType, const void* reserved, void* self);
  static EM_BOOL onContextRestored(int eventType, const void* reserved, void* self);
  void openContext();
  // Makes the renderer for the context, which must not be lost.
  void startRenderer();
  // Starts the next frame for the canvas's size now.
  void beginFrame();
  void readGamepad();

  int fWidth;
  int fHeight;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE fContext = 0;
  // When the context was lost, on the browser's clock.
  double fContextLostAt = 0.0;
  bool fFirstFrameShown = false;
  std::unique_ptr<SpriteRenderer> fRenderer;
  ControlKeys fControls{controlKeyChange()};
  GamepadKeys fGamepad;
  ControlKeys::Held fTouchHeld{};
};
