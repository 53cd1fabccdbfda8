// Draws known pictures through the real SDL/OpenGL platform and checks the pixels it produced.
//   render_check draw        every drawing operation, then a switch to full screen and back
//   render_check fullscreen  a red 800 x 600 picture in full screen until the window is closed,
//                            for the test script to look at the black bars around it
//   render_check work        the GL work of the game's title frames, counted by the renderer, and
//                            no drawing at all while the window is hidden
// Needs a display. Prints one "ok:" line per check; exits 1 at the first failure.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/decode/data_files.h"
#include "platform/decode/font_rasterizer.h"
#include "platform/headless/headless_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/game_mode.h"
#include "shell/game_run.h"

namespace {

struct Rgb {
  int red;
  int green;
  int blue;
  // The defaulted comparison covers all three channels and also supplies the != used by the
  // checks.
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb RED{255, 0, 0};
constexpr Rgb GREEN{0, 255, 0};
constexpr Rgb BLUE{0, 0, 255};
constexpr Rgb YELLOW{255, 255, 0};

std::string text(Rgb colour) {
  return "(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
         std::to_string(colour.blue) + ")";
}

// std::exit ends the program without unwinding the stack, so nothing after a failed check runs,
// and the destructors of the caller's local objects do not run either.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  std::exit(1);
}

// Holds one captured frame and answers questions about its pixels. Drawing does not update that
// frame, so each check draws first, then calls capture(), and only then reads; otherwise it would
// look at the picture of the check before.
class Checker {
 public:
  explicit Checker(SdlPlatform& platform) : fPlatform(platform) {}

  // Reads the frame drawn so far.
  void capture() {
    fFrame = fPlatform.readFrame();
    // A full frame is 800 x 600 pixels of 4 bytes, 1 920 000 in all. With that size settled here,
    // at() can index without checks of its own, as long as x stays in 0 to 799 and y in 0 to 599.
    if (fFrame.size() != 800u * 600u * 4u) fail("the frame could not be read");
  }

  Rgb at(int x, int y) const {
    // Rows run from the top, four bytes a pixel: (101, 100) starts at byte (100 * 800 + 101) * 4 =
    // 320404. The fourth byte is left out of the result.
    const size_t offset = (static_cast<size_t>(y) * 800 + static_cast<size_t>(x)) * 4;
    return Rgb{fFrame[offset], fFrame[offset + 1], fFrame[offset + 2]};
  }

  void expect(const char* check, int x, int y, Rgb wanted) const {
    const Rgb found = at(x, y);
    if (found != wanted) {
      fail(std::string(check) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + text(found) +
           ", expected " + text(wanted));
    }
  }

  // Paints the whole frame one colour, leaving the drawing state as it was.
  void clear(Rgb colour) {
    fPlatform.setColor(colour.red, colour.green, colour.blue);
    fPlatform.fillRect(0, 0, 800, 600);
    // The drawing colour multiplies pictures, so white must be set again for the next ones to
    // appear in their own colours.
    fPlatform.setColor(255, 255, 255);
  }

 private:
  // Only a reference is kept, so the platform has to outlive the checker.
  SdlPlatform& fPlatform;
  std::vector<uint8_t> fFrame;
};

std::string writePng(const std::string& folder, const std::string& name, int width, int height,
                     const std::vector<uint8_t>& rgba, bool withAlpha) {
  std::vector<uint8_t> pixels;
  // The input always has four bytes a pixel. Without alpha every fourth byte is dropped, so the
  // file really has three channels and the loader meets both kinds of PNG.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    pixels.insert(pixels.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    if (withAlpha) pixels.push_back(rgba[i + 3]);
  }
  const std::string path = folder + "/" + name;
  // libpng's simplified interface expects the structure zeroed, apart from the version and the
  // fields set here.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // A row stride of 0 lets libpng work it out from the width and format, which fits the tightly
  // packed rows. The function returns 0 on failure.
  if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) == 0) fail("cannot write " + path);
  return path;
}

