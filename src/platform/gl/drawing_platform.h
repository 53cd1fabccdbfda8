#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/decode/png_decoder.h"
#include "platform/gl/sprite_drawing.h"
#include "platform/platform.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/keyboard_state.h"
#include "platform/toolkit/pause_state.h"
#include "platform/toolkit/random.h"

// What the platforms that draw through GL share: the game's drawing calls served by one
// SpriteDrawing, its keys read from the keyboard state that the backend's events feed, its
// random numbers from the one generator, and the pause, whose clock the game reads. A backend
// adds its window, its frames, its own clock and where its events come from, and waits out the
// pauses.
class DrawingPlatform : public Platform {
 public:
  // --- the pause, which is the program's and the platform's: the game never sees it ---
  // What the program says of its game: whether one is being played (the title and game-over
  // screens are not), which alone the pause keys pause and leaving the window holds until the
  // player's next press; and how to draw it as it stands, dimmed under the pause sign while it
  // waits for that press. Without it nothing pauses, and a hidden window's game runs on unseen.
  void pauseGames(std::function<bool()> playing, std::function<void()> draw);
  // Told true as a pause begins and false as it ends: the sound stops and goes on with it.
  void followPauses(std::function<void(bool paused)> listener) { fPauseListener = std::move(listener); }
  bool paused() const { return fPause.paused(); }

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

  // The backend's clock, standing still while the game is paused.
  int32_t millisecs() final { return fPause.clock(machineMillisecs()); }

  void seedRandom(uint32_t seed) override { fRandom.seed64(seed); }
  float randFloat(float low, float high) override { return fRandom.uniformFloat(low, high); }
  int randInt(int low, int high) override { return fRandom.uniformInt(low, high); }

 protected:
  // The drawing loads its pictures as `loading` says, taking the pixels `pixels` has.
  explicit DrawingPlatform(SpriteDrawing::Loading loading, PixelSource pixels = nullptr);

  SpriteDrawing& drawing() { return fDrawing; }
  // The backend's own clock, in milliseconds.
  virtual int32_t machineMillisecs() = 0;
  // A key of the game's (keys.h) or a pause key (pause_state.h) went down or up; a repeat is the
  // keyboard's auto-repeat of a held key. Codes the game does not read (-1) reach no key of the
  // game's, but their presses go on with a paused game.
  void keyEvent(int key, bool down, bool repeat = false);
  // A click or tap that is no control of the game's goes on with a paused game.
  void pressed();
  // The window or page lost the keyboard: a game waits for the player's next press.
  void left();
  // Nobody can see the window or page any more, or somebody can again: while hidden the game
  // stands still, and a game waits for the player's next press after it.
  void setHidden(bool hidden);
  // The game goes on at once, as when the window is closed while paused.
  void resumeGame();
  // The game waits for a press, and shows it meanwhile with drawPaused.
  bool waitsForPress() const { return fPause.waiting(); }
  // The game as it stands, dimmed under the pause sign, in the frame that the backend began.
  void drawPaused(SpriteRenderer& renderer);
  // Controls press and release the keys they stand for as the keyboard does.
  ControlKeys::KeyChange controlKeyChange() {
    return [this](int key, bool down) { keyEvent(key, down); };
  }

 private:
  bool playing() const { return fPlaying && fPlaying(); }
  // A pause key pressed or let go: it pauses a game, and a pad's Start fires outside one.
  void pauseKeyEvent(int key, bool down);
  // Tells the listener when the change just made began or ended a pause.
  void pauseChanged(bool wasPaused);

  SpriteDrawing fDrawing;
  KeyboardState fKeys;
  Random fRandom;
  PauseState fPause;
  std::function<bool()> fPlaying;
  std::function<void()> fDrawGame;
  std::function<void(bool)> fPauseListener;
  // A pad's Start pressed outside a game holds the fire key until it is let go.
  bool fStartFires = false;
};
