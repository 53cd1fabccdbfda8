#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/decode/png_decoder.h"
#include "platform/gl/sprite_drawing.h"
#include "platform/platform.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/keyboard_state.h"
#include "platform/toolkit/random.h"

// What the platforms that draw through GL share: the game's drawing calls served by one
// SpriteDrawing, its keys read from the keyboard state that the backend's events feed, and its
// random numbers from the one generator. A backend adds its window, its frames, its clock and
// where its events come from.
class DrawingPlatform : public Platform {
 public:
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

  void seedRandom(uint32_t seed) override { fRandom.seed64(seed); }
  float randFloat(float low, float high) override { return fRandom.uniformFloat(low, high); }
  int randInt(int low, int high) override { return fRandom.uniformInt(low, high); }

 protected:
  // The drawing loads its pictures as `loading` says, taking the pixels `pixels` has.
  explicit DrawingPlatform(SpriteDrawing::Loading loading, PixelSource pixels = nullptr);

  SpriteDrawing& drawing() { return fDrawing; }
  // A key of the game's (keys.h) went down or up; a repeat is the keyboard's auto-repeat of a held
  // key. Codes the game does not read (-1) change nothing.
  void keyEvent(int key, bool down, bool repeat = false);
  // Controls press and release the keys they stand for as the keyboard does.
  ControlKeys::KeyChange controlKeyChange() {
    return [this](int key, bool down) { keyEvent(key, down); };
  }

 private:
  SpriteDrawing fDrawing;
  KeyboardState fKeys;
  Random fRandom;
};
