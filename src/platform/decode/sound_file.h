#pragma once

#include <memory>
#include <string>

#include "platform/decode/ogg_decoder.h"
#include "platform/toolkit/sound_data.h"

// A sound file as the audio layers keep it: a WAV is decoded whole; an Ogg Vorbis track comes
// with the stream that goes on decoding it.
struct LoadedSoundFile {
  std::shared_ptr<SoundData> sound;
  std::unique_ptr<OggStream> stream;
};

// Reads a WAV or Ogg Vorbis file (told apart by their first bytes); a track keeps the window's
// share of its samples decoded (all of them by default). Throws LoadError with the path and the fault.
LoadedSoundFile loadSoundFile(const std::string& path, bool loop, TrackWindow window = {});
