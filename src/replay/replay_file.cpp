/*
 * Turns recorded reads into a compact byte stream and back. ReplayWriter encodes each step into a
 * buffer and folds it into the open run when the bytes match; packReplay adds header, compression
 * and checksum. parseReplay checks that wrapping, unpacks the payload and walks it once with a
 * ReplayCursor before returning it. Writer and cursor both start their clock at zero and must
 * handle the same readings in the same order, because only differences are stored.
 */
#include "replay/replay_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/clock.h"
#include "platform/load_error.h"

namespace {

// One byte before each read says what it is; a zero ends a step.
enum Tag : uint8_t { TAG_END, TAG_CLOCK, TAG_KEY_UP, TAG_KEY_DOWN, TAG_KEY_HIT, TAG_OPEN, TAG_CLOSE };

// Writes seven bits per byte, lowest first, with the top bit set on all but the last: 300 becomes
// 0xAC 0x02.
void putVarint(std::vector<uint8_t>& out, uint32_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

void putU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t getU32(const uint8_t* data) {
  return static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
         static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
}

// Small differences of either sign become small unsigned numbers.
uint32_t zigzag(int32_t value) {
  // Doubles the value and flips all bits if it was negative, so 17 becomes 34 and -3 becomes 5.
  // The shift is done unsigned to avoid signed overflow.
  return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value < 0 ? -1 : 0);
}

int32_t unzigzag(uint32_t value) {
  // The low bit carries the sign: 34 gives 17, while 5 gives 2 with every bit flipped, which is
  // -3.
  return static_cast<int32_t>((value >> 1) ^ (0u - (value & 1u)));
}

}  // namespace

uint32_t replayChecksum(const uint8_t* data, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt; a replay is far below that, but feed it in pieces all the same.
  while (size > 0) {
    const auto piece = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    crc = crc32(crc, data, piece);
    data += piece;
    size -= piece;
  }
  return static_cast<uint32_t>(crc);
}

namespace {

// Payload decoding; a fault throws LoadError with the fault alone, which the file reader
// prefixes with the file's name.
class PayloadReader {
 public:
  // The position belongs to the caller and moves as bytes are read, so a reader can be made for a
  // single number and dropped.
  PayloadReader(const std::vector<uint8_t>& payload, size_t& at) : fPayload(payload), fAt(at) {}

  uint8_t byte() {
    if (fAt >= fPayload.size()) throw LoadError("payload ends in the middle of a step");
    return fPayload[fAt++];
  }

  uint32_t varint() {
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const uint8_t next = byte();
      // The fifth byte starts at bit 28, where four bits are left; a larger value or a
      // continuation bit would not fit in 32.
      if (shift == 28 && next > 0x0f) throw LoadError("number out of range");
      value |= static_cast<uint32_t>(next & 0x7f) << shift;
      if ((next & 0x80) == 0) return value;
    }
    throw LoadError("number out of range");
  }

 private:
  const std::vector<uint8_t>& fPayload;
  size_t& fAt;
};

}  // namespace

void ReplayWriter::add(const ReplayRead& read) {
  switch (read.kind) {
    case ReplayRead::CLOCK:
      fStep.push_back(TAG_CLOCK);
      // A clock going from 1000 to 1017 is stored as 34. If it moves 17 again in the next step the
      // bytes are the same, so the steps can fold.
      putVarint(fStep, zigzag(clockDifference(read.value, fLastClock)));
      fLastClock = read.value;
      break;
    case ReplayRead::KEY_DOWN:
      fStep.push_back(read.value != 0 ? TAG_KEY_DOWN : TAG_KEY_UP);
      fStep.push_back(static_cast<uint8_t>(read.key));
      break;
    case ReplayRead::KEY_HIT:
      fStep.push_back(TAG_KEY_HIT);
      fStep.push_back(static_cast<uint8_t>(read.key));
      putVarint(fStep, static_cast<uint32_t>(std::max(read.value, 0)));
      break;
    case ReplayRead::CLOSE:
      fStep.push_back(read.value != 0 ? TAG_CLOSE : TAG_OPEN);
      break;
  }
}

