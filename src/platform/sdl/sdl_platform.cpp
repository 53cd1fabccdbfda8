#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <stdexcept>

#include "platform/degrees.h"
#include "platform/sdl/key_map.h"

namespace {

std::runtime_error sdlFailure(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

std::string environment(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

SdlPlatform::SdlPlatform() {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) throw sdlFailure("cannot start SDL");
  fGamepads = std::make_unique<Gamepads>([this](int key, bool down) { down ? fKeys.press(key) : fKeys.release(key); });
  const std::array<uint8_t, 4> white{255, 255, 255, 255};
  fWhite = fAtlas.add(white.data(), 1, 1, 4);
}

SdlPlatform::~SdlPlatform() {
  closeGraphics();
  fGamepads.reset();
  if (fVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

void SdlPlatform::setWindowTitle(std::string_view title) {
  fTitle = title;
  if (fWindow) SDL_SetWindowTitle(fWindow.get(), fTitle.c_str());
}

void SdlPlatform::startVideo() {
  if (fVideoStarted) return;
  const std::string display = environment("DISPLAY");
  const std::string wayland = environment("WAYLAND_DISPLAY");
  // Only the desktop's own display will do. Left to itself SDL would go on to drivers that draw
  // nowhere (and Wayland's library complains on the terminal when there is no Wayland), so the
  // drivers are picked here unless SDL_VIDEODRIVER names one on purpose.
  if (environment("SDL_VIDEODRIVER").empty()) {
    std::string drivers;
    if (!display.empty()) drivers = "x11";
    if (!wayland.empty()) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) throw std::runtime_error("cannot open display: DISPLAY is not set");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string name = !display.empty() ? display : wayland;
    throw std::runtime_error("cannot open display \"" + name + "\": " + SDL_GetError());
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
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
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
    fRenderer = std::make_unique<SpriteRenderer>(fAtlas, width, height);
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
  // The window shows black, not whatever the buffer held, until the game's first frame.
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(fWindow.get(), &drawableWidth, &drawableHeight);
  fRenderer->showIn(drawableWidth, drawableHeight);
  SDL_GL_SwapWindow(fWindow.get());
}

void SdlPlatform::closeGraphics() {
  // GL objects go while their context is still current.
  fRenderer.reset();
  if (fContext != nullptr) {
    SDL_GL_DeleteContext(fContext);
    fContext = nullptr;
  }
  fWindow.reset();
}

void SdlPlatform::present() {
  if (fRenderer) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(fWindow.get(), &drawableWidth, &drawableHeight);
    fRenderer->showIn(drawableWidth, drawableHeight);
    SDL_GL_SwapWindow(fWindow.get());
    fPacer.afterSwap();
  }
  pumpEvents();
}

void SdlPlatform::pumpEvents() {
  if (!fVideoStarted) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        fCloseRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) fCloseRequested = true;
        break;
      case SDL_KEYDOWN:
        fKeys.press(gameKeyCode(event.key.keysym.sym), event.key.repeat != 0);
        break;
      case SDL_KEYUP:
        fKeys.release(gameKeyCode(event.key.keysym.sym));
        break;
      default:
        fGamepads->handle(event);
        break;
    }
  }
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

int32_t SdlPlatform::millisecs() { return static_cast<int32_t>(SDL_GetTicks()); }

Image SdlPlatform::loadImage(const std::string& path, int flags) { return addImage(loadImageRecord(path, 0, 0, 0, 1, flags)); }

Image SdlPlatform::loadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) {
  return addImage(loadImageRecord(path, cellWidth, cellHeight, first, count, flags));
}

Image SdlPlatform::addImage(ImageRecord record) {
  LoadedImage loaded;
  const int columns = record.columns();
  const int stride = record.pixels.width * 4;
  for (int cell = record.first; cell < record.first + record.count; ++cell) {
    const int left = (cell % columns) * record.cellWidth;
    const int top = (cell / columns) * record.cellHeight;
    const uint8_t* corner = record.pixels.rgba.data() + static_cast<ptrdiff_t>(top) * stride + left * 4;
    loaded.cells.push_back(fAtlas.add(corner, record.cellWidth, record.cellHeight, stride));
  }
  // The atlas holds the pixels now.
  record.pixels.rgba = {};
  loaded.record = std::move(record);
  fImages.push_back(std::move(loaded));
  return Image{static_cast<int>(fImages.size() - 1)};
}

const SdlPlatform::LoadedImage* SdlPlatform::findImage(Image image) const {
  if (image.id < 0 || static_cast<size_t>(image.id) >= fImages.size()) return nullptr;
  return &fImages[static_cast<size_t>(image.id)];
}

