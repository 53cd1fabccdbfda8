#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/toolkit/sound_data.h"

// WAV files longer than this are refused before any sample memory is taken (about 6 minutes).
constexpr size_t MAX_WAV_DATA_BYTES = 64u << 20;

// Decodes an uncompressed PCM WAV held in memory: 8 or 16 bits, mono or stereo, 44100 Hz.
// Throws LoadError naming `name` and the fault.
std::shared_ptr<SoundData> decodeWavMemory(const uint8_t* data, size_t size, const std::string& name, bool loop);
