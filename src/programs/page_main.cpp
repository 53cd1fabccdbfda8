#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "platform/web/web_audio.h"
#include "platform/web/web_platform.h"
#include "replay/recorded_game.h"
#include "shell/fixed_step_loop.h"

namespace {

// What the page shows instead of the game (page.js).
EM_JS(void, pageFail, (const char* what), { QuorvelPage.fail(UTF8ToString(what)); });
EM_JS(void, pageEnded, (), { QuorvelPage.ended(); });

// The game in the page, recorded as it is played so that the page can save it as a replay that
// the desktop's quorvel-replay plays and checks. It runs as quorvel-replay record runs it.
class PageGame {
 public:
  static constexpr double DECODE_MS_PER_FRAME = 4.0;

  PageGame() : fRecorded(fPlatform, fAudio, static_cast<uint32_t>(fPlatform.millisecs())), fLoop(fRecorded.game()) {
    fLoop.start();
  }

  // One animation frame of the browser: the logic steps of the time that passed, a picture,
  // then a little of the music's decoding. False once the game has ended.
  bool frame() {
    fLoop.runFrame();
    fAudio.decodeSome(DECODE_MS_PER_FRAME);
    if (!fLoop.running()) fPlatform.stopReadingKeys();
    return fLoop.running();
  }

  // Makes the replay file of the game so far; it stays in replay() until the next call.
  void saveReplay() { fReplay = fRecorded.fileBytes(); }
  const std::vector<uint8_t>& replay() const { return fReplay; }

 private:
  WebPlatform fPlatform;
  WebAudio fAudio;
  RecordedGame fRecorded;
  FixedStepLoop fLoop;
  std::vector<uint8_t> fReplay;
};

// Lives until the page goes, as the browser keeps calling frames after main returns.
std::unique_ptr<PageGame> game;

void frame() {
  if (game->frame()) return;
  emscripten_cancel_main_loop();
  pageEnded();
}

}  // namespace

// The page's save button: makes the replay file of the game played so far and gives its size;
// its bytes then stay at quorvelReplayData() until the next save.
extern "C" EMSCRIPTEN_KEEPALIVE int quorvelSaveReplay() {
  if (!game) return 0;
  game->saveReplay();
  return static_cast<int>(game->replay().size());
}
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* quorvelReplayData() { return game ? game->replay().data() : nullptr; }

int main() {
  try {
    game = std::make_unique<PageGame>();
  } catch (const std::exception& error) {
    // Start-up either works or ends here with one line that names what is wrong.
    pageFail(error.what());
    return 1;
  }
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
