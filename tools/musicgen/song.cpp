/*
 * Reads the text form of a track and lays it out as a grid: a list of cells per voice, one cell
 * per row. parseSong first goes through the lines, storing settings and voices at once but keeping
 * pattern tokens and song lines as raw text. It then joins the patterns that the song lines name
 * and turns each token into a Cell according to its voice's play mode. Faults found on the way go
 * through fail, which throws with the place in the text.
 */
#include "song.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& message) {
  throw std::runtime_error(where + ": " + message);
}

// Refuses text that is only partly a number: for '0.5x' stof reads 0.5 but reports three of four
// characters used. What stof throws is swallowed, so those cases end in the same message.
float toNumber(const std::string& text, const std::string& where) {
  try {
    size_t used = 0;
    const float value = std::stof(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  fail(where, "'" + text + "' is not a number");
}

// "a:b:c" into numbers.
std::vector<float> toNumbers(const std::string& text, const std::string& where) {
  std::vector<float> numbers;
  std::istringstream parts(text);
  for (std::string part; std::getline(parts, part, ':');) numbers.push_back(toNumber(part, where));
  return numbers;
}

// A letter's place in the string is its distance from C in semitones: E is 4, F is 5, B is 11. A
// space must be refused by hand, or find would accept the gaps.
int pitchClass(char letter, const std::string& where) {
  static const std::string LETTERS = "C D EF G A B";
  const size_t found = LETTERS.find(letter);
  if (letter == ' ' || found == std::string::npos) fail(where, std::string("'") + letter + "' is not a note name");
  return static_cast<int>(found);
}

int accidental(char sign) { return sign == '#' ? 1 : sign == 'b' ? -1 : 0; }

// "C-4", "F#3", "Bb5": tracker notes, octave 4 holding middle C.
int parseNote(const std::string& text, const std::string& where) {
  if (text.size() != 3 || (text[1] != '-' && text[1] != '#' && text[1] != 'b') || text[2] < '0' ||
      text[2] > '9') {
    fail(where, "'" + text + "' is not a note like C-4, F#3 or Bb5");
  }
  // F#3 is 12 * 4 + 5 + 1 = 54 and C-4 is 60. The accidental is simply added, so Cb4 gives 59, the
  // B below.
  return 12 * (text[2] - '0' + 1) + pitchClass(text[0], where) + accidental(text[1]);
}

// A ninth is written as 2, not 14, because parseChord folds tones into one octave anyway. The
// table is static, so the returned reference stays valid.
const std::vector<int>& chordIntervals(const std::string& quality, const std::string& where) {
  static const std::map<std::string, std::vector<int>> QUALITIES = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}},    {"maj7", {0, 4, 7, 11}},    {"6", {0, 4, 7, 9}},
      {"m6", {0, 3, 7, 9}},     {"sus2", {0, 2, 7}},        {"sus4", {0, 5, 7}},
      {"7sus4", {0, 5, 7, 10}}, {"add9", {0, 4, 7, 2}},     {"madd9", {0, 3, 7, 2}},
      {"9", {0, 4, 7, 10, 2}},  {"m9", {0, 3, 7, 10, 2}},   {"maj9", {0, 4, 7, 11, 2}},
      {"dim", {0, 3, 6}},       {"aug", {0, 4, 8}},
  };
  const auto found = QUALITIES.find(quality);
  if (found == QUALITIES.end()) fail(where, "unknown chord quality '" + quality + "'");
  return found->second;
}

// "Am7", "F", "Bbmaj7": every tone lands in the octave window around the voice's octave, so
// that one chord moves to the next with small steps instead of jumping up and down.
std::vector<int> parseChord(const std::string& text, int octave, const std::string& where) {
  size_t next = 1;
  int root = pitchClass(text[0], where);
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    root += accidental(text[1]);
    next = 2;
  }
  // The window holds twelve pitches, 55 to 66 for octave 4. Am7 becomes 55, 57, 60, 64 and Fmaj7
  // 57, 60, 64, 65, so three tones stay where they are.
  const int low = 12 * (octave + 1) - 5;
  std::set<int> tones;
  for (int interval : chordIntervals(text.substr(next), where)) {
    const int pitch = ((root + interval) % 12 + 12) % 12;
    // % keeps the sign of its left side, so 12 is added before the second % to bring negative
    // differences into 0 to 11: 9 - 55 gives 2, hence 57.
    tones.insert(low + ((pitch - low) % 12 + 12) % 12);
  }
  return {tones.begin(), tones.end()};
}

