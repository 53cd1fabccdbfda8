/*
 * Parses the line-based text of a sound recipe into a Recipe. parseRecipe strips comments, splits
 * each line into words and branches on the first one; a LineReader then hands out the remaining
 * words in order to the helpers, which fill in the fields. Voice settings go to the voice opened
 * last, so a voice line must come before them. The first fault throws, and no partial recipe is
 * returned.
 */
#include "recipe.h"

#include <array>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// Cursor over the words of one line. Reading only moves fNext forward, and every error starts with
// fWhere, which parseRecipe builds as name and line number.
class LineReader {
 public:
  LineReader(std::vector<std::string> tokens, std::string where)
      : fTokens(std::move(tokens)), fWhere(std::move(where)) {}

  bool done() const { return fNext >= fTokens.size(); }
  const std::string& word() {
    if (done()) fail("the line ends too early");
    return fTokens[fNext++];
  }
  float number() {
    // Stays outside the try block, so that the error for a missing word is not caught below and
    // reported as a bad number.
    const std::string& text = word();
    try {
      size_t used = 0;
      const float value = std::stof(text, &used);
      // stof stops at the first character it cannot use: "12x" gives 12 with used at 2 of 3, and
      // so falls through to the error.
      if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    fail("'" + text + "' is not a number");
  }
  bool peek(const std::string& expected) const { return !done() && fTokens[fNext] == expected; }
  void end() {
    if (!done()) fail("unexpected '" + fTokens[fNext] + "'");
  }
  [[noreturn]] void fail(const std::string& message) const {
    throw std::runtime_error(fWhere + ": " + message);
  }

 private:
  std::vector<std::string> fTokens;
  std::string fWhere;
  // Starts at 1 because word 0 is the keyword on which parseRecipe branches.
  size_t fNext = 1;
};

// "V to V over T to V over T ...".
Curve readCurve(LineReader& line, bool exponential) {
  // "880 to 440 over 0.2" starts the curve at 880 and adds one segment to 440 lasting 0.2; a lone
  // number adds no segment.
  Curve curve(line.number());
  curve.setExponential(exponential);
  while (!line.done()) {
    if (line.word() != "to") line.fail("expected 'to'");
    const float to = line.number();
    if (line.word() != "over") line.fail("expected 'over'");
    curve.addSegment(to, line.number());
  }
  return curve;
}

// First three formants of sung vowels, in Hz.
const std::map<std::string, std::array<float, 3>>& vowels() {
  static const std::map<std::string, std::array<float, 3>> table = {
      {"a", {730.0f, 1090.0f, 2440.0f}}, {"e", {530.0f, 1840.0f, 2480.0f}},
      {"i", {270.0f, 2290.0f, 3010.0f}}, {"o", {570.0f, 840.0f, 2410.0f}},
      {"u", {300.0f, 870.0f, 2240.0f}},
  };
  return table;
}

void readVowels(LineReader& line, VoiceRecipe& voice) {
  auto lookUp = [&line](const std::string& name) {
    const auto found = vowels().find(name);
    if (found == vowels().end()) line.fail("unknown vowel '" + name + "'");
    return found->second;
  };
  const auto first = lookUp(line.word());
  // All three formants are set together, since renderVoice tests only the first before it reads
  // them all. The fresh curves also make a second vowel line replace the earlier one.
  for (int i = 0; i < 3; ++i) {
    voice.formants[i] = Curve(first[i]);
    voice.formants[i]->setExponential(true);
  }
  while (!line.done()) {
    if (line.word() != "to") line.fail("expected 'to'");
    const auto next = lookUp(line.word());
    if (line.word() != "over") line.fail("expected 'over'");
    const float seconds = line.number();
    for (int i = 0; i < 3; ++i) voice.formants[i]->addSegment(next[i], seconds);
  }
}

Wave readWave(LineReader& line) {
  static const std::map<std::string, Wave> waves = {{"sine", Wave::SINE},
                                                    {"square", Wave::SQUARE},
                                                    {"triangle", Wave::TRIANGLE},
                                                    {"saw", Wave::SAW},
                                                    {"noise", Wave::NOISE}};
  const std::string& name = line.word();
  const auto found = waves.find(name);
  if (found == waves.end()) line.fail("unknown wave '" + name + "'");
  return found->second;
}

// Frequency curves are marked exponential because pitch is heard in ratios; duty is a plain share
// and is not. A setting given twice keeps the later value.
void readVoiceLine(LineReader& line, const std::string& key, VoiceRecipe& voice) {
  if (key == "start") {
    voice.start = line.number();
  } else if (key == "gain") {
    voice.gain = line.number();
  } else if (key == "pitch") {
    voice.pitch = readCurve(line, true);
  } else if (key == "vibrato") {
    voice.vibratoRate = line.number();
    voice.vibratoDepth = line.number();
  } else if (key == "duty") {
    voice.duty = readCurve(line, false);
  } else if (key == "attack") {
    voice.attack = line.number();
  } else if (key == "hold") {
    voice.hold = line.number();
  } else if (key == "decay") {
    voice.decay = line.number();
  } else if (key == "sustain") {
    voice.sustainLevel = line.number();
    if (line.word() != "for") line.fail("expected 'for'");
    voice.sustainTime = line.number();
  } else if (key == "release") {
    voice.release = line.number();
  } else if (key == "shape") {
    voice.shape = line.number();
  } else if (key == "lowpass") {
    voice.lowpass = readCurve(line, true);
  } else if (key == "resonance") {
    voice.resonance = line.number();
  } else if (key == "highpass") {
    voice.highpass = readCurve(line, true);
  } else if (key == "vowel") {
    readVowels(line, voice);
  } else if (key == "ring") {
    voice.ring = line.number();
  } else if (key == "drive") {
    voice.drive = line.number();
  } else {
    line.fail("unknown setting '" + key + "'");
  }
}

}  // namespace

