// Feeds arbitrary bytes to the replay reader, twice: as a whole file (header, checksum and
// compressed payload), and as the payload of an otherwise sound file, since random bytes almost
// never pass the checksum and the payload decoder would go untested.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/load_error.h"
#include "replay/replay_file.h"

namespace {

// Steps a cursor walks at most, so that a file of billions of identical steps stays quick.
constexpr uint32_t MAX_STEPS_WALKED = 1000;

void readAndWalk(const uint8_t* data, size_t size) {
  try {
    const ReplayFile file = parseReplay(data, size, "fuzz.qrep");
    ReplayCursor cursor(file);
    std::vector<ReplayRead> reads;
    cursor.prologue(reads);
    while (cursor.stepsDone() < MAX_STEPS_WALKED && cursor.nextStep(reads)) {
    }
  } catch (const LoadError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readAndWalk(data, size);
  if (size >= 4) {
    // The first four bytes are the step count for the header, the rest the payload.
    const uint32_t steps = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                           static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    const std::vector<uint8_t> wrapped = packReplay(1, steps, std::vector<uint8_t>(data + 4, data + size));
    readAndWalk(wrapped.data(), wrapped.size());
  }
  return 0;
}
