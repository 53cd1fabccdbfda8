/*
 * Turns the state of the running game into lines of text and finds the first line where two such
 * texts part. The checkpoint and end lines read the game's global state at the moment of the call,
 * so they must be asked for while the game stands at the step passed in. The comparison works on
 * text alone.
 */
#include "replay/check_lines.h"

#include <cinttypes>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "entities/score.h"
#include "shell/game_mode.h"
#include "shell/world_hash.h"

namespace {

// Sixteen digits and the closing null fill the 17 bytes; 255 gives 00000000000000ff, so every hash
// has the same width.
std::string hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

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
  while (words >> word) {
    if (word == "step" && words >> word) return word;
  }
  return "?";
}

}  // namespace

std::string checkpointLine(uint32_t step) { return "step " + std::to_string(step) + " hash " + hex(worldHash()) + "\n"; }

std::string endLine(uint32_t step) {
  return "end step " + std::to_string(step) + " state " + std::to_string(TGameMode::gameState) + " score " +
         std::to_string(TScore::getScore()) + " best " + std::to_string(TScore::getHiScore()) + " wave " +
         std::to_string(TGameMode::wave) + " hash " + hex(worldHash()) + "\n";
}

std::string firstDifference(const std::string& expected, const std::string& produced) {
  const std::vector<std::string> want = splitLines(expected);
  const std::vector<std::string> got = splitLines(produced);
  // Runs to the end of the longer text, so a missing or surplus line counts as a difference.
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string wanted = i < want.size() ? want[i] : "(nothing)";
    const std::string have = i < got.size() ? got[i] : "(nothing)";
    if (wanted == have) continue;
    // Line i - 1 was equal in both texts, so either could name the last agreed step.
    const std::string agreed = i > 0 ? "step " + stepOf(want[i - 1]) : "the start";
    return "at step " + stepOf(i < got.size() ? have : wanted) + " (agreed up to " + agreed + ")\n  expected: " +
           wanted + "\n  got:      " + have + "\n";
  }
  return "";
}
