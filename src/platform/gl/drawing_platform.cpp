#include "platform/gl/drawing_platform.h"

#include "platform/keys.h"

DrawingPlatform::DrawingPlatform(SpriteDrawing::Loading loading, PixelSource pixels) : fDrawing(loading, pixels) {}

void DrawingPlatform::pauseGames(std::function<bool()> playing, std::function<void()> draw) {
  fPlaying = std::move(playing);
  fDrawGame = std::move(draw);
}

void DrawingPlatform::keyEvent(int key, bool down, bool repeat) {
  if (!repeat) {
    const bool wasPaused = fPause.paused();
    const bool taken = down ? fPause.takePress(key, machineMillisecs()) : fPause.takeRelease(key);
    pauseChanged(wasPaused);
    if (taken) return;
  }
  if (key == PauseKey::PAUSE || key == PauseKey::START) {
    if (!repeat) pauseKeyEvent(key, down);
  } else if (down) {
    fKeys.press(key, repeat);
  } else {
    fKeys.release(key);
  }
}

void DrawingPlatform::pauseKeyEvent(int key, bool down) {
  if (down && playing()) {
    const bool wasPaused = fPause.paused();
    fPause.hold(machineMillisecs());
    pauseChanged(wasPaused);
  } else if (key == PauseKey::START && down) {
    fStartFires = true;
    fKeys.press(Key::SPACE);
  } else if (key == PauseKey::START && fStartFires) {
    fStartFires = false;
    fKeys.release(Key::SPACE);
  }
}

void DrawingPlatform::pressed() { keyEvent(-1, true); }

void DrawingPlatform::left() {
  if (!playing()) return;
  const bool wasPaused = fPause.paused();
  fPause.hold(machineMillisecs());
  pauseChanged(wasPaused);
}

void DrawingPlatform::setHidden(bool hidden) {
  if (!fPlaying) return;
  const bool wasPaused = fPause.paused();
  const int32_t now = machineMillisecs();
  fPause.setHidden(hidden, now);
  if (hidden && playing()) fPause.hold(now);
  pauseChanged(wasPaused);
}

void DrawingPlatform::resumeGame() {
  const bool wasPaused = fPause.paused();
  fPause.resume(machineMillisecs());
  pauseChanged(wasPaused);
}

void DrawingPlatform::pauseChanged(bool wasPaused) {
  if (fPause.paused() != wasPaused && fPauseListener) fPauseListener(fPause.paused());
}

void DrawingPlatform::drawPaused(SpriteRenderer& renderer) {
  if (fDrawGame) fDrawGame();
  renderer.markPaused();
}
