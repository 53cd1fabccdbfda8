#include "platform/decode/wav_decoder.h"

#include <cstring>
#include <optional>
#include <vector>

#include "platform/load_error.h"

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

Format readFormat(const uint8_t* chunk, uint32_t size, const std::string& name) {
  if (size < 16) throw LoadError(name + ": damaged WAV (format chunk of " + std::to_string(size) + " bytes)");
  Format format;
  format.tag = read16(chunk);
  format.channels = read16(chunk + 2);
  format.rate = read32(chunk + 4);
  format.blockAlign = read16(chunk + 12);
  format.bits = read16(chunk + 14);
  // The extensible header names the real format in the first two bytes of its sub-format.
  if (format.tag == FORMAT_EXTENSIBLE && size >= 26) format.tag = read16(chunk + 24);
  return format;
}

void checkFormat(const Format& format, const std::string& name) {
  if (format.tag != FORMAT_PCM) {
    throw LoadError(name + ": WAV format " + std::to_string(format.tag) + " is not uncompressed PCM");
  }
  if (format.channels != 1 && format.channels != 2) {
    throw LoadError(name + ": WAV with " + std::to_string(format.channels) + " channels (1 or 2 expected)");
  }
  if (format.bits != 8 && format.bits != 16) {
    throw LoadError(name + ": WAV with " + std::to_string(format.bits) + "-bit samples (8 or 16 expected)");
  }
  if (format.rate != SoundData::RATE) {
    throw LoadError(name + ": WAV at " + std::to_string(format.rate) + " Hz (44100 expected)");
  }
  if (format.blockAlign != format.channels * format.bits / 8) {
    throw LoadError(name + ": damaged WAV (block size " + std::to_string(format.blockAlign) + ")");
  }
}

}  // namespace

std::shared_ptr<SoundData> decodeWavMemory(const uint8_t* data, size_t size, const std::string& name, bool loop) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    throw LoadError(name + ": not a WAV file");
  }
  std::optional<Format> format;
  const uint8_t* samples = nullptr;
  uint32_t sampleBytes = 0;
  size_t offset = 12;
  while (offset + 8 <= size && samples == nullptr) {
    const uint8_t* header = data + offset;
    const uint32_t chunkSize = read32(header + 4);
    const size_t left = size - offset - 8;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (chunkSize > left) throw LoadError(name + ": damaged WAV (format chunk cut short)");
      format = readFormat(header + 8, chunkSize, name);
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!format) throw LoadError(name + ": damaged WAV (data before format)");
      if (chunkSize > MAX_WAV_DATA_BYTES) {
        throw LoadError(name + ": WAV data of " + std::to_string(chunkSize) + " bytes is too large");
      }
      if (chunkSize > left) {
        throw LoadError(name + ": damaged WAV (data chunk of " + std::to_string(chunkSize) + " bytes, file holds " +
                        std::to_string(left) + ")");
      }
      samples = header + 8;
      sampleBytes = chunkSize;
    }
    // Chunks are padded to an even size.
    offset += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
  }
  if (!format) throw LoadError(name + ": damaged WAV (no format chunk)");
  checkFormat(*format, name);
  if (samples == nullptr) throw LoadError(name + ": damaged WAV (no data chunk)");

  const size_t frames = sampleBytes / format->blockAlign;
  std::vector<int16_t> pcm(frames * format->channels);
  if (format->bits == 16) {
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(read16(samples + 2 * i));
  } else {
    // 8-bit WAV samples are unsigned around 128.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((samples[i] - 128) * 256);
  }
  return std::make_shared<SoundData>(format->channels, std::move(pcm), loop);
}