Recipe parseRecipe(const std::string& text, const std::string& name) {
  Recipe recipe;
  std::istringstream lines(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(lines, raw)) {
    ++lineNumber;
    raw = raw.substr(0, raw.find('#'));
    std::istringstream words(raw);
    std::vector<std::string> tokens;
    for (std::string token; words >> token;) tokens.push_back(token);
    if (tokens.empty()) continue;
    // The reader gets its own copy of the tokens, so key can go on referring to the originals.
    LineReader line(tokens, name + ":" + std::to_string(lineNumber));
    const std::string& key = tokens.front();
    if (key == "voice") {
      recipe.voices.emplace_back();
      recipe.voices.back().wave = readWave(line);
    } else if (key == "seed") {
      recipe.seed = static_cast<uint32_t>(line.number());
    } else if (key == "level") {
      recipe.levelDb = line.number();
      if (recipe.levelDb < -MAX_LEVEL_OFFSET_DB || recipe.levelDb > MAX_LEVEL_OFFSET_DB) {
        line.fail("level must stay within " + std::to_string(MAX_LEVEL_OFFSET_DB) + " dB of 0");
      }
    } else if (key == "echo") {
      recipe.echoDelay = line.number();
      recipe.echoFeedback = line.number();
    } else if (recipe.voices.empty()) {
      line.fail("'" + key + "' before the first voice");
    } else {
      readVoiceLine(line, key, recipe.voices.back());
    }
    // Leftover words are an error: "gain 0.5 0.7" fails on 0.7.
    line.end();
  }
  if (recipe.voices.empty()) throw std::runtime_error(name + ": no voice");
  // Checked only after the last line, as the times may follow the voice line in any order. Every
  // stage defaults to zero, so a voice needs at least one positive time.
  for (const VoiceRecipe& voice : recipe.voices) {
    if (voice.duration() <= 0.0f) throw std::runtime_error(name + ": a voice has no length");
  }
  return recipe;
}
