// Feeds arbitrary bytes to the WAV decoder: it must refuse them with a LoadError or decode them,
// never crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "platform/decode/wav_decoder.h"
#include "platform/load_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    decodeWavMemory(data, size, "fuzz.wav", false);
  } catch (const LoadError&) {
  }
  return 0;
}
