#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "platform/sdl/key_map.h"

namespace {

std::runtime_error sdlFailure(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

#ifdef _WIN32
// Windows has one display, reached through the one driver SDL has there.
std::string pickDisplay() { return "Windows"; }
#else
std::string environment(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr ? value : "";
}

// Only the desktop's own display will do. Left to itself SDL would go on to drivers that draw
// nowhere (and Wayland's library complains on the terminal when there is no Wayland), so the
// drivers are picked here unless SDL_VIDEODRIVER names one on purpose. Returns the display's name.
std::string pickDisplay() {
  const std::string display = environment("DISPLAY");
  const std::string wayland = environment("WAYLAND_DISPLAY");
  if (environment("SDL_VIDEODRIVER").empty()) {
    std::string drivers;
    if (!display.empty()) drivers = "x11";
    if (!wayland.empty()) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) throw std::runtime_error("cannot open display: DISPLAY is not set");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  }
  return !display.empty() ? display : wayland;
}
#endif

}  // namespace

// Pictures loaded before the window are decoded and packed while SDL and OpenGL start.
SdlPlatform::SdlPlatform() : DrawingPlatform(SpriteDrawing::Loading::IN_BACKGROUND) {
  if (SDL_Init(SDL_INIT_EVENTS) != 0) throw sdlFailure("cannot start SDL");
  // The display is opened while the program has one thread: Xlib then reads its locale's files,
  // the keyboard's compose table above all, without locking for each character, which takes
  // several times as long once any other thread exists. A display that cannot be opened is
  // reported when the window is asked for, after the pictures.
  try {
    startVideo();
  } catch (const std::runtime_error& error) {
    fVideoFailure = error.what();
  }
}

SdlPlatform::~SdlPlatform() {
  closeGraphics();
  fGamepads.reset();
  if (fVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlPlatform::setWindowTitle(std::string_view title) {
  fTitle = title;
  if (fWindow) SDL_SetWindowTitle(fWindow.get(), fTitle.c_str());
}

void SdlPlatform::startVideo() {
  if (fVideoStarted) return;
  if (!fVideoFailure.empty()) throw std::runtime_error(fVideoFailure);
  const std::string display = pickDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error("cannot open display \"" + display + "\": " + SDL_GetError());
  }
  fVideoStarted = true;
  // Keys are read as keys; nothing in the game types text.
  SDL_StopTextInput();
}

bool SdlPlatform::graphicsModeExists(int width, int height, int depth) {
  // Full screen keeps the desktop's own mode and scales the picture into it, so any depth the
  // game asks for is there as long as a display is.
  const bool knownDepth = depth == 32 || depth == 24 || depth == 16;
  return knownDepth && width > 0 && height > 0 && fVideoStarted && SDL_GetNumVideoDisplays() > 0;
}

bool SdlPlatform::openGraphics(int width, int height, int depth, int hz) {
  bool opened = false;
  try {
    opened = openGraphicsNow(width, height, depth, hz);
  } catch (const std::runtime_error&) {
    // A bad picture is named before a display that cannot be opened.
    drawing().finishLoading();
    throw;
  }
  // The pictures loaded while the window opened; a bad one ends the program here, as it would
  // have before any window existed.
  drawing().finishLoading();
  return opened;
}

bool SdlPlatform::openGraphicsNow(int width, int height, int depth, int hz) {
  closeGraphics();
  startVideo();
  if (depth == 0) {
    openWindow(width, height, false, hz);
    return true;
  }
  if (graphicsModeExists(width, height, depth)) {
    try {
      openWindow(width, height, true, hz);
      return true;
    } catch (const std::runtime_error&) {
      closeGraphics();
    }
  }
  // The game closed its window before asking; it gets a window back rather than nothing.
  openWindow(width, height, false, hz);
  return false;
}

void SdlPlatform::openWindow(int width, int height, bool fullScreen, int hz) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  // The window opens at 800 x 600 points and may be resized or maximised; either way it draws at
  // the display's own pixel density, and the picture is scaled into whatever drawable it gets.
  // It stays hidden until its first frame is drawn, so it never shows black or whatever its
  // buffer held, and nothing is spent on a frame nobody needs.
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                       (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
  // Full screen is made the size of the display from the start: without a window manager (or
  // with a slow one) nobody else would stretch the window over the screen.
  SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(fDisplay)),
                 static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(fDisplay)), width, height};
  if (fullScreen && SDL_GetDisplayBounds(fDisplay, &place) != 0) {
    throw sdlFailure("cannot find the size of display " + std::to_string(fDisplay));
  }
  fWindow.reset(SDL_CreateWindow(fTitle.c_str(), place.x, place.y, place.w, place.h, flags));
  if (!fWindow) {
    throw sdlFailure("cannot open a " + std::to_string(width) + " x " + std::to_string(height) + " window");
  }
  fContext = SDL_GL_CreateContext(fWindow.get());
  if (fContext == nullptr) {
    const std::runtime_error failure = sdlFailure("cannot create an OpenGL 3.3 context");
    closeGraphics();
    throw failure;
  }
  try {
    fRenderer = std::make_unique<SpriteRenderer>(SDL_GL_GetProcAddress, SpriteRenderer::GLSL_DESKTOP,
                                                 drawing().atlas(), width, height);
  } catch (const std::runtime_error&) {
    closeGraphics();
    throw;
  }

  // A window holds the game's 60 frames a second; the display's vertical blank can do that
  // pacing only when it runs at that rate. Full screen follows the display.
  SDL_DisplayMode mode{};
  fDisplay = std::max(0, SDL_GetWindowDisplayIndex(fWindow.get()));
  const int displayHz = SDL_GetCurrentDisplayMode(fDisplay, &mode) == 0 ? mode.refresh_rate : 0;
  const int wantedHz = hz > 0 ? hz : DEFAULT_HZ;
  const int paceHz = fullScreen && displayHz > 0 ? displayHz : wantedHz;
  const bool vsyncWanted = fullScreen || displayHz == wantedHz;
  const bool vsync = vsyncWanted && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync) SDL_GL_SetSwapInterval(0);
  fPacer.reset(std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / paceHz)),
               vsync);

  SDL_ShowCursor(fPointerShown ? SDL_ENABLE : SDL_DISABLE);
  fFirstFrame = true;
  beginFrame();
}

