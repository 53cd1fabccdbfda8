#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the game read from the platform once: a clock reading, a key-down or key-hit answer, or
// the window's close request.
struct ReplayRead {
  enum Kind : uint8_t { CLOCK, KEY_DOWN, KEY_HIT, CLOSE };
  Kind kind = CLOCK;
  int key = 0;        // KEY_DOWN and KEY_HIT: the key code, 0 to 255
  int32_t value = 0;  // CLOCK: milliseconds; KEY_DOWN, CLOSE: 0 or 1; KEY_HIT: presses counted

  friend bool operator==(const ReplayRead&, const ReplayRead&) = default;
};

// A recorded game: the seed and, for the start-up and for every logic step, what the game read.
//
// File layout, all numbers little-endian:
//   "QVREPLAY"  magic, 8 bytes
//   u32 version, u32 seed, u32 step count, u32 payload size, u32 compressed size
//   the payload compressed with zlib
//   u32 CRC-32 of every byte before it
// The payload holds the start-up's reads, then runs of steps: a varint repeat count and one
// step's reads, ending with a zero tag; a run stands for that many steps with identical reads.
// Clock readings are stored as differences from the previous reading, so a run of steps whose
// clock moves the same amount each step is one run.
struct ReplayFile {
  static constexpr uint32_t VERSION = 1;
  static constexpr char MAGIC[9] = "QVREPLAY";
  static constexpr size_t HEADER_SIZE = 28;
  // Refused before anything is allocated for them; an hour of play stays far below both.
  static constexpr uint32_t MAX_PAYLOAD = 64u << 20;
  static constexpr uint32_t MAX_READS_PER_STEP = 4096;

  uint32_t seed = 0;
  uint32_t steps = 0;
  std::vector<uint8_t> payload;  // uncompressed
};

// Builds a replay step by step; runs of identical steps are folded as they come.
class ReplayWriter {
 public:
  explicit ReplayWriter(uint32_t seed) : fSeed(seed) {}

  void add(const ReplayRead& read);
  // Closes the start-up's reads (the first call) or one step's reads.
  void endStep();
  uint32_t steps() const { return fSteps; }
  // The whole file; the writer can go on afterwards.
  std::vector<uint8_t> fileBytes() const;

 private:
  std::vector<uint8_t> payload() const;

  uint32_t fSeed;
  uint32_t fSteps = 0;
  bool fPrologueDone = false;
  int32_t fLastClock = 0;
  std::vector<uint8_t> fDone;     // start-up and finished runs
  std::vector<uint8_t> fRunBody;  // the reads of the run being counted
  uint32_t fRunLength = 0;
  std::vector<uint8_t> fStep;  // the reads of the step being recorded
};

// Walks a payload step by step, giving every clock reading as an absolute value.
class ReplayCursor {
 public:
  explicit ReplayCursor(const ReplayFile& file) : fFile(file) {}

  // The start-up's reads; call once, first.
  void prologue(std::vector<ReplayRead>& reads);
  // The next step's reads; false after the last step.
  bool nextStep(std::vector<ReplayRead>& reads);
  uint32_t stepsDone() const { return fStepsDone; }
  // Decodes every run once rather than every step (a long run could take ages) to prove the
  // payload well formed; returns the number of steps it holds. Throws LoadError when it is not.
  // Use a fresh cursor.
  uint64_t countSteps();

 private:
  void decodeBody(size_t& at, std::vector<ReplayRead>& reads);

  const ReplayFile& fFile;
  size_t fAt = 0;
  size_t fBody = 0;
  uint32_t fRunLeft = 0;
  uint32_t fStepsDone = 0;
  int32_t fClock = 0;
};

// Reads and checks a whole replay: a file that is missing, foreign, of a newer version,
// truncated or damaged throws LoadError with one line naming the file and the fault.
ReplayFile readReplayFile(const std::string& path);
ReplayFile parseReplay(const uint8_t* data, size_t size, const std::string& name);
// The whole file around a payload that is already encoded.
std::vector<uint8_t> packReplay(uint32_t seed, uint32_t steps, const std::vector<uint8_t>& payload);
// The CRC-32 that closes a file, over every byte before it.
uint32_t replayChecksum(const uint8_t* data, size_t size);
void writeReplayFile(const std::string& path, const std::vector<uint8_t>& bytes);
