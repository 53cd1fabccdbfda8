#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds sound files in memory for loader tests.

// A WAV file: the "fmt " and "data" chunks with the given fields, samples as raw bytes.
struct WavSpec {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  std::vector<uint8_t> data;
  // A chunk of another kind, of odd size, put before "fmt " to exercise chunk skipping and padding.
  bool extraChunk = false;
};
std::vector<uint8_t> makeWav(const WavSpec& spec);
std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples);

// An Ogg Vorbis file of interleaved samples (-1.0 to 1.0), encoded with libvorbisenc.
std::vector<uint8_t> makeOgg(const std::vector<float>& samples, int channels, long rate);

// A sine of `frames` frames at `hertz`, amplitude `level` (0 to 1), the same on every channel.
std::vector<float> sine(size_t frames, int channels, double hertz, float level, long rate = 44100);

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes the bytes to a file of that name in the folder and returns its path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::string fPath;
};
