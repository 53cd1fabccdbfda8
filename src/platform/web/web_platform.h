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
// the frames, so present() only shows the picture. A hidden page pauses the game, and so does
// one that loses the keyboard during a game; the program then runs no steps but calls
// showPaused() on each frame. The browser may take the context away (a phone short of GPU
// memory): the platform asks for it back and, when it comes, makes the renderer anew from the
// atlas in memory; meanwhile nothing is drawn and the game stands paused as in a hidden page.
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
  // The frame of a paused game that waits for a press: the game as it stands, dimmed under the
  // pause sign, presented as present() does, which also reads the pad that may go on with it.
  void showPaused();

  // --- Platform ---
  void setWindowTitle(std::string_view title) override;
  bool openGraphics(int width, int height, int depth, int hz) override;
  void closeGraphics() override {}
  bool graphicsModeExists(int width, int height, int depth) override;
  void present() override;
  void showPointer(bool shown) override;
  // A page cannot be asked to close; leaving it simply ends the game.
  bool closeRequested() override { return false; }

 protected:
  int32_t machineMillisecs() override;

 private:
  static constexpr const char* CANVAS = "#canvas";

  static EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL onContextLost(int eventType, const void* reserved, void* self);
  static EM_BOOL onContextRestored(int eventType, const void* reserved, void* self);
  void openContext();
  // Makes the renderer for the context, which must not be lost.
  void startRenderer();
  // The page was hidden or shown, or the context lost or given back: nobody sees the game
  // while either holds.
  void seenChanged();
  static EM_BOOL onVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event, void* self);
  static EM_BOOL onBlur(int eventType, const EmscriptenFocusEvent* event, void* self);
  static EM_BOOL onClick(int eventType, const EmscriptenMouseEvent* event, void* self);
  // Follows the page's visibility, focus and clicks, or stops.
  void watchThePage(bool watching);
  // Starts the next frame for the canvas's size now.
  void beginFrame();
  void readGamepad();

  int fWidth;
  int fHeight;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE fContext = 0;
  // When the context was lost, on the browser's clock.
  double fContextLostAt = 0.0;
  bool fPageHidden = false;
  bool fFirstFrameShown = false;
  std::unique_ptr<SpriteRenderer> fRenderer;
  ControlKeys fControls{controlKeyChange()};
  GamepadKeys fGamepad;
  ControlKeys::Held fTouchHeld{};
};