std::vector<uint8_t> pixelsOf(std::initializer_list<Rgb> colours, uint8_t alpha = 255) {
  std::vector<uint8_t> rgba;
  for (const Rgb& colour : colours) {
    rgba.insert(rgba.end(), {static_cast<uint8_t>(colour.red), static_cast<uint8_t>(colour.green),
                             static_cast<uint8_t>(colour.blue), alpha});
  }
  return rgba;
}

// The pictures are loaded once and shared by all drawing checks, including those after a mode
// switch. A check that moves a picture's handle has to put it back, or later checks find the
// picture in another place.
struct Pictures {
  Image quadrants;  // 2 x 2: red, green / blue, white; nearest
  Image bar;        // 10 x 2 white; nearest
  Image grey;       // 1 x 1 (128, 128, 128)
  Image maskedDot;  // 3 x 1: white, black, white; masked
  Image plainDot;   // the same, not masked
  Image halfAlpha;  // 2 x 1 white with alpha 100 and 200
  Image blend;      // 2 x 1 black, white; filtered
  Image sharp;      // the same, nearest
  Image strip;      // 6 x 2: three 2 x 2 cells red, green, blue; cells 1 and 2 loaded
  Image centred;    // the quadrants again, their handle centred while they load
};

Pictures loadPictures(SdlPlatform& platform, const std::string& folder) {
  Pictures p;
  const std::string quadrants = writePng(folder, "quadrants.png", 2, 2, pixelsOf({RED, GREEN, BLUE, WHITE}), false);
  p.quadrants = platform.loadImage(quadrants, IMAGE_MASKED);
  std::vector<uint8_t> bar;
  // 10 x 2 makes the 20 pixels written here.
  for (int i = 0; i < 20; ++i) bar.insert(bar.end(), {255, 255, 255, 255});
  p.bar = platform.loadImage(writePng(folder, "bar.png", 10, 2, bar, false), IMAGE_MASKED);
  p.grey = platform.loadImage(writePng(folder, "grey.png", 1, 1, pixelsOf({{128, 128, 128}}), false), 0);
  const std::string dots = writePng(folder, "dots.png", 3, 1, pixelsOf({WHITE, BLACK, WHITE}), false);
  p.maskedDot = platform.loadImage(dots, IMAGE_MASKED);
  p.plainDot = platform.loadImage(dots, 0);
  std::vector<uint8_t> half = pixelsOf({WHITE, WHITE});
  // Bytes 3 and 7 are the alpha values of the two pixels; they lie on either side of one half,
  // which is about 128.
  half[3] = 100;
  half[7] = 200;
  p.halfAlpha = platform.loadImage(writePng(folder, "half.png", 2, 1, half, true), 0);
  const std::string blend = writePng(folder, "blend.png", 2, 1, pixelsOf({BLACK, WHITE}), false);
  p.blend = platform.loadImage(blend, IMAGE_FILTERED);
  p.sharp = platform.loadImage(blend, 0);
  std::vector<uint8_t> strip;
  // Each row holds six pixels, two for each cell, and both rows are alike, so every 2 x 2 cell has
  // a single colour.
  for (int row = 0; row < 2; ++row) {
    for (const Rgb& colour : {RED, RED, GREEN, GREEN, BLUE, BLUE}) {
      strip.insert(strip.end(), {static_cast<uint8_t>(colour.red), static_cast<uint8_t>(colour.green),
                                 static_cast<uint8_t>(colour.blue), 255});
    }
  }
  // The cells are 2 x 2, and loading starts at cell 1 and takes two. The red cell 0 is left out,
  // so any red in the drawn strip would show a wrong starting cell.
  p.strip = platform.loadStrip(writePng(folder, "strip.png", 6, 2, strip, false), 2, 2, 1, 2, 0);
  // The same file is loaded a second time so that centring this handle leaves the handle of the
  // first picture alone. It is centred before any window is open, when the picture has not been
  // read yet.
  p.centred = platform.loadImage(quadrants, IMAGE_MASKED);
  platform.centreHandle(p.centred);
  return p;
}