void ReplayWriter::endStep() {
  fStep.push_back(TAG_END);
  // The first call closes the start-up, which goes into fDone without a repeat count and is not
  // counted as a step.
  if (!fPrologueDone) {
    fDone = fStep;
    fPrologueDone = true;
  } else if (fRunLength > 0 && fStep == fRunBody) {
    ++fRunLength;
    ++fSteps;
  } else {
    if (fRunLength > 0) {
      putVarint(fDone, fRunLength);
      fDone.insert(fDone.end(), fRunBody.begin(), fRunBody.end());
    }
    // Any earlier run is now in fDone, so this step opens a new one. Steps A, A, B leave count 2
    // and A in fDone, with B open at length 1.
    fRunBody = fStep;
    fRunLength = 1;
    ++fSteps;
  }
  fStep.clear();
}

std::vector<uint8_t> ReplayWriter::payload() const {
  // The open run is appended to a copy, so the writer can still extend it. Before the start-up is
  // closed, a lone end tag stands for an empty one, which the cursor can decode. Reads of an
  // unfinished step are left out.
  std::vector<uint8_t> bytes = fPrologueDone ? fDone : std::vector<uint8_t>{TAG_END};
  if (fRunLength > 0) {
    putVarint(bytes, fRunLength);
    bytes.insert(bytes.end(), fRunBody.begin(), fRunBody.end());
  }
  return bytes;
}

std::vector<uint8_t> ReplayWriter::fileBytes() const { return packReplay(fSeed, fSteps, payload()); }

std::vector<uint8_t> packReplay(uint32_t seed, uint32_t steps, const std::vector<uint8_t>& payload) {
  uLongf packedSize = compressBound(payload.size());
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, payload.data(), payload.size(), Z_BEST_COMPRESSION);
  packed.resize(packedSize);

  std::vector<uint8_t> bytes(ReplayFile::MAGIC, ReplayFile::MAGIC + 8);
  putU32(bytes, ReplayFile::VERSION);
  putU32(bytes, seed);
  putU32(bytes, steps);
  putU32(bytes, static_cast<uint32_t>(payload.size()));
  putU32(bytes, static_cast<uint32_t>(packed.size()));
  bytes.insert(bytes.end(), packed.begin(), packed.end());
  putU32(bytes, replayChecksum(bytes.data(), bytes.size()));
  return bytes;
}

// Replaces what reads held and moves at past the end tag. It also advances fClock, so the order in
// which bodies are decoded decides the clock values.
void ReplayCursor::decodeBody(size_t& at, std::vector<ReplayRead>& reads) {
  PayloadReader in(fFile.payload, at);
  reads.clear();
  for (;;) {
    const uint8_t tag = in.byte();
    if (tag == TAG_END) return;
    if (reads.size() == ReplayFile::MAX_READS_PER_STEP) throw LoadError("too many reads in one step");
    ReplayRead read;
    switch (tag) {
      case TAG_CLOCK:
        read.kind = ReplayRead::CLOCK;
        // fClock runs on across the repeats of a run: a body with a difference of 17 gives 1017
        // the first time and 1034 the next.
        fClock = clockAdd(fClock, unzigzag(in.varint()));
        read.value = fClock;
        break;
      case TAG_KEY_UP:
      case TAG_KEY_DOWN:
        read.kind = ReplayRead::KEY_DOWN;
        read.key = in.byte();
        read.value = tag == TAG_KEY_DOWN ? 1 : 0;
        break;
      case TAG_KEY_HIT: {
        read.kind = ReplayRead::KEY_HIT;
        read.key = in.byte();
        const uint32_t hits = in.varint();
        if (hits > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) throw LoadError("key count out of range");
        read.value = static_cast<int32_t>(hits);
        break;
      }
      case TAG_OPEN:
      case TAG_CLOSE:
        read.kind = ReplayRead::CLOSE;
        read.value = tag == TAG_CLOSE ? 1 : 0;
        break;
      default:
        throw LoadError("unknown read tag " + std::to_string(tag));
    }
    reads.push_back(read);
  }
}

void ReplayCursor::prologue(std::vector<ReplayRead>& reads) { decodeBody(fAt, reads); }

bool ReplayCursor::nextStep(std::vector<ReplayRead>& reads) {
  if (fStepsDone == fFile.steps) return false;
  if (fRunLeft == 0) {
    PayloadReader in(fFile.payload, fAt);
    fRunLeft = in.varint();
    if (fRunLeft == 0) throw LoadError("empty run of steps");
    fBody = fAt;
  }
  // A copy of the position is decoded, so fBody stays at the start of the run for its next repeat.
  // fAt ends up behind the body each time and points at the next count once the run is used up.
  size_t at = fBody;
  decodeBody(at, reads);
  fAt = at;
  --fRunLeft;
  ++fStepsDone;
  return true;
}

