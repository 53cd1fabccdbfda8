// Feeds arbitrary bytes to the Ogg Vorbis stream: opening it checks the headers and decodes the
// first frames; the rest is decoded piece by piece as the mixer would. A LoadError is a clean
// refusal; anything else (a crash, a leak, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/decode/ogg_decoder.h"
#include "platform/load_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    OggStream stream(std::vector<uint8_t>(data, data + size), "fuzz.ogg", false);
    // A fuzzed stream is small, but bound the pieces anyway so that one input cannot hang.
    for (int piece = 0; piece < 1000 && stream.decodeSome(); ++piece) {
    }
  } catch (const LoadError&) {
  }
  return 0;
}