void checkDrawing(SdlPlatform& platform, const Pictures& p, Checker& check) {
  check.clear(BLACK);
  platform.setColor(255, 0, 0);
  // The rectangle covers x 10 to 29 and y 10 to 19. The checks below look at its first and last
  // pixel and at points just outside it, so an error of one pixel in place or size shows.
  platform.fillRect(10, 10, 20, 10);
  platform.setColor(255, 255, 255);
  platform.drawImage(p.quadrants, 100, 100, 0);
  // With the handle at (1, 1), the white lower right pixel lands on the point (200, 100) and the
  // red one up and left of it at (199, 99).
  platform.setHandle(p.quadrants, 1, 1);
  platform.drawImage(p.quadrants, 200, 100, 0);
  platform.setHandle(p.quadrants, 0, 0);
  platform.drawImage(p.centred, 300, 100, 0);
  check.capture();
  check.expect("rectangle inside", 10, 10, RED);
  check.expect("rectangle inside", 29, 19, RED);
  check.expect("rectangle outside", 30, 20, BLACK);
  check.expect("rectangle outside", 9, 10, BLACK);
  check.expect("picture at its corner", 100, 100, RED);
  check.expect("picture at its corner", 101, 100, GREEN);
  check.expect("picture at its corner", 100, 101, BLUE);
  check.expect("picture at its corner", 101, 101, WHITE);
  check.expect("picture at its corner", 102, 102, BLACK);
  check.expect("handle on the point", 199, 99, RED);
  check.expect("handle on the point", 200, 100, WHITE);
  check.expect("handle centred while loading", 299, 99, RED);
  check.expect("handle centred while loading", 300, 100, WHITE);
  check.expect("handle centred while loading", 298, 98, BLACK);
  std::puts("ok: rectangles, pictures and handles land on their pixels");

  check.clear(BLACK);
  // The handle sits on the left end at half the bar's height, and the bar turns around it. After a
  // clockwise quarter turn it reaches down from y 100 to 109; (308, 100) would be lit without a
  // turn and (300, 92) after a turn the other way.
  platform.setHandle(p.bar, 0, 1);
  platform.setRotation(90);
  platform.drawImage(p.bar, 300, 100, 0);
  platform.setRotation(0);
  // Three times as wide and twice as high, the picture covers x 400 to 405 and y 100 to 103. Pixel
  // (402, 103) is therefore still the blue one of the first column.
  platform.setScale(3, 2);
  platform.drawImage(p.quadrants, 400, 100, 0);
  platform.setScale(1, 1);
  platform.setHandle(p.bar, 0, 0);
  check.capture();
  check.expect("turned bar", 300, 108, WHITE);
  check.expect("turned bar", 308, 100, BLACK);
  check.expect("turned bar", 300, 92, BLACK);
  check.expect("scaled picture", 402, 103, BLUE);
  check.expect("scaled picture", 405, 103, WHITE);
  check.expect("scaled picture", 406, 103, BLACK);
  check.expect("scaled picture", 405, 104, BLACK);
  std::puts("ok: rotation turns clockwise on the screen, scale stretches from the handle");

  // On a blue ground a black pixel that was drawn differs from one that was left out; on black the
  // masking checks would prove nothing.
  check.clear(BLUE);
  platform.setColor(255, 0, 0);
  platform.drawImage(p.grey, 10, 10, 0);
  platform.setColor(255, 255, 255);
  platform.drawImage(p.maskedDot, 20, 10, 0);
  platform.drawImage(p.plainDot, 20, 20, 0);
  // Alpha 100 of 255 falls below one half and the blue shows. Alpha 200 is above it and must give
  // pure white, not a mixture with the blue.
  platform.drawImage(p.halfAlpha, 30, 10, 0);
  check.capture();
  check.expect("colour multiplies", 10, 10, (Rgb{128, 0, 0}));
  check.expect("masked black is see-through", 21, 10, BLUE);
  check.expect("masked white is drawn", 22, 10, WHITE);
  check.expect("unmasked black is drawn", 21, 20, BLACK);
  check.expect("alpha below one half is skipped", 30, 10, BLUE);
  check.expect("alpha above one half is drawn opaque", 31, 10, WHITE);
  std::puts("ok: colour, masking and the alpha test");

  check.clear(BLACK);
  // The two pixels are stretched to 40, x 100 to 139. Filtering blends between the centres of the
  // two source pixels, about 20 screen pixels, so asking for 10 leaves room for differences
  // between drivers.
  platform.setScale(20, 1);
  platform.drawImage(p.blend, 100, 10, 0);
  platform.drawImage(p.sharp, 100, 20, 0);
  platform.setScale(1, 1);
  check.capture();
  int blended = 0;
  for (int x = 100; x < 140; ++x) {
    const Rgb filtered = check.at(x, 10);
    if (filtered.red > 0 && filtered.red < 255) ++blended;
    const Rgb nearest = check.at(x, 20);
    if (nearest != BLACK && nearest != WHITE) fail("nearest sampling made " + text(nearest));
  }
  if (blended < 10) fail("filtered sampling blended only " + std::to_string(blended) + " pixels");
  std::puts("ok: filtered pictures blend, others stay sharp");

  check.clear(BLACK);
  platform.drawImage(p.strip, 10, 10, 0);
  platform.drawImage(p.strip, 20, 10, 1);
  platform.drawImage(p.strip, 30, 10, 2);
  check.capture();
  check.expect("strip frame 0 is its first loaded cell", 11, 11, GREEN);
  check.expect("strip frame 1", 21, 11, BLUE);
  // Only two cells were loaded, so frame 2 does not exist. It must leave the screen alone and not
  // fall back to another cell.
  check.expect("strip frame past the end draws nothing", 31, 11, BLACK);
  // The size reported is that of one cell, not of the 6 x 2 strip.
  if (platform.imageWidth(p.strip) != 2 || platform.imageHeight(p.strip) != 2) fail("strip cell size");
  std::puts("ok: strip cells");
}

