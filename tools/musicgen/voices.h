#pragma once

#include <vector>

#include "mix.h"
#include "song.h"

// One struck note or chord: it sounds from `start`, is held until `gateEnd` (samples), then
// fades over the voice's release.
struct NoteEvent {
  size_t start = 0;
  size_t gateEnd = 0;
  std::vector<int> notes;  // MIDI numbers
};

void renderNote(const VoiceSettings& voice, const NoteEvent& note, Mix& mix);
