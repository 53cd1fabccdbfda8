#pragma once

#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/decode/font_rasterizer.h"
#include "platform/decode/image_table.h"
#include "platform/toolkit/keyboard_state.h"
#include "platform/platform.h"
#include "platform/toolkit/random.h"

// One recorded drawing call with the drawing state it was made in.
struct DrawCall {
  enum Kind { IMAGE, RECT, TEXT };
  Kind kind = IMAGE;
  Image image;
  int frame = 0;
  Font font;
  std::string text;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  int red = 255;
  int green = 255;
  int blue = 255;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

// One random number the game asked for: the kind of draw, the range as the caller passed it (an
// int range may come swapped) and the value it was given. Doubles hold every int and float exactly.
struct RandomDraw {
  enum Kind { INT, FLOAT };
  Kind kind = INT;
  double low = 0.0;
  double high = 0.0;
  double value = 0.0;

  bool operator==(const RandomDraw&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RandomDraw& draw);

// The platform without a window, for tests and tools: pictures and fonts really load (so sizes
// are real), the clock, keys and random numbers are scripted, and every drawing call is recorded.
class HeadlessPlatform : public Platform {
 public:
  // --- scripting and reading back ---
  void setClock(int32_t milliseconds) { fClock = milliseconds; }
  void advanceClock(int32_t milliseconds);
  // Readings that millisecs() returns one by one before it falls back to the set clock.
  void scriptClock(std::vector<int32_t> readings);
  int clockReads() const { return fClockReads; }

  void pressKey(int key, bool repeat = false) { fKeys.press(key, repeat); }
  void releaseKey(int key) { fKeys.release(key); }
  void requestClose() { fCloseRequested = true; }

  // Values that randInt / randFloat return before the seeded generator is asked again. A scripted
  // value outside the range the game asks for is one the real generator could never give, so the
  // draw throws std::logic_error naming it rather than let the test go on in an impossible world.
  void scriptInts(std::vector<int> values);
  void scriptFloats(std::vector<float> values);
  // Every random number drawn since the last recordRandomDraws(), scripted or not, in order.
  // Nothing is kept before a test asks, so a long run holds no record that grows with it.
  void recordRandomDraws() {
    fRecordingRandomDraws = true;
    fRandomDraws.clear();
  }
  const std::vector<RandomDraw>& randomDraws() const { return fRandomDraws; }

  // Full-screen depths the pretend display offers (default: all three).
  void setFullScreenDepths(std::vector<int> depths) { fFullScreenDepths = std::move(depths); }

  const std::vector<DrawCall>& draws() const { return fDraws; }
  void clearDraws() { fDraws.clear(); }
  int presentedFrames() const { return fPresentedFrames; }
  bool pointerShown() const { return fPointerShown; }
  const std::string& windowTitle() const { return fTitle; }
  // Depth of the open mode: 0 window, 32/24/16 full screen, -1 closed.
  int openDepth() const { return fOpenDepth; }
  int colorRed() const { return fRed; }
  int colorGreen() const { return fGreen; }
  int colorBlue() const { return fBlue; }
  float rotation() const { return fRotation; }
  float scaleX() const { return fScaleX; }
  float scaleY() const { return fScaleY; }
  const ImageRecord& imageRecord(Image image) const { return fImages[image]; }
  const std::string& fontPath(Font font) const { return fontRecord(font).path; }
  int fontSize(Font font) const { return fontRecord(font).pixelSize; }
  // The font as FreeType rendered it, with its real measures.
  const RasterFont& fontRecord(Font font) const { return fFonts.at(static_cast<size_t>(font.id)); }
  int textWidth(Font font, std::string_view text) const { return fontRecord(font).textWidth(text); }

  // --- Platform ---
  void setWindowTitle(std::string_view title) override { fTitle = title; }
  bool openGraphics(int width, int height, int depth, int hz) override;
  void closeGraphics() override { fOpenDepth = -1; }
  bool graphicsModeExists(int width, int height, int depth) override;
  void present() override { ++fPresentedFrames; }
  void showPointer(bool shown) override { fPointerShown = shown; }
  bool closeRequested() override;

  Image loadImage(const std::string& path, int flags) override;
  Image loadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) override;
  int imageWidth(Image image) const override { return fImages[image].cellWidth; }
  int imageHeight(Image image) const override { return fImages[image].cellHeight; }
  void setHandle(Image image, float x, float y) override;
  void centreHandle(Image image) override;

  void drawImage(Image image, float x, float y, int frame) override;
  void fillRect(float x, float y, float width, float height) override;
  void setColor(int red, int green, int blue) override;
  void setRotation(float degrees) override { fRotation = degrees; }
  void setScale(float scaleX, float scaleY) override;

  Font loadFont(const std::string& path, int pixelSize) override;
  void setFont(Font font) override { fFont = font; }
  void drawText(std::string_view text, float x, float y) override;

  bool keyDown(int key) override { return fKeys.down(key); }
  int keyHit(int key) override { return fKeys.hit(key); }
  void flushKeys() override { fKeys.flush(); }

  int32_t millisecs() override;

  void seedRandom(uint32_t seed) override { fRandom.seed64(seed); }
  float randFloat(float low, float high) override;
  int randInt(int low, int high) override;

 private:
  DrawCall stateCall(DrawCall::Kind kind) const;

  std::string fTitle;
  int fOpenDepth = -1;
  std::vector<int> fFullScreenDepths{32, 24, 16};
  int fPresentedFrames = 0;
  bool fPointerShown = true;
  bool fCloseRequested = false;

  ImageTable fImages;
  std::vector<RasterFont> fFonts;
  Font fFont;
  int fRed = 255;
  int fGreen = 255;
  int fBlue = 255;
  float fRotation = 0.0f;
  float fScaleX = 1.0f;
  float fScaleY = 1.0f;
  std::vector<DrawCall> fDraws;

  KeyboardState fKeys;
  int32_t fClock = 0;
  std::deque<int32_t> fClockScript;
  int fClockReads = 0;

  Random fRandom;
  std::deque<int> fIntScript;
  std::deque<float> fFloatScript;
  bool fRecordingRandomDraws = false;
  std::vector<RandomDraw> fRandomDraws;
};