void checkText(SdlPlatform& platform, Checker& check) {
  const std::string font = "graphics/PerfectDOSVGA437.ttf";
  // Without the font the text checks are skipped and the run can still succeed, so the other
  // checks work before the game's data has been built.
  if (!std::filesystem::exists(assetPath(font))) {
    std::puts("skipped: text, the game's font is not built yet");
    return;
  }
  const Font small = platform.loadFont(font, 16);
  check.clear(BLACK);
  platform.setFont(small);
  platform.setColor(255, 255, 0);
  platform.drawText("HELLO", 100, 100);
  platform.setColor(255, 255, 255);
  check.capture();
  int lit = 0;
  // The search begins 10 pixels above and left of the corner, so that glyph pixels in the wrong
  // place are found and not just missed.
  for (int y = 90; y < 140; ++y) {
    for (int x = 90; x < 200; ++x) {
      const Rgb pixel = check.at(x, y);
      if (pixel == BLACK) continue;
      // Smoothed edges would give darker yellows, so any colour other than pure yellow or the
      // black ground fails.
      if (pixel != YELLOW) fail("text pixel " + text(pixel) + " is neither the colour nor untouched");
      if (x < 100 || y < 100) fail("text reaches left of or above its corner");
      ++lit;
    }
  }
  if (lit < 20) fail("text lit only " + std::to_string(lit) + " pixels");
  std::puts("ok: text is drawn unsmoothed in the colour from its top-left corner");

  // Glyphs go into the atlas as they are first drawn, after frames were shown from it: the new
  // ones show, and the ones drawn before still do.
  platform.present();
  check.clear(BLACK);
  platform.setColor(255, 255, 0);
  // WORLD shares L and O with HELLO, while W, R and D are new to the atlas; one line thus mixes
  // old and new glyphs.
  platform.drawText("WORLD", 100, 100);
  platform.drawText("HELLO", 100, 140);
  platform.setColor(255, 255, 255);
  check.capture();
  // The same font is rasterised apart from the renderer, which gives the exact number of pixels
  // each line should light.
  const RasterFont glyphs = loadRasterFont(font, 16);
  for (const auto& [line, top] : {std::pair{"WORLD", 100}, std::pair{"HELLO", 140}}) {
    int expected = 0;
    for (const char* c = line; *c != '\0'; ++c) {
      // Each nonzero coverage value stands for one lit pixel, as the text is drawn unsmoothed and
      // unscaled.
      for (const uint8_t value : glyphs.glyph(*c).coverage) expected += value != 0 ? 1 : 0;
    }
    int lit = 0;
    // A margin of 4 pixels catches stray ones around the line. The lines start 40 pixels apart and
    // each search is 24 rows high, so neither counts the other's pixels.
    for (int y = top - 4; y < top + 20; ++y) {
      for (int x = 96; x < 100 + glyphs.textWidth(line) + 4; ++x) lit += check.at(x, y) == YELLOW ? 1 : 0;
    }
    // Too few lit pixels mean a glyph is missing or damaged, too many that something else was
    // drawn with it.
    if (lit != expected) {
      fail(std::string(line) + " lit " + std::to_string(lit) + " pixels, its glyphs " + std::to_string(expected));
    }
  }
  std::puts("ok: glyphs first drawn after frames were shown appear beside those drawn before");
}

