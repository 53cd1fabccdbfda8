#pragma once

#include "mix.h"
#include "song.h"

// Plays one drum hit at sample `start`: K kick, S snare, H closed hat, O open hat, C crash,
// P clap, T tom; an upper-case letter is a full hit, lower case a soft one. `seed` gives each
// hit its own noise.
void renderDrum(const VoiceSettings& voice, char letter, size_t start, uint32_t seed, Mix& mix);