void SdlPlatform::beginFrame() {
  fHidden = !fFirstFrame && (SDL_GetWindowFlags(fWindow.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
  drawing().attach(fHidden ? nullptr : fRenderer.get());
  if (fHidden) return;
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(fWindow.get(), &drawableWidth, &drawableHeight);
  fRenderer->beginFrame(drawableWidth, drawableHeight);
}

void SdlPlatform::closeGraphics() {
  // GL objects go while their context is still current.
  drawing().attach(nullptr);
  fRenderer.reset();
  if (fContext != nullptr) {
    SDL_GL_DeleteContext(fContext);
    fContext = nullptr;
  }
  fWindow.reset();
}

void SdlPlatform::present() {
  if (fRenderer && !fHidden) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(fWindow.get(), &drawableWidth, &drawableHeight);
    fRenderer->finishFrame(drawableWidth, drawableHeight);
    if (fFirstFrame) {
      SDL_ShowWindow(fWindow.get());
      fFirstFrame = false;
    }
    SDL_GL_SwapWindow(fWindow.get());
    ++fFramesShown;
    // Looking for controllers takes a few milliseconds that the first frame need not wait for.
    if (!fGamepads) {
      fGamepads = std::make_unique<Gamepads>(controlKeyChange());
      if (fAfterFirstFrame) std::exchange(fAfterFirstFrame, nullptr)();
    }
  }
  // The wait for the next frame comes before the keys are read, not between drawing and showing
  // the picture: what the frame reads is on the screen as soon as it is drawn.
  if (fRenderer) fPacer.frameDone(!fHidden);
  pumpEvents();
  if (paused()) waitWhilePaused();
  if (fRenderer) beginFrame();
}

void SdlPlatform::pumpEvents() {
  if (!fVideoStarted) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      fCloseRequested = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) fCloseRequested = true;
      windowEvent(event.window.event);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      keyEvent(gameKeyCode(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0);
      break;
    case SDL_MOUSEBUTTONDOWN:
      pressed();
      break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
      if (fAudioDevice && event.adevice.iscapture == 0) fAudioDevice(event.adevice);
      break;
    default:
      if (fGamepads) fGamepads->handle(event);
      break;
  }
}

void SdlPlatform::windowEvent(Uint8 what) {
  if (!fWindow) return;
  if (what == SDL_WINDOWEVENT_FOCUS_LOST) left();
  // The window's flags already tell what the events still waiting will say.
  const bool hidden = (SDL_GetWindowFlags(fWindow.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
  setHidden(hidden && !fFirstFrame);
}

void SdlPlatform::waitWhilePaused() {
  bool shown = false;
  while (paused() && !fCloseRequested) {
    if (!shown) showPaused();
    shown = true;
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) break;
    do {
      // Shown again, uncovered or resized, the window gets the paused picture anew.
      if (event.type == SDL_WINDOWEVENT) shown = false;
      handleEvent(event);
    } while (SDL_PollEvent(&event) != 0);
  }
  // The game's next step reads the close request and ends; the clock must go on for that step.
  if (fCloseRequested) resumeGame();
}

void SdlPlatform::showPaused() {
  if (!fRenderer || !waitsForPress()) return;
  beginFrame();
  if (fHidden) return;
  drawPaused(*fRenderer);
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(fWindow.get(), &drawableWidth, &drawableHeight);
  fRenderer->finishFrame(drawableWidth, drawableHeight);
  SDL_GL_SwapWindow(fWindow.get());
}

void SdlPlatform::showPointer(bool shown) {
  fPointerShown = shown;
  if (fVideoStarted) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlPlatform::closeRequested() {
  const bool requested = fCloseRequested;
  fCloseRequested = false;
  return requested;
}

std::vector<uint8_t> SdlPlatform::readFrame() { return fRenderer ? fRenderer->readTarget() : std::vector<uint8_t>{}; }

int32_t SdlPlatform::machineMillisecs() { return static_cast<int32_t>(SDL_GetTicks()); }
