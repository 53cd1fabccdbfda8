// Draws the title screen and the first frame of a game with the desktop's real platform and
// writes them as PNG pictures, the references that the page's own frames are held against.
// Needs a display.
//   desktop_frames FOLDER      writes FOLDER/title.png and FOLDER/game.png
#include <png.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/game_mode.h"
#include "shell/game_run.h"

namespace {

void writeFrame(SdlPlatform& platform, const std::string& path) {
  TGameMode::update();
  TGameMode::draw();
  const std::vector<uint8_t> frame = platform.readFrame();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 800;
  image.height = 600;
  image.format = PNG_FORMAT_RGBA;
  const bool whole = frame.size() == 800u * 600u * 4u;
  if (!whole || png_image_write_to_file(&image, path.c_str(), 0, frame.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: desktop_frames FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  try {
    SdlPlatform platform;
    HeadlessAudio audio;
    GameRun run(platform, audio);
    run.game(1).init();
    writeFrame(platform, folder + "/title.png");
    TGameMode::switchToState(TGameMode::STATE_ACTION);
    writeFrame(platform, folder + "/game.png");
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "desktop_frames: %s\n", error.what());
    return 1;
  }
}