void checkModeSwitch(SdlPlatform& platform, const Pictures& p, Checker& check) {
  if (!platform.graphicsModeExists(800, 600, 32)) fail("no full-screen mode at depth 32");
  // Closing the graphics comes before each opening in the new mode. The picture handles are used
  // again without loading, and the files behind them are already deleted, so the platform has to
  // bring the pictures back from what it keeps itself.
  platform.closeGraphics();
  if (!platform.openGraphics(800, 600, 32, 60)) fail("full screen did not open");
  check.clear(BLACK);
  platform.drawImage(p.quadrants, 100, 100, 0);
  platform.present();
  check.capture();
  check.expect("picture after the switch to full screen", 101, 101, WHITE);
  platform.closeGraphics();
  // Depth 0 asks for a window and depth 32 for full screen.
  if (!platform.openGraphics(800, 600, 0, 60)) fail("the window did not open again");
  check.clear(BLACK);
  platform.drawImage(p.quadrants, 100, 100, 0);
  platform.present();
  check.capture();
  check.expect("picture after the switch back", 100, 101, BLUE);
  std::puts("ok: pictures survive the switch to full screen and back");
}

int drawChecks() {
  SdlPlatform platform;
  // Nothing here depends on the frame rate, so the pauses between frames are turned off.
  platform.setFramePacing(false);
  // The process id keeps the folders of runs at the same time apart, so that one does not delete
  // the other's pictures.
  const std::string folder = std::filesystem::temp_directory_path().string() + "/render-check-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  // Pictures load before any window exists, as the game's do.
  const Pictures pictures = loadPictures(platform, folder);
  platform.setWindowTitle("Quorvel render check");
  platform.openGraphics(800, 600, 0, 60);
  // Pictures loaded before the window are read as it opens.
  std::filesystem::remove_all(folder);
  Checker check(platform);
  checkDrawing(platform, pictures, check);
  checkText(platform, check);
  checkModeSwitch(platform, pictures, check);
  return 0;
}

int holdFullScreen() {
  SdlPlatform platform;
  platform.setWindowTitle("Quorvel render check");
  if (!platform.openGraphics(800, 600, 32, 60)) fail("full screen did not open");
  // The picture is drawn again on every pass, and the program gives no verdict on it; it returns 0
  // once the window is closed.
  while (!platform.closeRequested()) {
    platform.setColor(255, 0, 0);
    platform.fillRect(0, 0, 800, 600);
    platform.present();
  }
  return 0;
}

std::string text(const SpriteRenderer::FrameWork& work) {
  return std::to_string(work.drawCalls) + " draw calls, " + std::to_string(work.bufferUploads) + " buffer uploads, " +
         std::to_string(work.textureUploads) + " texture uploads, " + std::to_string(work.fullWindowPasses) +
         " full-window passes";
}

