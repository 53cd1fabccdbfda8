/*
 * Plays the game on a headless platform, both to check a recording and to make one. Both paths
 * install their platform and audio, start the game from a seed, and put TGameMode::init and each
 * update between beginStep and endStep, so the recorded spans line up with the replayed ones.
 * Checkpoint and end lines come from the same functions on both paths, so firstDifference can
 * compare the two texts line by line.
 */
#include "replay/replay_game.h"

#include <cinttypes>
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "entities/score.h"
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "replay/recording_platform.h"
#include "replay/replay_platform.h"
#include "shell/entry.h"
#include "shell/fixed_step_loop.h"
#include "shell/game_mode.h"
#include "shell/world_hash.h"

void startGame(uint32_t seed) {
  openGameWindow();
  platform().seedRandom(seed);
}

namespace {

std::string hex(uint64_t value) {
  // Sixteen digits and the closing zero; leading zeros give every hash the same width.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// Installs a platform and audio for as long as it lives, even when the game throws.
class Installed {
 public:
  Installed(Platform& platform, Audio& audio) {
    installPlatform(&platform);
    installAudio(&audio);
  }
  ~Installed() {
    // Callers declare this object after the platform and audio it installs, so it is destroyed
    // first and the installed pointers do not outlive them.
    installAudio(nullptr);
    installPlatform(nullptr);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
};

// A window presenting at 60 frames per second sees frames of 16, 17 and 17 ms.
int32_t frameMilliseconds(uint64_t frame) { return frame % 3 == 0 ? 16 : 17; }

}  // namespace

std::string checkpointLine(uint32_t step) { return "step " + std::to_string(step) + " hash " + hex(worldHash()) + "\n"; }

std::string endLine(uint32_t step) {
  return "end step " + std::to_string(step) + " state " + std::to_string(TGameMode::gameState) + " score " +
         std::to_string(TScore::getScore()) + " best " + std::to_string(TScore::getHiScore()) + " wave " +
         std::to_string(TGameMode::wave) + " hash " + hex(worldHash()) + "\n";
}

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The step a "step N ..." or "end step N ..." line is about.
std::string stepOf(const std::string& line) {
  std::istringstream words(line);
  std::string word;
  // For "end step 12 state 3" this returns "12", the word after "step"; a line without one gives
  // "?".
  while (words >> word) {
    if (word == "step" && words >> word) return word;
  }
  return "?";
}

}  // namespace

std::string firstDifference(const std::string& expected, const std::string& produced) {
  const std::vector<std::string> want = splitLines(expected);
  const std::vector<std::string> got = splitLines(produced);
  // Runs to the end of the longer text, with "(nothing)" for a missing line, so a text that stops
  // early differs too.
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string wanted = i < want.size() ? want[i] : "(nothing)";
    const std::string have = i < got.size() ? got[i] : "(nothing)";
    if (wanted == have) continue;
    // An earlier difference would have returned already, so want[i - 1] is the last line on which
    // both sides agree.
    const std::string agreed = i > 0 ? "step " + stepOf(want[i - 1]) : "the start";
    return "at step " + stepOf(i < got.size() ? have : wanted) + " (agreed up to " + agreed + ")\n  expected: " +
           wanted + "\n  got:      " + have + "\n";
  }
  return "";
}

CheckSummary checkReplay(const ReplayFile& replay, uint32_t every) {
  HeadlessPlatform headless;
  HeadlessAudio audio;
  ReplayPlatform player(headless);
  const Installed installed(player, audio);

  CheckSummary summary;
  ReplayCursor cursor(replay);
  std::vector<ReplayRead> reads;
  startGame(replay.seed);
  // The start-up's reads stand first in the payload, so they must be taken before the first
  // nextStep.
  cursor.prologue(reads);
  player.beginStep(reads);
  TGameMode::init();
  player.endStep();

  while (cursor.nextStep(reads)) {
    player.beginStep(reads);
    const int running = TGameMode::update();
    // Closed before the stop test below, so recorded reads left unused in the last step still
    // count as mismatches.
    player.endStep();
    ++summary.stepsPlayed;
    if (every > 0 && summary.stepsPlayed % every == 0) {
      summary.lines += checkpointLine(summary.stepsPlayed);
      // Nobody reads the sound calls here; do not let a long game pile them up.
      audio.clearCalls();
    }
    if (running == 0) {
      // With 100 recorded steps, a stop at step 100 is the recorded end, while a stop at step 80
      // is early.
      summary.stoppedEarly = summary.stepsPlayed < replay.steps;
      break;
    }
  }
  summary.lines += endLine(summary.stepsPlayed);
  summary.mismatches = player.mismatches();
  summary.firstMismatchStep = player.firstMismatchSpan();
  return summary;
}

HeadlessRecording recordHeadless(uint32_t seed, uint32_t every, const std::function<void(HeadlessPlatform&)>& beforeStep,
                                 const std::function<int(uint32_t steps)>& afterStep) {
  HeadlessPlatform headless;
  HeadlessAudio audio;
  ReplayWriter writer(seed);
  RecordingPlatform recorder(headless, writer);
  const Installed installed(recorder, audio);

  HeadlessRecording recording;
  uint32_t steps = 0;
  uint64_t frames = 0;
  // Any clock will do; this one differs from seed to seed like a real start-up time.
  headless.setClock(static_cast<int32_t>(seed * 7919u));
  startGame(seed);
  FixedStepLoop loop({[&] {
                        recorder.beginStep();
                        TGameMode::init();
                        recorder.endStep();
                        headless.advanceClock(frameMilliseconds(frames++));
                      },
                      [&] {
                        // beforeStep gets the headless platform itself, not the recorder, so what
                        // it reads there is not recorded.
                        beforeStep(headless);
                        recorder.beginStep();
                        const int running = TGameMode::update();
                        recorder.endStep();
                        ++steps;
                        if (every > 0 && steps % every == 0) recording.lines += checkpointLine(steps);
                        // afterStep is not asked once the game has stopped, and the verdict is
                        // then 0. The loop goes on only while the game runs and the verdict is 0.
                        recording.verdict = running == 0 ? 0 : afterStep(steps);
                        return running != 0 && recording.verdict == 0 ? 1 : 0;
                      },
                      [&] {
                        TGameMode::draw();
                        headless.clearDraws();
                        audio.clearCalls();
                        headless.advanceClock(frameMilliseconds(frames++));
                      }});
  loop.start();
  while (loop.running()) loop.runFrame();

  recording.lines += endLine(steps);
  recording.file = writer.fileBytes();
  return recording;
}
