#pragma once

#include <string>
#include <vector>

// Encodes interleaved stereo samples in [-1, 1] as Ogg Vorbis at `rate` Hz with libvorbisenc.
// The stream decodes to exactly as many frames as were given. Throws std::runtime_error when
// the encoder refuses or the file cannot be written.
void writeOggVorbis(const std::string& path, const std::vector<float>& interleaved, int rate, float quality);
