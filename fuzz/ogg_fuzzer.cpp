// Feeds arbitrary bytes to the Ogg Vorbis stream: opening it checks the headers and decodes the
// first frames; the rest is decoded piece by piece as the mixer would, once kept whole and once
// in a small window whose reader loops and is cued again, so the decoder seeks back in the damaged
// data too. A LoadError is a clean refusal; anything else (a crash, a leak, a sanitizer report) is
// a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/decode/ogg_decoder.h"
#include "platform/load_error.h"

namespace {

// Where the samples read go, so that the reads are really made and the sanitizers see them.
volatile int64_t heard = 0;

void playWindowed(OggStream& stream) {
  const SoundData& sound = *stream.sound();
  size_t position = 0;
  size_t passStart = sound.startPass();
  // A fuzzed stream is small, but bound the pieces anyway so that one input cannot hang.
  for (int piece = 0; piece < 400; ++piece) {
    stream.decodeSome();
    if (position >= sound.frames()) {
      position = 0;
      passStart = sound.nextPass(passStart);
    }
    if (piece % 150 == 149) {
      position = 0;
      passStart = sound.startPass();
    }
    sound.reach(position, passStart);
    const SoundData::Span span = sound.readable(position, passStart);
    int64_t sum = 0;
    for (size_t i = 0; i < span.count * static_cast<size_t>(sound.channels()); ++i) sum += span.samples[i];
    heard = sum;
    position += span.count;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    OggStream stream(std::vector<uint8_t>(data, data + size), "fuzz.ogg", false);
    for (int piece = 0; piece < 1000 && stream.decodeSome(); ++piece) {
    }
    OggStream windowed(std::vector<uint8_t>(data, data + size), "fuzz.ogg", true, TrackWindow{1024, 2048});
    playWindowed(windowed);
  } catch (const LoadError&) {
  }
  return 0;
}
