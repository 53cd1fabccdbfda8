#pragma once

#include <vector>

#include "platform/headless/headless_audio.h"
#include "sound/sound_player.h"

// Short constant-level stand-ins for every effect and track, each at its own level, so a test can
// tell from the mix which sound plays: effect id at (id + 1) * 64, track id at (id + 1) * 4000,
// each a second long.
inline void provideSyntheticSounds(HeadlessAudio& audio, size_t effectFrames = 44100, size_t trackFrames = 44100) {
  for (int id = 0; id < TSoundPlayer::SOUND_COUNT; ++id) {
    audio.provideSound(TSoundPlayer::SOUND_FILES[id], std::vector<int16_t>(effectFrames, static_cast<int16_t>((id + 1) * 64)));
  }
  for (int id = 0; id < TSoundPlayer::MUSIC_COUNT; ++id) {
    audio.provideSound(TSoundPlayer::MUSIC_FILES[id], std::vector<int16_t>(trackFrames, static_cast<int16_t>((id + 1) * 4000)));
  }
}