bool isEmpty(const std::string& token) { return token == "." || token == "..."; }
bool isOff(const std::string& token) { return token == "===" || token == "off"; }

// Empty and off marks are tested first, so they mean the same in each play mode. Other tokens
// depend on the mode, so a pattern that suits one voice can fail in another. A drum token may hold
// several letters, such as Kh.
Cell parseCell(const std::string& token, const VoiceSettings& voice, const std::string& where) {
  Cell cell;
  if (isEmpty(token)) return cell;
  if (isOff(token)) {
    cell.kind = Cell::OFF;
    return cell;
  }
  cell.kind = Cell::NOTE;
  switch (voice.playing) {
    case Playing::NOTES:
      cell.notes = {parseNote(token, where)};
      break;
    case Playing::CHORDS:
    case Playing::ARPEGGIO:
      cell.notes = parseChord(token, voice.octave, where);
      break;
    case Playing::DRUMS:
      if (token.find_first_not_of("KkSsHhOoCcPpTt") != std::string::npos) {
        fail(where, "'" + token + "' holds a letter that is no drum (K S H O C P T)");
      }
      cell.drums = token;
      break;
  }
  return cell;
}

void readVoiceSetting(VoiceSettings& voice, const std::string& key, const std::string& value,
                      const std::string& where) {
  // Parses only when called, so play=notes is not refused as a bad number.
  auto number = [&] { return toNumber(value, where); };
  if (key == "play") {
    static const std::map<std::string, Playing> MODES = {
        {"notes", Playing::NOTES}, {"chords", Playing::CHORDS}, {"arpeggio", Playing::ARPEGGIO}};
    const auto found = MODES.find(value);
    if (found == MODES.end()) fail(where, "play is notes, chords or arpeggio");
    voice.playing = found->second;
  } else if (key == "duty") {
    voice.duty = number();
  } else if (key == "pwm") {
    const auto numbers = toNumbers(value, where);
    if (numbers.size() != 2) fail(where, "pwm is rate:depth");
    voice.pwmRate = numbers[0];
    voice.pwmDepth = numbers[1];
  } else if (key == "attack") {
    // The floor keeps a voice read from text from having an attack of zero: attack=0 gives 2 ms.
    voice.attack = std::max(number(), 0.002f);
  } else if (key == "decay") {
    voice.decay = number();
  } else if (key == "sustain") {
    voice.sustain = number();
  } else if (key == "release") {
    voice.release = std::max(number(), 0.005f);
  } else if (key == "gain") {
    voice.gain = number();
  } else if (key == "pan") {
    voice.pan = number();
  } else if (key == "echo") {
    voice.echo = number();
  } else if (key == "lowpass") {
    voice.lowpass = number();
  } else if (key == "filterenv") {
    voice.filterEnv = number();
  } else if (key == "filterdecay") {
    voice.filterDecay = number();
  } else if (key == "vibrato") {
    const auto numbers = toNumbers(value, where);
    if (numbers.size() != 3) fail(where, "vibrato is rate:depth:delay");
    voice.vibratoRate = numbers[0];
    voice.vibratoDepth = numbers[1];
    voice.vibratoDelay = numbers[2];
  } else if (key == "unison") {
    voice.unison = std::max(1, static_cast<int>(number()));
  } else if (key == "detune") {
    voice.detune = number();
  } else if (key == "octave") {
    voice.octave = static_cast<int>(number());
  } else if (key == "arp") {
    voice.arpRows = number();
  } else {
    fail(where, "unknown voice setting '" + key + "'");
  }
}

