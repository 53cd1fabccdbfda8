#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entities/constants.h"
#include "platform/load_error.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_platform.h"
#include "replay/recorded_game.h"
#include "replay/replay_file.h"
#include "replay/replayed_game.h"
#include "shell/fixed_step_loop.h"
#include "shell/game_run.h"

namespace {

// What the page shows instead of the game, or beside it (page.js).
EM_JS(void, pageFail, (const char* what), { QuorvelPage.fail(UTF8ToString(what)); });
EM_JS(void, pageEnded, (), { QuorvelPage.ended(); });
EM_JS(void, pageWatching, (), { QuorvelPage.watching(); });
EM_JS(void, pageReplayEnded, (const char* line), { QuorvelPage.replayEnded(UTF8ToString(line)); });
EM_JS(void, pageNotice, (const char* line), { QuorvelPage.notice(UTF8ToString(line)); });
EM_JS(void, pageContextGone, (), { QuorvelPage.contextGone(); });
EM_JS(void, pageContextBack, (), { QuorvelPage.showGame(); });

// Sound files are read a little each frame, so that loading never holds up the picture.
constexpr double READ_MS_PER_FRAME = 4.0;
// The browser may never give a lost WebGL context back; after this long the page says so.
constexpr double CONTEXT_WAIT_MS = 5000.0;

// One animation frame of the loop's game on the page's platform: its steps and picture, or while
// the game is paused, no step and the paused picture.
void runFrame(FixedStepLoop& loop, WebPlatform& page) {
  if (page.paused()) {
    page.showPaused();
  } else {
    loop.runFrame();
  }
}

// The game in the page, recorded as it is played so that the page can save it as a replay that
// the desktop's quorvel-replay plays and checks. It runs as quorvel-replay record runs it.
class PageGame {
 public:
  PageGame() : fRecorded(fPlatform, fAudio, static_cast<uint32_t>(fPlatform.millisecs())), fLoop(game()) {
    fLoop.start();
  }

  // One animation frame of the browser: the logic steps of the time that passed, a picture,
  // then a little of the sounds' reading. False once the game has ended.
  bool frame() {
    runFrame(fLoop, fPlatform);
    fAudio.readSome(READ_MS_PER_FRAME);
    if (!fLoop.running()) fPlatform.stopReadingKeys();
    return fLoop.running();
  }

  const WebPlatform& platform() const { return fPlatform; }

  // Makes the replay file of the game so far; it stays in replay() until the next call.
  void saveReplay() { fReplay = fRecorded.fileBytes(); }
  const std::vector<uint8_t>& replay() const { return fReplay; }

 private:
  // The recorded game, which its platform pauses.
  FixedStepLoop::Game game() {
    FixedStepLoop::Game game = fRecorded.game();
    fPlatform.pauseGames(&GameRun::playing, game.draw);
    return game;
  }

  WebPlatform fPlatform{TConstants::SCREEN_WIDTH, TConstants::SCREEN_HEIGHT};
  WebAudio fAudio{fPlatform};
  RecordedGame fRecorded;
  FixedStepLoop fLoop;
  std::vector<uint8_t> fReplay;
};

// A replay file watched in the page as quorvel-replay play shows it: the fixed-step loop paces the
// recorded game on the browser's clock, running `speed` recorded steps for each of its own.
class PageReplay {
 public:
  PageReplay(ReplayFile replay, std::string name)
      : fFile(std::move(replay)), fName(std::move(name)), fReplayed(fPlatform, fAudio, fFile), fLoop(paced()) {
    fLoop.start();
  }

  // As PageGame::frame; false once the recording has run out or the game stopped.
  bool frame() {
    runFrame(fLoop, fPlatform);
    fAudio.readSome(READ_MS_PER_FRAME);
    return fLoop.running();
  }

  void setSpeed(int speed) { fSpeed = speed; }
  const WebPlatform& platform() const { return fPlatform; }