// The window appears with the game's first frame, and no empty one before it. The title screen
// as the game draws it, frame after frame, costs a handful of draw calls, one vertex upload and
// no texture upload or extra pass over the window; a hidden window costs none.
int workChecks() {
  SdlPlatform platform;
  HeadlessAudio audio;
  platform.setFramePacing(false);
  GameRun run(platform, audio);
  // The window is found through the current GL context, so this has to follow the construction of
  // GameRun, which opens it.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  auto shown = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0; };
  if (shown()) fail("the window showed before it had a frame to show");
  run.game(1).init();
  // Plays one turn of the title by hand: update, draw, present. The work is read after present(),
  // when the frame is complete.
  auto titleFrame = [&platform] {
    TGameMode::update();
    TGameMode::draw();
    platform.present();
    return platform.lastFrameWork();
  };
  const SpriteRenderer::FrameWork first = titleFrame();
  // Exactly one presented frame rules out an empty frame shown before the title.
  if (!shown() || platform.framesShown() != 1) {
    fail("after the first frame the window is " + std::string(shown() ? "shown" : "hidden") + " with " +
         std::to_string(platform.framesShown()) + " frames presented, expected shown with 1");
  }
  std::puts("ok: the window appears with the title, and no frame before it");
  // The first frame has to bring its pictures to the graphics card; the second finds them there,
  // so uploads are expected here and forbidden below.
  if (first.textureUploads < 1) fail("the first frame uploaded no atlas page: " + text(first));
  const SpriteRenderer::FrameWork steady = titleFrame();
  std::printf("title frame: %s\n", text(steady).c_str());
  // The sky, the title's texts in their colours, the ground strip and the status line.
  constexpr int MOST_DRAW_CALLS = 8;
  if (steady.drawCalls < 1 || steady.drawCalls > MOST_DRAW_CALLS) {
    fail("a title frame took " + std::to_string(steady.drawCalls) + " draw calls, expected 1 to " +
         std::to_string(MOST_DRAW_CALLS));
  }
  // The number of draw calls is taken from the measured frame, since its range was checked just
  // above. The other three are fixed: one buffer upload, no texture upload and no pass over the
  // full window.
  const SpriteRenderer::FrameWork expected{steady.drawCalls, 1, 0, 0};
  if (steady != expected) fail("a title frame took " + text(steady) + ", expected " + text(expected));
  std::puts("ok: a title frame is drawn straight into the window with one upload");

  SDL_HideWindow(window);
  // The frame begun before the window went is still shown.
  titleFrame();
  // The count is taken after that last frame, so none of the next five may raise it.
  const uint64_t shownBefore = platform.framesShown();
  for (int frame = 0; frame < 5; ++frame) titleFrame();
  if (platform.framesShown() != shownBefore) fail("frames were shown while the window was hidden");
  SDL_ShowWindow(window);
  // One present comes before the measured frame, so that frame is begun with the window visible
  // and can be compared with the steady one.
  platform.present();
  const SpriteRenderer::FrameWork back = titleFrame();
  // Both have to hold: frames are presented again, and they cost no more than before the window
  // was hidden, so no picture is uploaded anew.
  if (platform.framesShown() <= shownBefore || back != expected) {
    fail("after the window came back a frame took " + text(back) + ", expected " + text(expected));
  }
  std::puts("ok: nothing is drawn while the window is hidden, and drawing goes on when it shows again");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A missing or surplus argument leaves the command empty, which matches no mode and ends in the
  // usage text with exit code 2, apart from the 1 of a failed check.
  const std::string command = argc == 2 ? argv[1] : "";
  try {
    if (command == "draw") return drawChecks();
    if (command == "fullscreen") return holdFullScreen();
    if (command == "work") return workChecks();
  } catch (const std::exception& error) {
    // An exception from the platform or a loader is reported in the same way as a failed check, so
    // a script needs to look for only one kind of failure.
    fail(error.what());
  }
  std::fprintf(stderr, "usage: render_check draw | fullscreen | work\n");
  return 2;
}
