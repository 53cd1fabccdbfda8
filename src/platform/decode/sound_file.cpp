#include "platform/decode/sound_file.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/decode/wav_decoder.h"
#include "platform/load_error.h"

LoadedSoundFile loadSoundFile(const std::string& path, bool loop, TrackWindow window) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) throw LoadError(path + ": cannot open file");
  const std::streamoff size = file.tellg();
  if (size < 0) throw LoadError(path + ": cannot read file");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) throw LoadError(path + ": cannot read file");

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