VoiceSettings readVoice(const std::vector<std::string>& tokens, const std::string& where) {
  if (tokens.size() < 3) fail(where, "a voice needs a name and a sound");
  VoiceSettings voice;
  voice.name = tokens[1];
  static const std::map<std::string, Shape> SHAPES = {{"pulse", Shape::PULSE},
                                                      {"saw", Shape::SAW},
                                                      {"triangle", Shape::TRIANGLE},
                                                      {"sine", Shape::SINE},
                                                      {"drums", Shape::DRUMS}};
  const auto shape = SHAPES.find(tokens[2]);
  if (shape == SHAPES.end()) fail(where, "unknown sound '" + tokens[2] + "'");
  voice.shape = shape->second;
  if (voice.shape == Shape::DRUMS) voice.playing = Playing::DRUMS;
  for (size_t i = 3; i < tokens.size(); ++i) {
    const size_t equals = tokens[i].find('=');
    if (equals == std::string::npos) fail(where, "expected key=value, got '" + tokens[i] + "'");
    readVoiceSetting(voice, tokens[i].substr(0, equals), tokens[i].substr(equals + 1), where);
  }
  // MODES in readVoiceSetting has no entry for drums, so a valid play= setting on a drum voice
  // replaces the mode set above and is refused here.
  if (voice.shape == Shape::DRUMS && voice.playing != Playing::DRUMS) fail(where, "drums play drums");
  return voice;
}

void readEcho(Song& song, const std::vector<std::string>& tokens, const std::string& where) {
  for (size_t i = 1; i < tokens.size(); ++i) {
    const size_t equals = tokens[i].find('=');
    const std::string key = tokens[i].substr(0, equals);
    const float value = toNumber(equals == std::string::npos ? "" : tokens[i].substr(equals + 1), where);
    if (key == "beats") {
      song.echoBeats = value;
    } else if (key == "feedback") {
      song.echoFeedback = value;
    } else if (key == "level") {
      song.echoLevel = value;
    } else {
      fail(where, "echo takes beats=, feedback= and level=");
    }
  }
}

// A comment runs from a "#" that begins a word to the end of the line; the "#" inside a note
// such as F#4 is a sharp.
std::string withoutComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

// The two lists grow together, so places[i] belongs to tokens[i].
struct Pattern {
  std::vector<std::string> tokens;
  std::vector<std::string> places;  // where each token stands, for error messages
};

}  // namespace

double Song::secondsAt(double row) const {
  const double pair = 2.0 * std::floor(row / 2.0);
  const double x = row - pair;
  // With swing 0.2 the first row of a pair lasts 1.2 rows and the second 0.8: row 1 is at 1.2, row
  // 1.5 at 1.6, row 2 again at 2. Both formulas give 1 + swing at x = 1, so time does not jump
  // there.
  const double late = x <= 1.0 ? x * (1.0 + swing) : (1.0 + swing) + (x - 1.0) * (1.0 - swing);
  return (pair + late) * secondsPerRow();
}