  // The check quorvel-replay check makes, in one line: whether the game ran to the recording's
  // end with every read as recorded, or where it parted from it, then the check's end line.
  std::string verdict() const {
    const CheckSummary summary = fReplayed.summary();
    std::string line = fName + ": ";
    if (summary.mismatches > 0) {
      line += "diverged at step " + std::to_string(summary.firstMismatchStep) + " (" +
              std::to_string(summary.mismatches) + " reads differ from the recording)";
    } else if (summary.stoppedEarly) {
      line += "the game stopped at step " + std::to_string(summary.stepsPlayed) + " of " + std::to_string(fFile.steps);
    } else {
      line += "played to its end as recorded";
    }
    // No checkpoints were asked for, so the check's lines are its end line alone.
    std::string end = summary.lines;
    if (!end.empty() && end.back() == '\n') end.pop_back();
    return line + "; " + end;
  }

 private:
  FixedStepLoop::Game paced() {
    FixedStepLoop::Game game = fReplayed.game();
    game.update = [this, step = game.update] {
      for (int done = 0; done < fSpeed; ++done) {
        if (step() == 0) return 0;
      }
      return 1;
    };
    return game;
  }

  ReplayFile fFile;
  std::string fName;
  WebPlatform fPlatform{TConstants::SCREEN_WIDTH, TConstants::SCREEN_HEIGHT};
  WebAudio fAudio{fPlatform};
  ReplayedGame fReplayed;
  int fSpeed = 1;
  FixedStepLoop fLoop;
};

// One of them runs at a time; they live until the page goes, as the browser keeps calling frames
// after main returns.
std::unique_ptr<PageGame> game;
std::unique_ptr<PageReplay> replay;
bool looping = false;
// The page says that the context has not come back.
bool contextGoneShown = false;

// Whether the game must wait, as it is, for the canvas's WebGL context, which the browser took
// away: nobody could see it play. A context away for long gets a line in place of the game, which
// goes when the context comes back.
bool waitForContext(const WebPlatform& platform) {
  if (!platform.contextLost()) {
    if (std::exchange(contextGoneShown, false)) pageContextBack();
    return false;
  }
  if (!contextGoneShown && platform.contextLostMs() > CONTEXT_WAIT_MS) {
    contextGoneShown = true;
    pageContextGone();
  }
  return true;
}

void frame() {
  if (waitForContext(replay ? replay->platform() : game->platform())) return;
  bool running = false;
  try {
    running = replay ? replay->frame() : game->frame();
  } catch (const LoadError& error) {
    // A sound file, read after the first picture, fails as any other file does at the start.
    emscripten_cancel_main_loop();
    looping = false;
    pageFail(error.what());
    return;
  }
  if (running) return;
  emscripten_cancel_main_loop();
  looping = false;
  if (replay) {
    pageReplayEnded(replay->verdict().c_str());
  } else {
    pageEnded();
  }
}

void loop() {
  if (looping) return;
  emscripten_set_main_loop(frame, 0, 0);
  looping = true;
  // The first picture at once, not at the browser's next animation frame.
  frame();
}

// A fresh played game; false, with the page saying why, when it cannot start.
bool play() {
  try {
    game = std::make_unique<PageGame>();
  } catch (const std::exception& error) {
    // Start-up either works or ends here with one line that names what is wrong.
    pageFail(error.what());
    return false;
  }
  loop();
  return true;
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

// A replay file the player opened, `size` bytes at `data`, named `name`: the game in play ends and
// the replay takes its place. A file that is no whole replay gets one line and changes nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvelWatchReplay(const uint8_t* data, int size, const char* name) {
  ReplayFile file;
  try {
    file = parseReplay(data, static_cast<size_t>(size), name);
  } catch (const LoadError& error) {
    pageNotice(error.what());
    return;
  }
  // The platform and the audio are the page's one canvas and speakers: the old ones go first.
  game.reset();
  replay.reset();
  try {
    replay = std::make_unique<PageReplay>(std::move(file), name);
  } catch (const std::exception& error) {
    pageFail(error.what());
    return;
  }
  pageWatching();
  loop();
}

extern "C" EMSCRIPTEN_KEEPALIVE void quorvelReplaySpeed(int speed) {
  if (replay && speed >= 1) replay->setSpeed(speed);
}

// The way back from a replay: a fresh game, as at the page's start.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvelPlay() {
  replay.reset();
  game.reset();
  play();
}

int main() { return play() ? 0 : 1; }
