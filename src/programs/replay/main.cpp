/*
 * Runs the quorvel-replay command line: main turns the arguments into one of three commands, and
 * that command's result, or the exception it throws, into the exit status. Recording and playing
 * go to the window functions, while check replays a file, prints its lines to standard output and
 * may compare them with an expected set. Status 0 means success, 1 a failure while running or a
 * difference from the expected lines, 2 a wrong command line.
 */
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/load_error.h"
#include "replay/check_lines.h"
#include "replay/replay_check.h"
#include "replay/replay_file.h"
#include "programs/replay/replay_window.h"

namespace {

constexpr const char* USAGE =
    "usage: quorvel-replay record FILE | play FILE | check FILE [--every N] [--expect HASHES]\n"
    "  record  plays a game in the window, as quorvel does, and saves it to FILE\n"
    "  play    shows the game in FILE in the window; Escape stops\n"
    "  check   plays FILE headless as fast as it can and prints a world hash every N steps\n"
    "          (default 1000) and the final state; with --expect, compares those lines with\n"
    "          HASHES and fails at the first step where they differ\n";

int compareWithExpected(const std::string& replayPath, const std::string& expectedPath, const std::string& produced) {
  std::ifstream expectedFile(expectedPath);
  if (!expectedFile) throw LoadError(expectedPath + ": cannot open file");
  // Reads the file byte for byte, blanks and line ends included. The extra parentheses keep this
  // from being parsed as a function declaration.
  const std::string expected((std::istreambuf_iterator<char>(expectedFile)), std::istreambuf_iterator<char>());
  const std::string difference = firstDifference(expected, produced);
  if (difference.empty()) return 0;
  std::cerr << replayPath << ": differs from " << expectedPath << ' ' << difference
            << "  rerun both builds with --every 1 to find the exact step\n";
  return 1;
}

int check(const std::vector<std::string>& args) {
  if (args.empty()) throw std::invalid_argument("check needs a FILE");
  const std::string path = args[0];
  uint32_t every = 1000;
  std::string expectedPath;
  // An option takes the next argument as its value, so one that stands last, as in "check FILE
  // --every", ends in the error below.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--every" && i + 1 < args.size()) {
      // stoul throws invalid_argument or out_of_range for a bad number, both logic errors, so main
      // answers with the usage text and status 2.
      every = static_cast<uint32_t>(std::stoul(args[++i]));
    } else if (args[i] == "--expect" && i + 1 < args.size()) {
      expectedPath = args[++i];
    } else {
      throw std::invalid_argument("unknown option " + args[i]);
    }
  }

  const ReplayFile replay = readReplayFile(path);
  const CheckSummary summary = checkReplay(replay, every);
  std::cout << summary.lines;
  if (summary.mismatches > 0) {
    std::cerr << path << ": the game's reads differ from the recording from step " << summary.firstMismatchStep
              << " on (" << summary.mismatches << " reads)\n";
  }
  if (summary.stoppedEarly) {
    std::cerr << path << ": the game stopped at step " << summary.stepsPlayed << " of " << replay.steps << '\n';
  }
  // Mismatched reads and an early stop are reported above but leave the status alone; only the
  // comparison can make it 1 here.
  return expectedPath.empty() ? 0 : compareWithExpected(path, expectedPath, summary.lines);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "record") return recordInWindow(args[1]);
    if (args.size() == 2 && args[0] == "play") return playInWindow(args[1]);
    if (!args.empty() && args[0] == "check") return check({args.begin() + 1, args.end()});
    std::cerr << USAGE;
    return 2;
  } catch (const LoadError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  } catch (const std::logic_error& error) {
    std::cerr << "quorvel-replay: " << error.what() << '\n' << USAGE;
    return 2;
  } catch (const std::exception& error) {
    // No window or no display: one line, as the game gives.
    std::cerr << "quorvel-replay: " << error.what() << '\n';
    return 1;
  }
}
