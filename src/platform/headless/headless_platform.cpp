/*
 * Plays the part of window, clock and random source with plain state that a test sets and reads
 * back. Scripted clock readings and random values are queued and used up first; after that the set
 * clock or the seeded generator answers. Draws are appended to a list, together with the colour,
 * rotation and scale current at that moment.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/clock.h"

void HeadlessPlatform::advanceClock(int32_t milliseconds) { fClock = clockAdd(fClock, milliseconds); }

void HeadlessPlatform::scriptClock(std::vector<int32_t> readings) {
  fClockScript.insert(fClockScript.end(), readings.begin(), readings.end());
}

// A scripted reading also becomes the set clock, so the last one repeats when the script runs out:
// a script of 10, 25 gives 10, 25, 25.
int32_t HeadlessPlatform::millisecs() {
  ++fClockReads;
  if (!fClockScript.empty()) {
    fClock = fClockScript.front();
    fClockScript.pop_front();
  }
  return fClock;
}

void HeadlessPlatform::scriptInts(std::vector<int> values) {
  fIntScript.insert(fIntScript.end(), values.begin(), values.end());
}

void HeadlessPlatform::scriptFloats(std::vector<float> values) {
  fFloatScript.insert(fFloatScript.end(), values.begin(), values.end());
}

std::ostream& operator<<(std::ostream& out, const RandomDraw& draw) {
  if (draw.kind == RandomDraw::INT) return out << "int in [" << draw.low << ", " << draw.high << "]: " << draw.value;
  return out << "float in [" << draw.low << ", " << draw.high << "): " << draw.value;
}

namespace {

// The script must not be empty; both callers check that first.
template <class T>
T takeFront(std::deque<T>& script) {
  const T value = script.front();
  script.pop_front();
  return value;
}

[[noreturn]] void refuseImpossibleScript(const RandomDraw& draw) {
  std::ostringstream message;
  message << "scripted random value outside the asked range, " << draw;
  throw std::logic_error(message.str());
}

}  // namespace

// The draw is recorded before the range check, so a refused value is still the last entry when the
// exception arrives, and it has already left the script. The negated test refuses NaN too.
float HeadlessPlatform::randFloat(float low, float high) {
  const bool scripted = !fFloatScript.empty();
  const float value = scripted ? takeFront(fFloatScript) : fRandom.uniformFloat(low, high);
  const RandomDraw draw{RandomDraw::FLOAT, low, high, value};
  if (fRecordingRandomDraws) fRandomDraws.push_back(draw);
  // A float range excludes its upper end.
  if (scripted && !(value >= low && value < high)) refuseImpossibleScript(draw);
  return value;
}

int HeadlessPlatform::randInt(int low, int high) {
  const bool scripted = !fIntScript.empty();
  const int value = scripted ? takeFront(fIntScript) : fRandom.uniformInt(low, high);
  const RandomDraw draw{RandomDraw::INT, static_cast<double>(low), static_cast<double>(high),
                        static_cast<double>(value)};
  if (fRecordingRandomDraws) fRandomDraws.push_back(draw);
  // An int range includes both ends, whichever way round the caller gave them.
  if (scripted && (value < std::min(low, high) || value > std::max(low, high))) refuseImpossibleScript(draw);
  return value;
}

bool HeadlessPlatform::openGraphics(int width, int height, int depth, int) {
  // Depth 0, the window, takes any size. A refused mode leaves the open depth as it was.
  if (depth != 0 && !graphicsModeExists(width, height, depth)) return false;
  fOpenDepth = depth;
  return true;
}

bool HeadlessPlatform::graphicsModeExists(int width, int height, int depth) {
  return width == 800 && height == 600 &&
         std::find(fFullScreenDepths.begin(), fFullScreenDepths.end(), depth) != fFullScreenDepths.end();
}

bool HeadlessPlatform::closeRequested() {
  // Reading clears the request, so one requestClose() is reported once.
  const bool requested = fCloseRequested;
  fCloseRequested = false;
  return requested;
}

Image HeadlessPlatform::loadImage(const std::string& path, int flags) {
  return fImages.add(loadImageRecord(path, 0, 0, 0, 1, flags));
}

Image HeadlessPlatform::loadStrip(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                                  int flags) {
  return fImages.add(loadImageRecord(path, cellWidth, cellHeight, first, count, flags));
}

// The handle is kept with the image, not in the draw calls, so a test reads it through
// imageRecord().
void HeadlessPlatform::setHandle(Image image, float x, float y) {
  fImages[image].handleX = x;
  fImages[image].handleY = y;
}

void HeadlessPlatform::centreHandle(Image image) {
  ImageRecord& record = fImages[image];
  // Whole-number division: a cell 33 wide gets its handle at 16, not 16.5.
  record.handleX = static_cast<float>(record.cellWidth / 2);
  record.handleY = static_cast<float>(record.cellHeight / 2);
}

// Copies the state by value, so a later setColor() or setScale() leaves recorded calls unchanged.
DrawCall HeadlessPlatform::stateCall(DrawCall::Kind kind) const {
  DrawCall call;
  call.kind = kind;
  call.red = fRed;
  call.green = fGreen;
  call.blue = fBlue;
  call.rotation = fRotation;
  call.scaleX = fScaleX;
  call.scaleY = fScaleY;
  return call;
}

void HeadlessPlatform::drawImage(Image image, float x, float y, int frame) {
  DrawCall call = stateCall(DrawCall::IMAGE);
  call.image = image;
  call.frame = frame;
  call.x = x;
  call.y = y;
  fDraws.push_back(call);
}

void HeadlessPlatform::fillRect(float x, float y, float width, float height) {
  DrawCall call = stateCall(DrawCall::RECT);
  call.x = x;
  call.y = y;
  call.width = width;
  call.height = height;
  fDraws.push_back(call);
}

void HeadlessPlatform::setColor(int red, int green, int blue) {
  fRed = red;
  fGreen = green;
  fBlue = blue;
}

void HeadlessPlatform::setScale(float scaleX, float scaleY) {
  fScaleX = scaleX;
  fScaleY = scaleY;
}

Font HeadlessPlatform::loadFont(const std::string& path, int pixelSize) {
  fFonts.push_back(loadRasterFont(path, pixelSize));
  return Font{static_cast<int>(fFonts.size() - 1)};
}

void HeadlessPlatform::drawText(std::string_view text, float x, float y) {
  DrawCall call = stateCall(DrawCall::TEXT);
  call.font = fFont;
  // The call keeps its own copy of the text, since the caller's view may not outlive this call.
  call.text = text;
  call.x = x;
  call.y = y;
  fDraws.push_back(call);
}