Song parseSong(const std::string& text, const std::string& name) {
  Song song;
  std::map<std::string, Pattern> patterns;
  // Song lines wait here with their places until the text is read, so they may name patterns
  // defined further down.
  std::vector<std::pair<std::vector<std::string>, std::string>> frames;
  // Decides where a line that starts with no keyword belongs. Keywords are tested first in each
  // section, so a tempo line inside a pattern changes the tempo and the pattern goes on after it.
  enum { HEADER, PATTERN, SONG } section = HEADER;
  Pattern* pattern = nullptr;

  std::istringstream lines(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(lines, raw)) {
    ++lineNumber;
    const std::string where = name + ":" + std::to_string(lineNumber);
    raw = withoutComment(raw);
    std::istringstream words(raw);
    std::vector<std::string> tokens;
    for (std::string token; words >> token;) tokens.push_back(token);
    if (tokens.empty()) continue;
    const std::string& key = tokens.front();
    if (key == "swing") {
      if (tokens.size() != 2) fail(where, "swing takes one number");
      song.swing = toNumber(tokens[1], where);
      if (song.swing < 0.0f || song.swing >= 0.5f) fail(where, "swing is from 0 to below 0.5");
    } else if (key == "tempo" || key == "beats_per_bar" || key == "rows_per_beat") {
      if (tokens.size() != 2) fail(where, key + " takes one number");
      const float value = toNumber(tokens[1], where);
      if (value <= 0.0f) fail(where, key + " must be positive");
      if (key == "tempo") song.tempo = value;
      if (key == "beats_per_bar") song.beatsPerBar = static_cast<int>(value);
      if (key == "rows_per_beat") song.rowsPerBeat = static_cast<int>(value);
    } else if (key == "echo") {
      readEcho(song, tokens, where);
    } else if (key == "voice") {
      song.voices.push_back(readVoice(tokens, where));
    } else if (key == "pattern") {
      if (tokens.size() != 2) fail(where, "pattern takes a name");
      if (patterns.count(tokens[1])) fail(where, "pattern '" + tokens[1] + "' is already defined");
      // A std::map does not move its entries when others are added, so the pointer stays good. The
      // entry exists from here on, even if no rows follow.
      pattern = &patterns[tokens[1]];
      section = PATTERN;
    } else if (key == "song") {
      section = SONG;
    } else if (section == PATTERN) {
      for (const std::string& token : tokens) {
        pattern->tokens.push_back(token);
        pattern->places.push_back(where);
      }
    } else if (section == SONG) {
      frames.emplace_back(tokens, where);
    } else {
      fail(where, "unexpected '" + key + "'");
    }
  }

  if (song.voices.empty()) fail(name, "no voice");
  if (frames.empty()) fail(name, "no song");
  const size_t rowsPerBar = static_cast<size_t>(song.beatsPerBar * song.rowsPerBeat);
  song.cells.resize(song.voices.size());
  for (const auto& [names, where] : frames) {
    if (names.size() != song.voices.size()) {
      fail(where, "a song line names one pattern (or -) for each of the " +
                      std::to_string(song.voices.size()) + " voices");
    }
    size_t length = 0;
    for (const std::string& patternName : names) {
      if (patternName == "-") continue;
      const auto found = patterns.find(patternName);
      if (found == patterns.end()) fail(where, "no pattern '" + patternName + "'");
      const size_t rows = found->second.tokens.size();
      if (rows == 0 || rows % rowsPerBar != 0) {
        fail(where, "pattern '" + patternName + "' is not a whole number of bars");
      }
      // The longest pattern sets the length of the line and shorter ones repeat: beside 64 rows, a
      // pattern of 16 plays four times.
      length = std::max(length, rows);
    }
    // A line of nothing but - lasts one bar.
    if (length == 0) length = rowsPerBar;
    for (size_t v = 0; v < names.size(); ++v) {
      std::vector<Cell>& cells = song.cells[v];
      if (names[v] == "-") {
        // A rest line silences whatever was still held.
        cells.push_back(Cell{Cell::OFF, {}, {}});
        // resize fills the rest with default cells, which are EMPTY: 16 rows give one OFF and 15
        // EMPTY.
        cells.resize(cells.size() + length - 1);
        continue;
      }
      const Pattern& source = patterns.at(names[v]);
      // 32 rows fit into 64 but not into 48, where the repeat would be cut short.
      if (length % source.tokens.size() != 0) {
        fail(where, "pattern '" + names[v] + "' does not fit a whole number of times into the line");
      }
      for (size_t row = 0; row < length; ++row) {
        const size_t index = row % source.tokens.size();
        // Each voice gains length cells per song line, so the lists stay equally long, which
        // Song::rows relies on. A bad token is reported at its place in the pattern, once a song
        // line uses it.
        cells.push_back(parseCell(source.tokens[index], song.voices[v], source.places[index]));
      }
    }
  }
  return song;
}
