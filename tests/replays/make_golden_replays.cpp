// Records one golden game: the game runs headless in the real fixed-step loop with a 60 Hz
// frame clock, a pilot presses the keys, and everything the game reads is recorded. Writes
// DIR/NAME.qrep and DIR/NAME.hashes, the lines `quorvel-replay check` must print for it, taken
// from the live game. scripts/update-golden-replays runs this for each game and seed.
//
// Usage: make_golden_replays NAME SEED DIR
// Exit status: 0 written, 3 the game with this seed did not end the way NAME needs, 1 error.
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "entities/entity.h"
#include "platform/keys.h"
#include "platform/load_error.h"
#include "replay/replay_file.h"
#include "shell/game_mode.h"
#include "support/headless_recording.h"
#include "golden_pilot.h"

namespace {

// How each golden game is played and when it is over.
struct GoldenGame {
  std::string name;
  // The kinds of entity the pilot shoots at; what it leaves alone decides how the game ends.
  uint32_t targets = 0;
  // Called after every step with the step count; returns 1 to stop recording and keep the game,
  // -1 to give up on this seed, 0 to go on.
  std::function<int(uint32_t step, GoldenPilot& pilot)> verdict;
};

// Steps the game-over screen is shown before the recording ends.
constexpr int GAME_OVER_STEPS = 700;
constexpr uint32_t MAX_STEPS = 400000;

int endedBy(GoldenCause wanted, uint32_t step, GoldenPilot& pilot) {
  if (TGameMode::gameState == TGameMode::STATE_GAME_OVER) {
    if (pilot.cause() != wanted) return -1;
    if (pilot.stepsInState() >= GAME_OVER_STEPS) return 1;
  }
  return step >= MAX_STEPS ? -1 : 0;
}

std::map<std::string, GoldenGame> goldenGames() {
  constexpr uint32_t ALL = KIND_HELI | KIND_JET | KIND_JUMPER | KIND_BOMB;
  std::map<std::string, GoldenGame> games;
  // Twelve seconds of shooting, Escape back to the title, Escape again to quit.
  games["short"] = {"short", ALL, [](uint32_t step, GoldenPilot& pilot) {
                      if (TGameMode::gameState == TGameMode::STATE_ACTION && pilot.stepsInState() == 4000) {
                        pilot.tapNext(Key::ESCAPE);
                      }
                      if (TGameMode::gameState == TGameMode::STATE_TITLE && pilot.gamesStarted() > 0 &&
                          pilot.stepsInState() == 300) {
                        pilot.tapNext(Key::ESCAPE);
                      }
                      return step >= MAX_STEPS ? -1 : 0;
                    }};
  games["wave5"] = {"wave5", ALL, [](uint32_t step, GoldenPilot& pilot) {
                      if (TGameMode::gameState == TGameMode::STATE_GAME_OVER) return -1;
                      if (TGameMode::wave == 5 && pilot.stepsInWave() >= 1000) return 1;
                      return step >= MAX_STEPS ? -1 : 0;
                    }};
  // Paratroopers are left alone, so they land and build a pyramid.
  games["pyramid"] = {"pyramid", KIND_HELI | KIND_JET | KIND_BOMB,
                      [](uint32_t step, GoldenPilot& pilot) { return endedBy(GoldenCause::PYRAMID, step, pilot); }};
  // Jets and bombs are left alone, so sooner or later a bomb falls on the gun.
  games["bomb"] = {"bomb", KIND_HELI | KIND_JUMPER,
                   [](uint32_t step, GoldenPilot& pilot) { return endedBy(GoldenCause::BOMB, step, pilot); }};
  return games;
}

// Plays and records the game; returns 1 kept, -1 not the wanted ending.
int record(const GoldenGame& game, uint32_t seed, std::vector<uint8_t>& file, std::string& lines) {
  GoldenPilot pilot(game.targets);
  HeadlessRecording recording = recordHeadless(
      seed, 1000, [&](HeadlessPlatform& platform) { pilot.beforeStep(platform); },
      [&](uint32_t steps) {
        pilot.afterStep();
        return game.verdict(steps, pilot);
      });
  file = std::move(recording.file);
  lines = std::move(recording.lines);
  // The short game ends when the game itself stops.
  return recording.verdict == 0 ? 1 : recording.verdict;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_golden_replays NAME SEED DIR\n";
    return 2;
  }
  const auto games = goldenGames();
  const auto game = games.find(argv[1]);
  if (game == games.end()) {
    std::cerr << "make_golden_replays: no golden game named " << argv[1] << '\n';
    return 2;
  }
  try {
    std::vector<uint8_t> file;
    std::string hashes;
    if (record(game->second, static_cast<uint32_t>(std::stoul(argv[2])), file, hashes) != 1) return 3;
    const std::string base = std::string(argv[3]) + "/" + argv[1];
    writeReplayFile(base + ".qrep", file);
    std::FILE* out = std::fopen((base + ".hashes").c_str(), "w");
    if (out == nullptr || std::fputs(hashes.c_str(), out) < 0 || std::fclose(out) != 0) {
      throw LoadError(base + ".hashes: cannot write file");
    }
    std::cout << argv[1] << ": seed " << argv[2] << ", " << file.size() << " bytes\n" << hashes;
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
