#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/sound_data.h"

// Tracks longer than this are refused before any sample memory is taken.
constexpr size_t MAX_TRACK_FRAMES = size_t{10} * 60 * SoundData::RATE;

// An Ogg Vorbis track held in memory and decoded into its SoundData a piece at a time, so the
// game starts without waiting for whole tracks and the mixer plays what is ready. In a window
// with a ring the track is decoded for as long as it plays, the ring kept one ring ahead of
// the reader, from the head's end again at each loop or new cue.
class OggStream {
 public:
  // Checks the headers (44100 Hz, mono or stereo, one stream, a sane length) and decodes the
  // first frames, so a damaged file is found at load. Throws LoadError naming `name`.
  OggStream(std::vector<uint8_t> bytes, const std::string& name, bool loop, TrackWindow window = {});
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  const std::shared_ptr<SoundData>& sound() const { return fSound; }
  // The file as it was read, for a decoder of its own elsewhere (the browser's).
  const std::vector<uint8_t>& bytes() const;
  // Decodes until at least `frames` frames (at most the head's) are ready or the track is done.
  // One thread at a time.
  void decodeUpTo(size_t frames);
  // Decodes one piece (a few thousand frames); false when there is nothing to do: the track is
  // done, or its ring is as far ahead of the reader as it may be.
  bool decodeSome();
  // True once a track kept whole is decoded; a track with a ring is never done.
  bool done() const { return fDone; }

 private:
  struct Decoder;

  bool decodeFront();
  bool decodeRing();
  // Decodes at most `frames` frames to `target`; the frames decoded, or -1 for a gap in the
  // data (decoding goes on after it), or 0 where the stream ends or breaks.
  long read(int16_t* target, size_t frames);
  // Puts the decoder at the head's end, where every pass through the body starts.
  bool seekToBody();

  std::unique_ptr<Decoder> fDecoder;
  std::shared_ptr<SoundData> fSound;
  // The frame of the track that the decoder decodes next, and the pass it writes to the ring.
  size_t fPosition = 0;
  size_t fPassStart = 0;
  bool fDone = false;
};
