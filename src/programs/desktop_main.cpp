#include <cstdio>
#include <exception>

#include "platform/audio.h"
#include "platform/decode/asset_path.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/entry.h"

namespace {

// Start-up either works or ends here with one line that names what is wrong.
int fail(const char* what) {
  std::fprintf(stderr, "quorvel: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  try {
    // Without its data the game stops here, before it asks for a display or a sound device.
    dataFolder();
    SdlPlatform platform;
    SdlAudio audio;
    installPlatform(&platform);
    installAudio(&audio);
    const int status = runQuorvel();
    installAudio(nullptr);
    installPlatform(nullptr);
    return status;
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}
