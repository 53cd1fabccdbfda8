/*
 * Runs the game in a real window, either recording it to a file or playing a recorded file back.
 * Both functions put a wrapping platform between game and window, install it before startGame, and
 * give the fixed-step loop callbacks that hold init and each update between beginStep and endStep.
 * Drawing happens outside those spans. A recording is written to disk only after the loop has
 * ended, so an exception during play leaves no new file.
 */
#include "replay/replay_window.h"

#include <iostream>

#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_platform.h"
#include "replay/recording_platform.h"
#include "replay/replay_game.h"
#include "replay/replay_platform.h"
#include "shell/fixed_step_loop.h"
#include "shell/game_mode.h"

namespace {

// Installs the window's platform and the audio for as long as it lives.
class InWindow {
 public:
  InWindow(Platform& platform, Audio& audio) {
    installPlatform(&platform);
    installAudio(&audio);
  }
  // The object is declared after window, wrapper and audio, so it goes first and the installed
  // pointers are cleared while their targets still exist.
  ~InWindow() {
    installAudio(nullptr);
    installPlatform(nullptr);
  }
  InWindow(const InWindow&) = delete;
  InWindow& operator=(const InWindow&) = delete;
};

}  // namespace

int recordInWindow(const std::string& path) {
  SdlPlatform window;
  HeadlessAudio audio;
  // Read from the window directly, before the recorder exists, so this reading is not among the
  // recorded ones; the seed reaches the file through its header.
  const auto seed = static_cast<uint32_t>(window.millisecs());
  ReplayWriter writer(seed);
  RecordingPlatform recorder(window, writer);
  const InWindow installed(recorder, audio);

  startGame(seed);
  FixedStepLoop loop({[&] {
                        recorder.beginStep();
                        TGameMode::init();
                        recorder.endStep();
                      },
                      [&] {
                        recorder.beginStep();
                        const int running = TGameMode::update();
                        recorder.endStep();
                        return running;
                      },
                      [] { TGameMode::draw(); }});
  loop.start();
  while (loop.running()) loop.runFrame();

  const std::vector<uint8_t> bytes = writer.fileBytes();
  writeReplayFile(path, bytes);
  std::cout << path << ": " << writer.steps() << " steps, " << bytes.size() << " bytes\n";
  return 0;
}

int playInWindow(const std::string& path) {
  // Read and checked before the window object is made, so a bad file throws before any window work
  // starts.
  const ReplayFile replay = readReplayFile(path);
  SdlPlatform window;
  HeadlessAudio audio;
  ReplayPlatform player(window);
  const InWindow installed(player, audio);

  ReplayCursor cursor(replay);
  std::vector<ReplayRead> reads;
  startGame(replay.seed);

  // The loop paces the steps on the window's real clock, which the replay platform passes on
  // between steps; the viewer's own keys and close button reach only the window.
  FixedStepLoop loop({[&] {
                        cursor.prologue(reads);
                        player.beginStep(reads);
                        TGameMode::init();
                        player.endStep();
                      },
                      [&] {
                        // Tested before nextStep, so leaving does not use up a step's reads and
                        // count them as mismatches.
                        if (window.closeRequested() || window.keyHit(Key::ESCAPE) != 0) return 0;
                        if (!cursor.nextStep(reads)) return 0;
                        player.beginStep(reads);
                        const int running = TGameMode::update();
                        player.endStep();
                        return running;
                      },
                      [] { TGameMode::draw(); }});
  loop.start();
  while (loop.running()) loop.runFrame();
  // A mismatch does not stop the playback; it is reported once the loop has ended, and the result
  // is still 0.
  if (player.mismatches() > 0) {
    std::cerr << path << ": the game's reads differ from the recording from step " << player.firstMismatchSpan()
              << " on; it no longer plays the recorded game\n";
  }
  return 0;
}
