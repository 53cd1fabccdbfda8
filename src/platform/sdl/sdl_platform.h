#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/drawing_platform.h"
#include "platform/gl/sprite_renderer.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/gamepad.h"

// The real platform: an SDL2 window with an OpenGL 3.3 core context. Pictures and glyphs are
// decoded into an atlas kept in memory, so they load before any window exists and survive the
// switch between window and full screen, which opens a new window and context. Pictures loaded
// before the window decode on a thread of their own while the window opens; a bad one is
// reported by openGraphics, which then throws its LoadError.
// Opening the very first window throws std::runtime_error with a one-line reason (no display, no
// OpenGL): the game cannot go on without it.
// While the game is paused (pauseGames), present() keeps the window alive and returns only once
// the game goes on or the window is closed; a minimised or hidden window pauses it, and so does
// losing the keyboard during a game.
class SdlPlatform : public DrawingPlatform {
 public:
  // Opens the display, whose failure openGraphics reports; throws std::runtime_error when SDL
  // itself cannot start.
  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // --- for tools that measure or record the real drawing ---
  // Off: present() returns as soon as the frame is shown.
  void setFramePacing(bool enabled) { fPacer.setEnabled(enabled); }
  // The picture drawn so far, 800 x 600 RGBA rows top to bottom; empty while no window is open.
  std::vector<uint8_t> readFrame();
  // What the last presented frame cost the GL, and how many frames reached the window so far.
  SpriteRenderer::FrameWork lastFrameWork() const { return fRenderer ? fRenderer->lastFrame() : SpriteRenderer::FrameWork{}; }
  uint64_t framesShown() const { return fFramesShown; }
  // Runs `action` once, as soon as the first frame is on the screen; nullptr forgets it.
  void afterFirstFrame(std::function<void()> action) { fAfterFirstFrame = std::move(action); }
  // Runs `action` for every sound output device that SDL says was added or removed (a headset
  // plugged in or out), as the events come; nullptr forgets it.
  void onAudioDevice(std::function<void(const SDL_AudioDeviceEvent&)> action) { fAudioDevice = std::move(action); }

  // --- Platform ---
  void setWindowTitle(std::string_view title) override;
  bool openGraphics(int width, int height, int depth, int hz) override;
  void closeGraphics() override;
  bool graphicsModeExists(int width, int height, int depth) override;
  void present() override;
  void showPointer(bool shown) override;
  bool closeRequested() override;

 protected:
  int32_t machineMillisecs() override;

 private:
  struct WindowCloser {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  static constexpr int DEFAULT_HZ = 60;

  void startVideo();
  bool openGraphicsNow(int width, int height, int depth, int hz);
  void openWindow(int width, int height, bool fullScreen, int hz);
  void pumpEvents();
  void handleEvent(const SDL_Event& event);
  // The window was minimised, hidden, shown again or lost the keyboard, or anything else.
  void windowEvent(Uint8 what);
  // Waits for events while the game is paused, showing it paused whenever the window needs it.
  void waitWhilePaused();
  void showPaused();
  // Starts the next frame in the window, or none while nobody can see it.
  void beginFrame();

  std::string fTitle;
  std::unique_ptr<SDL_Window, WindowCloser> fWindow;
  SDL_GLContext fContext = nullptr;
  std::unique_ptr<SpriteRenderer> fRenderer;
  FramePacer fPacer;
  // The window is minimised or hidden: nothing is drawn.
  bool fHidden = false;
  // The window opened hidden and is shown when its first frame is.
  bool fFirstFrame = false;
  uint64_t fFramesShown = 0;
  bool fVideoStarted = false;
  // Why the display could not be opened, reported when a window is asked for.
  std::string fVideoFailure;
  int fDisplay = 0;  // the display the last window was on; full screen goes there
  bool fPointerShown = true;
  bool fCloseRequested = false;

  // Controllers press and release keys like the keyboard does, from the first frame shown on.
  std::unique_ptr<Gamepads> fGamepads;
  std::function<void()> fAfterFirstFrame;
  std::function<void(const SDL_AudioDeviceEvent&)> fAudioDevice;
};
