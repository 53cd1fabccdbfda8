#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "curve.h"

enum class Wave { SINE, SQUARE, TRIANGLE, SAW, NOISE };

// One layer of an effect: an oscillator, its pitch and volume envelopes and its filters.
struct VoiceRecipe {
  Wave wave = Wave::SINE;
  float start = 0.0f;           // seconds after the effect begins
  float gain = 1.0f;
  std::optional<Curve> pitch;   // Hz; on noise it is the rate at which a new random value is drawn
  float vibratoRate = 0.0f;     // Hz
  float vibratoDepth = 0.0f;    // semitones
  Curve duty{0.5f};             // share of the period a square spends high
  float attack = 0.0f;          // seconds from silence to full
  float hold = 0.0f;            // seconds at full
  float decay = 0.0f;           // seconds from full down to the sustain level
  float sustainLevel = 0.0f;
  float sustainTime = 0.0f;
  float release = 0.0f;         // seconds from the sustain level to silence
  float shape = 2.0f;           // decay and release fall as (1 - x) to this power
  std::optional<Curve> lowpass; // Hz
  float resonance = 0.707f;     // Q of the low-pass
  std::optional<Curve> highpass;
  std::optional<Curve> formants[3];  // Hz, from the vowel line: three band-passes in parallel
  float ring = 0.0f;            // Hz of a sine the voice is multiplied with, for metallic tones
  float drive = 0.0f;           // soft saturation; 0 leaves the wave clean

  float duration() const { return attack + hold + decay + sustainTime + release; }
};

// How far a recipe may move its loudness from the common one, in dB, for an effect the ear
// hears as louder or softer than its RMS says (a high whistle, a low thud). Two effects then
// differ by at most twice this.
constexpr float MAX_LEVEL_OFFSET_DB = 1.25f;

struct Recipe {
  uint32_t seed = 1;
  float levelDb = 0.0f;         // offset from the common loudness
  float echoDelay = 0.0f;       // seconds; 0 for none
  float echoFeedback = 0.0f;
  std::vector<VoiceRecipe> voices;
};

// Reads the text of a .sfx recipe; `name` labels error messages. A fault throws
// std::runtime_error naming the line.
Recipe parseRecipe(const std::string& text, const std::string& name);