int SdlPlatform::imageWidth(Image image) const {
  const LoadedImage* loaded = findImage(image);
  return loaded != nullptr ? loaded->record.cellWidth : 0;
}

int SdlPlatform::imageHeight(Image image) const {
  const LoadedImage* loaded = findImage(image);
  return loaded != nullptr ? loaded->record.cellHeight : 0;
}

void SdlPlatform::setHandle(Image image, float x, float y) {
  if (findImage(image) == nullptr) return;
  ImageRecord& record = fImages[static_cast<size_t>(image.id)].record;
  record.handleX = x;
  record.handleY = y;
}

void SdlPlatform::centreHandle(Image image) {
  if (findImage(image) == nullptr) return;
  ImageRecord& record = fImages[static_cast<size_t>(image.id)].record;
  record.handleX = static_cast<float>(record.cellWidth / 2);
  record.handleY = static_cast<float>(record.cellHeight / 2);
}

void SdlPlatform::setColor(int red, int green, int blue) {
  auto channel = [](int value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); };
  fTint = SpriteRenderer::Tint{channel(red), channel(green), channel(blue)};
}

void SdlPlatform::setRotation(float degrees) {
  fCos = static_cast<float>(cosDeg(degrees));
  fSin = static_cast<float>(sinDeg(degrees));
}

void SdlPlatform::setScale(float scaleX, float scaleY) {
  fScaleX = scaleX;
  fScaleY = scaleY;
}

void SdlPlatform::addQuad(const AtlasRegion& region, float x, float y, float left, float top, float width,
                          float height, bool nearest) {
  if (!fRenderer) return;
  // With y pointing down, this turn is clockwise on the screen for a positive angle.
  auto place = [&](float localX, float localY) {
    const float scaledX = localX * fScaleX;
    const float scaledY = localY * fScaleY;
    return ScreenPoint{x + scaledX * fCos - scaledY * fSin, y + scaledX * fSin + scaledY * fCos};
  };
  const float right = left + width;
  const float bottom = top + height;
  fRenderer->addQuad(region, {place(left, top), place(right, top), place(right, bottom), place(left, bottom)}, fTint,
                     nearest);
}

void SdlPlatform::drawImage(Image image, float x, float y, int frame) {
  const LoadedImage* loaded = findImage(image);
  if (loaded == nullptr || frame < 0 || frame >= loaded->record.count) return;
  const ImageRecord& record = loaded->record;
  addQuad(loaded->cells[static_cast<size_t>(frame)], x, y, -record.handleX, -record.handleY,
          static_cast<float>(record.cellWidth), static_cast<float>(record.cellHeight), !record.filtered);
}

void SdlPlatform::fillRect(float x, float y, float width, float height) {
  addQuad(fWhite, x, y, 0.0f, 0.0f, width, height, true);
}

Font SdlPlatform::loadFont(const std::string& path, int pixelSize) {
  LoadedFont loaded;
  loaded.font = loadRasterFont(path, pixelSize);
  for (size_t index = 0; index < RasterFont::GLYPH_COUNT; ++index) {
    GlyphBitmap& glyph = loaded.font.glyphs[index];
    std::vector<uint8_t> rgba(glyph.coverage.size() * 4);
    for (size_t pixel = 0; pixel < glyph.coverage.size(); ++pixel) {
      const uint8_t value = glyph.coverage[pixel];
      rgba[pixel * 4] = value;
      rgba[pixel * 4 + 1] = value;
      rgba[pixel * 4 + 2] = value;
      rgba[pixel * 4 + 3] = value;
    }
    loaded.glyphs[index] = fAtlas.add(rgba.data(), glyph.width, glyph.height, glyph.width * 4);
    glyph.coverage = {};
  }
  fFonts.push_back(std::move(loaded));
  return Font{static_cast<int>(fFonts.size() - 1)};
}

void SdlPlatform::drawText(std::string_view text, float x, float y) {
  if (fFont.id < 0 || static_cast<size_t>(fFont.id) >= fFonts.size()) return;
  const LoadedFont& loaded = fFonts[static_cast<size_t>(fFont.id)];
  int pen = 0;
  for (const char c : text) {
    const int index = RasterFont::glyphIndex(c);
    const GlyphBitmap& glyph = loaded.font.glyphs[static_cast<size_t>(index)];
    // Glyphs are drawn as rendered, pixel for pixel: never smoothed.
    addQuad(loaded.glyphs[static_cast<size_t>(index)], x, y, static_cast<float>(pen + glyph.left),
            static_cast<float>(loaded.font.ascent - glyph.top), static_cast<float>(glyph.width),
            static_cast<float>(glyph.height), true);
    pen += glyph.advance;
  }
}