uint64_t ReplayCursor::countSteps() {
  std::vector<ReplayRead> reads;
  prologue(reads);
  // Summed in 64 bits, since several run counts could wrap a 32-bit sum round to the header's
  // number.
  uint64_t steps = 0;
  while (fAt < fFile.payload.size()) {
    PayloadReader in(fFile.payload, fAt);
    const uint32_t run = in.varint();
    if (run == 0) throw LoadError("empty run of steps");
    decodeBody(fAt, reads);
    steps += run;
  }
  return steps;
}

ReplayFile parseReplay(const uint8_t* data, size_t size, const std::string& name) {
  constexpr size_t MAGIC_SIZE = 8;
  if (size < MAGIC_SIZE) {
    // Input that is empty or agrees with the magic as far as it goes, such as "QVR", counts as cut
    // short rather than foreign.
    if (size == 0 || std::memcmp(data, ReplayFile::MAGIC, size) == 0) throw LoadError(name + ": truncated replay");
    throw LoadError(name + ": not a Quorvel replay");
  }
  if (std::memcmp(data, ReplayFile::MAGIC, MAGIC_SIZE) != 0) throw LoadError(name + ": not a Quorvel replay");
  // Header and checksum, 32 bytes in all, must be there before a field is read; this also keeps
  // the subtraction for available from wrapping.
  if (size < ReplayFile::HEADER_SIZE + 4) throw LoadError(name + ": truncated replay");

  const uint32_t version = getU32(data + 8);
  // Tested before sizes and checksum, so a newer file is reported as newer instead of damaged.
  if (version > ReplayFile::VERSION) {
    throw LoadError(name + ": replay version " + std::to_string(version) + " is newer than this program reads (" +
                    std::to_string(ReplayFile::VERSION) + ")");
  }
  if (version == 0) throw LoadError(name + ": damaged replay (version 0)");

  ReplayFile file;
  file.seed = getU32(data + 12);
  file.steps = getU32(data + 16);
  const uint32_t plainSize = getU32(data + 20);
  const uint32_t packedSize = getU32(data + 24);
  const size_t available = size - ReplayFile::HEADER_SIZE - 4;
  if (packedSize > available) throw LoadError(name + ": truncated replay");
  if (packedSize < available) throw LoadError(name + ": damaged replay (bytes after the end)");
  const size_t crcAt = ReplayFile::HEADER_SIZE + packedSize;
  if (replayChecksum(data, crcAt) != getU32(data + crcAt)) throw LoadError(name + ": damaged replay (checksum mismatch)");
  // zlib never packs more than about 1032 bytes into one, so a larger claim is a lie that would
  // only make us allocate for nothing.
  constexpr uint64_t MAX_PACKING_RATIO = 1032;
  // Computed in 64 bits because the product can exceed 32. With 10 packed bytes, up to 11 * 1032 =
  // 11352 plain bytes pass.
  if (plainSize > ReplayFile::MAX_PAYLOAD || plainSize > (uint64_t{packedSize} + 1) * MAX_PACKING_RATIO) {
    throw LoadError(name + ": damaged replay (payload too large)");
  }

  file.payload.resize(plainSize);
  // Holds the buffer's room on the way in and the bytes written on the way out, so a short result
  // is caught too.
  uLongf unpackedSize = plainSize;
  const int status = uncompress(file.payload.data(), &unpackedSize, data + ReplayFile::HEADER_SIZE, packedSize);
  if (status != Z_OK || unpackedSize != plainSize) throw LoadError(name + ": damaged replay (payload does not unpack)");

  try {
    if (ReplayCursor(file).countSteps() != file.steps) throw LoadError("step count does not match the header");
  } catch (const LoadError& fault) {
    throw LoadError(name + ": damaged replay (" + fault.what() + ")");
  }
  return file;
}

ReplayFile readReplayFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path + ": cannot open file");
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw LoadError(path + ": cannot read file");
  return parseReplay(bytes.data(), bytes.size(), path);
}

void writeReplayFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the test below also sees a write that fails at the
  // very end.
  out.close();
  if (!out) throw LoadError(path + ": cannot write file");
}
