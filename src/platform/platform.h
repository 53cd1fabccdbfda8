#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Handles to pictures and fonts that the platform loaded; they stay valid until the program ends,
// also across a switch between window and full screen.
struct Image {
  int id = -1;
  explicit operator bool() const { return id >= 0; }
  friend bool operator==(Image, Image) = default;
};

struct Font {
  int id = -1;
  explicit operator bool() const { return id >= 0; }
  friend bool operator==(Font, Font) = default;
};

// Load flags for pictures; the default is both.
constexpr int IMAGE_MASKED = 1;
constexpr int IMAGE_FILTERED = 2;
constexpr int IMAGE_DEFAULT = -1;

// What the game needs of the machine: window, pictures, text, keyboard, clock and random numbers.
// Called only from the loop's thread. Loads may run before a graphics mode is open.
// A picture or font that cannot be loaded throws LoadError (load_error.h): from the load, or, for a
// picture loaded before a graphics mode is open, at the latest from openGraphics, by which time its
// file has been read.
class Platform {
 public:
  virtual ~Platform() = default;

  virtual void setWindowTitle(std::string_view title) = 0;
  // depth 0 opens a window, 32, 24 or 16 full screen.
  virtual bool openGraphics(int width, int height, int depth, int hz) = 0;
  virtual void closeGraphics() = 0;
  virtual bool graphicsModeExists(int width, int height, int depth) = 0;
  // Shows the frame, holding 60 frames per second in a window and the vertical blank in full screen.
  virtual void present() = 0;
  virtual void showPointer(bool shown) = 0;
  // True once after the window's close button was used.
  virtual bool closeRequested() = 0;

  virtual Image loadImage(const std::string& path, int flags = IMAGE_DEFAULT) = 0;
  virtual Image loadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                          int flags = IMAGE_DEFAULT) = 0;
  // Size of one cell.
  virtual int imageWidth(Image image) const = 0;
  virtual int imageHeight(Image image) const = 0;
  virtual void setHandle(Image image, float x, float y) = 0;
  virtual void centreHandle(Image image) = 0;

  // Draws with the handle on (x, y); rotation, scale and colour apply about the handle.
  virtual void drawImage(Image image, float x, float y, int frame) = 0;
  virtual void fillRect(float x, float y, float width, float height) = 0;
  virtual void setColor(int red, int green, int blue) = 0;
  virtual void setRotation(float degrees) = 0;
  virtual void setScale(float scaleX, float scaleY) = 0;

  virtual Font loadFont(const std::string& path, int pixelSize) = 0;
  virtual void setFont(Font font) = 0;
  // Top-left corner of the text at (x, y), in the current colour and scale.
  virtual void drawText(std::string_view text, float x, float y) = 0;

  virtual bool keyDown(int key) = 0;
  // Presses since the last query of that key; the query clears them.
  virtual int keyHit(int key) = 0;
  // Drops pending presses; a key still held reads up until released and pressed again.
  virtual void flushKeys() = 0;

  // Milliseconds; wraps around, so compare clock values only through clock.h.
  virtual int32_t millisecs() = 0;

  virtual void seedRandom(uint32_t seed) = 0;
  // Uniform in [low, high).
  virtual float randFloat(float low, float high) = 0;
  // Uniform in [low, high], both ends included; swapped bounds are put in order.
  virtual int randInt(int low, int high) = 0;
};

// The platform the game runs on; installed once by the program or by a test.
Platform& platform();
void installPlatform(Platform* platform);
