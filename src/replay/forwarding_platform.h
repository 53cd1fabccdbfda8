/*
 * Wraps another platform: each override hands its arguments unchanged to the held object and
 * returns its answer, if it has one. Images, fonts, key presses, drawing settings and random
 * numbers thus stay with the inner platform, and the wrapper keeps nothing but a reference to it.
 * A derived class changes what callers of the wrapper get; calls the inner platform makes on
 * itself do not pass through those overrides.
 */
#pragma once

#include "platform/platform.h"

// A platform that passes every call on to another one; the recording and replaying platforms
// derive from it and take over only the reads they record or answer.
class ForwardingPlatform : public Platform {
 public:
  // The inner platform is borrowed, not owned, and must outlive this object.
  explicit ForwardingPlatform(Platform& inner) : fInner(inner) {}

  // Calls made through this reference skip whatever a derived class overrides.
  Platform& inner() { return fInner; }

  void setWindowTitle(std::string_view title) override { fInner.setWindowTitle(title); }
  bool openGraphics(int width, int height, int depth, int hz) override {
    return fInner.openGraphics(width, height, depth, hz);
  }
  void closeGraphics() override { fInner.closeGraphics(); }
  bool graphicsModeExists(int width, int height, int depth) override {
    return fInner.graphicsModeExists(width, height, depth);
  }
  void present() override { fInner.present(); }
  void showPointer(bool shown) override { fInner.showPointer(shown); }
  bool closeRequested() override { return fInner.closeRequested(); }

  // The handle comes back as the inner platform gave it, so it can be passed to inner() directly
  // as well as to the calls here.
  Image loadImage(const std::string& path, int flags) override { return fInner.loadImage(path, flags); }
  Image loadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) override {
    return fInner.loadStrip(path, cellWidth, cellHeight, first, count, flags);
  }
  int imageWidth(Image image) const override { return fInner.imageWidth(image); }
  int imageHeight(Image image) const override { return fInner.imageHeight(image); }
  void setHandle(Image image, float x, float y) override { fInner.setHandle(image, x, y); }
  void centreHandle(Image image) override { fInner.centreHandle(image); }

  void drawImage(Image image, float x, float y, int frame) override { fInner.drawImage(image, x, y, frame); }
  void fillRect(float x, float y, float width, float height) override { fInner.fillRect(x, y, width, height); }
  void setColor(int red, int green, int blue) override { fInner.setColor(red, green, blue); }
  void setRotation(float degrees) override { fInner.setRotation(degrees); }
  void setScale(float scaleX, float scaleY) override { fInner.setScale(scaleX, scaleY); }

  Font loadFont(const std::string& path, int pixelSize) override { return fInner.loadFont(path, pixelSize); }
  void setFont(Font font) override { fInner.setFont(font); }
  void drawText(std::string_view text, float x, float y) override { fInner.drawText(text, x, y); }

  bool keyDown(int key) override { return fInner.keyDown(key); }
  int keyHit(int key) override { return fInner.keyHit(key); }
  void flushKeys() override { fInner.flushKeys(); }

  int32_t millisecs() override { return fInner.millisecs(); }

  // The seed and both kinds of draw must reach the same object, or the seed would not govern the
  // numbers drawn.
  void seedRandom(uint32_t seed) override { fInner.seedRandom(seed); }
  float randFloat(float low, float high) override { return fInner.randFloat(low, high); }
  int randInt(int low, int high) override { return fInner.randInt(low, high); }

 private:
  Platform& fInner;
};
