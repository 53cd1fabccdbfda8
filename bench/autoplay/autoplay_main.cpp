// quorvel_autoplay: the real program (window, drawing, pacing, sound) with the headless
// autopilot at the fire and turn keys, so that a played game can be measured under Xvfb.
// It starts a game at once and plays until the window is closed.
#include <cstdio>
#include <exception>

#include "platform/keys.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "replay/forwarding_platform.h"
#include "shell/entry.h"
#include "support/autopilot.h"

namespace {

// Answers the keys the autopilot plays with from its decision; everything else is the real
// platform's.
class AutopilotPlatform : public ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;

  bool keyDown(int key) override {
    if (key == Key::SPACE) return Autopilot::decide().fire;
    if (key == Key::LEFT) return Autopilot::decide().left;
    if (key == Key::RIGHT) return Autopilot::decide().right;
    return ForwardingPlatform::keyDown(key);
  }
};

}  // namespace

int main() {
  try {
    SdlPlatform sdl;
    SdlAudio audio;
    AutopilotPlatform platform(sdl);
    installPlatform(&platform);
    installAudio(&audio);
    const int status = runQuorvel();
    installAudio(nullptr);
    installPlatform(nullptr);
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorvel_autoplay: %s\n", error.what());
    return 1;
  }
}
