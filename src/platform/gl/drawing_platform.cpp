#include "platform/gl/drawing_platform.h"

DrawingPlatform::DrawingPlatform(SpriteDrawing::Loading loading, PixelSource pixels) : fDrawing(loading, pixels) {}

void DrawingPlatform::keyEvent(int key, bool down, bool repeat) {
  if (down) {
    fKeys.press(key, repeat);
  } else {
    fKeys.release(key);
  }
}
