#pragma once

#include <map>
#include <string>
#include <vector>

// How a voice plays its cells.
enum class Playing { NOTES, CHORDS, ARPEGGIO, DRUMS };
enum class Shape { PULSE, SAW, TRIANGLE, SINE, DRUMS };

struct VoiceSettings {
  std::string name;
  Shape shape = Shape::PULSE;
  Playing playing = Playing::NOTES;
  float duty = 0.5f;
  float pwmRate = 0.0f;      // Hz of the slow sweep of the duty
  float pwmDepth = 0.0f;
  float attack = 0.005f;     // seconds
  float decay = 0.3f;        // seconds to fall most of the way to the sustain level
  float sustain = 0.7f;
  float release = 0.1f;      // seconds
  float gain = 0.3f;
  float pan = 0.0f;          // -1 left .. 1 right
  float echo = 0.0f;         // share sent to the echo
  float lowpass = 20000.0f;  // Hz
  float filterEnv = 0.0f;    // Hz added to the cutoff at each note start, dying away
  float filterDecay = 0.1f;  // seconds
  float vibratoRate = 0.0f;  // Hz
  float vibratoDepth = 0.0f; // semitones
  float vibratoDelay = 0.0f; // seconds into a note before the vibrato starts
  int unison = 1;            // oscillators per note, detuned and spread across the stereo field
  float detune = 0.0f;       // cents between the outermost unison oscillators
  int octave = 4;            // where chords and arpeggios are voiced
  float arpRows = 1.0f;      // rows per arpeggio step
};

// One cell of a voice at one row.
struct Cell {
  enum Kind { EMPTY, NOTE, OFF };
  Kind kind = EMPTY;
  std::vector<int> notes;  // MIDI numbers: one for a note, several for a chord
  std::string drums;       // drum letters, upper case loud, lower case soft
};

struct Song {
  float tempo = 120.0f;      // beats per minute
  int beatsPerBar = 4;
  int rowsPerBeat = 4;
  float swing = 0.0f;        // share of a row by which every second row comes late
  float echoBeats = 0.75f;
  float echoFeedback = 0.3f;
  float echoLevel = 0.5f;
  std::vector<VoiceSettings> voices;
  // The whole song, one list of cells per voice, all of the same length in rows.
  std::vector<std::vector<Cell>> cells;

  int rows() const { return cells.empty() ? 0 : static_cast<int>(cells.front().size()); }
  double secondsPerRow() const { return 60.0 / tempo / rowsPerBeat; }
  // Seconds from the start to row position `row` (fractions for arpeggio steps). With swing,
  // each pair of rows keeps its length but its second row starts late, for a shuffle.
  double secondsAt(double row) const;
};

// Reads the text of a .notes file; `name` labels error messages. A fault throws
// std::runtime_error naming the line.
Song parseSong(const std::string& text, const std::string& name);
