#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound_data.h"

// Tracks longer than this are refused before any sample memory is taken.
constexpr size_t MAX_TRACK_FRAMES = size_t{10} * 60 * SoundData::RATE;

// An Ogg Vorbis track held in memory and decoded into its SoundData a piece at a time, so the
// game starts without waiting for whole tracks and the mixer plays what is ready.
class OggStream {
 public:
  // Checks the headers (44100 Hz, mono or stereo, one stream, a sane length) and decodes the
  // first frames, so a damaged file is found at load. Throws LoadError naming `name`.
  OggStream(std::vector<uint8_t> bytes, const std::string& name, bool loop);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  const std::shared_ptr<SoundData>& sound() const { return fSound; }
  // Decodes until at least `frames` frames are ready or the track is done. One thread at a time.
  void decodeUpTo(size_t frames);
  // Decodes one piece (a few thousand frames); false once the track is done.
  bool decodeSome();
  bool done() const { return fDone; }

 private:
  struct Decoder;

  std::unique_ptr<Decoder> fDecoder;
  std::shared_ptr<SoundData> fSound;
  bool fDone = false;
};
