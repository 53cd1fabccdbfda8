#include "platform/decode/sound_file.h"

#include <cstring>
#include <vector>

#include "platform/decode/data_files.h"
#include "platform/decode/wav_decoder.h"
#include "platform/load_error.h"

LoadedSoundFile loadSoundFile(const std::string& path, bool loop, TrackWindow window) {
  std::vector<uint8_t> bytes = readWholeFile(path);

  LoadedSoundFile loaded;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    loaded.stream = std::make_unique<OggStream>(std::move(bytes), path, loop, window);
    loaded.sound = loaded.stream->sound();
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    loaded.sound = decodeWavMemory(bytes.data(), bytes.size(), path, loop);
  } else {
    throw LoadError(path + ": not a WAV or Ogg Vorbis file");
  }
  return loaded;
}
