/*
 * Renders a song into one stereo loop. renderSong makes a mix longer than the song, lets playVoice
 * add one voice after another, then runs the echo, folds the tail back onto the start and sets the
 * loudness. The order matters: the echo reads the send signal that the voices fill, and the
 * loudness is measured on the folded sound, where tail and opening add up.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "drums.h"
#include "mix.h"
#include "voices.h"

namespace {

// Computes the position from the row itself instead of adding up row lengths, so rounding never
// accumulates and a note that ends on a row shares its sample with the one starting there.
size_t rowStart(const Song& song, double row) {
  return static_cast<size_t>(std::llround(song.secondsAt(row) * SAMPLE_RATE));
}

// Turns the chord held from row `first` to row `end` into single notes climbing through the
// chord and on to the octave above its lowest tone.
void arpeggiate(const Song& song, const VoiceSettings& voice, const std::vector<int>& chord, int first, int end,
                Mix& mix) {
  std::vector<int> tones = chord;
  // The chord must not be empty. 60, 64, 67 becomes 60, 64, 67, 72.
  tones.push_back(chord.front() + 12);
  int step = 0;
  // Adding arpRows repeatedly can land a hair short of `end`; the margin prevents an extra note
  // there.
  for (double row = first; row < end - 1e-9; row += voice.arpRows, ++step) {
    NoteEvent note;
    note.start = rowStart(song, row);
    // Each note is held for 80% of its step: with arpRows 0.5, one struck at row 2 is let go at
    // 2.4, before the next at 2.5.
    note.gateEnd = rowStart(song, std::min(row + voice.arpRows * 0.8, static_cast<double>(end)));
    note.notes = {tones[static_cast<size_t>(step) % tones.size()]};
    renderNote(voice, note, mix);
  }
}

// A pitched note is rendered only once its end is known, at the next non-empty cell or the end of
// the song. Drum hits need no end and are rendered at once.
void playVoice(const Song& song, size_t v, Mix& mix) {
  const VoiceSettings& voice = song.voices[v];
  const std::vector<Cell>& cells = song.cells[v];
  int openRow = -1;
  const std::vector<int>* openNotes = nullptr;
  auto close = [&](int row) {
    if (openRow < 0) return;
    if (voice.playing == Playing::ARPEGGIO) {
      arpeggiate(song, voice, *openNotes, openRow, row, mix);
    } else {
      renderNote(voice, NoteEvent{rowStart(song, openRow), rowStart(song, row), *openNotes}, mix);
    }
    openRow = -1;
  };
  for (int row = 0; row < song.rows(); ++row) {
    const Cell& cell = cells[static_cast<size_t>(row)];
    if (cell.kind == Cell::EMPTY) continue;
    if (voice.playing == Playing::DRUMS) {
      if (cell.kind != Cell::NOTE) continue;
      for (size_t d = 0; d < cell.drums.size(); ++d) {
        // Depends only on row, hit and voice, so every run gives the same seeds. Row 2, second
        // hit, voice 3: 17 * 7919 + 3 = 134626.
        const uint32_t seed = static_cast<uint32_t>(row * 8 + static_cast<int>(d)) * 7919u + static_cast<uint32_t>(v);
        renderDrum(voice, cell.drums[d], rowStart(song, row), seed, mix);
      }
      continue;
    }
    close(row);
    if (cell.kind == Cell::NOTE) {
      openRow = row;
      openNotes = &cell.notes;
    }
  }
  close(song.rows());
}

// A ping-pong echo: the first repeat on the left, the next on the right, each darker.
void addEcho(const Song& song, Mix& mix) {
  const size_t delay = static_cast<size_t>(std::llround(song.echoBeats * 60.0 / song.tempo * SAMPLE_RATE));
  std::vector<float> left(mix.size(), 0.0f);
  std::vector<float> right(mix.size(), 0.0f);
  float dark = 0.0f;
  for (size_t i = delay; i < mix.size(); ++i) {
    // A one-pole low-pass in the path from right back to left. With feedback 0.5 the repeats start
    // at 1, 0.5 and 0.25 of the send, before this filter's loss.
    dark += 0.35f * (right[i - delay] - dark);
    left[i] = mix.echoSend[i - delay] + song.echoFeedback * dark;
    right[i] = song.echoFeedback * left[i - delay];
  }
  for (size_t i = 0; i < mix.size(); ++i) {
    mix.left[i] += song.echoLevel * left[i];
    mix.right[i] += song.echoLevel * right[i];
  }
}

float fromDb(float db) { return std::pow(10.0f, db / 20.0f); }

// Brings the track to the target loudness and bends the rare peaks under the ceiling. Each
// sample is treated on its own, so the seam stays as smooth as the folding made it.
void master(std::vector<float>& samples) {
  const float ceiling = fromDb(PEAK_CEILING_DBFS);
  const float knee = 0.5f * ceiling;
  // Bending peaks lowers the average level, so each round scales up again, until scaling alone
  // leaves every peak under the ceiling or eight rounds are done.
  for (int round = 0; round < 8; ++round) {
    double sum = 0.0;
    for (float x : samples) sum += static_cast<double>(x) * x;
    const float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    // Silence has no level to scale and would divide by zero.
    if (rms <= 0.0f) return;
    const float factor = fromDb(TARGET_RMS_DBFS) / rms;
    float peak = 0.0f;
    for (float& x : samples) {
      x *= factor;
      peak = std::max(peak, std::fabs(x));
    }
    if (peak <= ceiling) return;
    for (float& x : samples) {
      const float size = std::fabs(x);
      // The curve leaves the knee with slope 1, so there is no kink, and flattens towards the
      // ceiling: a sample exactly at the ceiling comes out at about 0.88 of it.
      if (size > knee) x = std::copysign(knee + (ceiling - knee) * std::tanh((size - knee) / (ceiling - knee)), x);
    }
  }
}

}  // namespace

std::vector<float> renderSong(const Song& song) {
  const size_t length = rowStart(song, song.rows());
  float longestRelease = 0.0f;
  for (const VoiceSettings& voice : song.voices) longestRelease = std::max(longestRelease, voice.release);
  const double echoDelay = song.echoBeats * 60.0 / song.tempo;
  // Counts the repeats until the feedback has shrunk the echo to 1/10000: about 13.3 at 0.5. The
  // cap at 0.95 keeps the logarithm away from zero, which would make the tail endless.
  const double echoRepeats = song.echoFeedback > 0.0f
                                 ? std::log(1e-4) / std::log(std::min(song.echoFeedback, 0.95f))
                                 : 1.0;
  const double tailSeconds = longestRelease + 2.5 + echoRepeats * echoDelay * 2.0;
  Mix mix(length + static_cast<size_t>(tailSeconds * SAMPLE_RATE));

  for (size_t v = 0; v < song.voices.size(); ++v) playVoice(song, v, mix);
  addEcho(song, mix);

  std::vector<float> frames(length * 2, 0.0f);
  for (size_t i = 0; i < mix.size(); ++i) {
    // The modulo wraps a tail longer than the song around as often as needed.
    frames[(i % length) * 2] += mix.left[i];
    frames[(i % length) * 2 + 1] += mix.right[i];
  }
  master(frames);
  return frames;
}
