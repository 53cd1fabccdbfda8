/*
 * Builds replays in memory with ReplayWriter, parses the bytes with parseReplay and walks them
 * with ReplayCursor, comparing what comes out with the reads put in. The round trip has a fixed
 * order on both sides: the prologue comes first, then the steps one after another. The failure
 * tests patch a well-formed file byte by byte and compare the LoadError text, which shows which
 * check is expected to notice the damage first. One test goes through a real file in the temporary
 * directory.
 */
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/load_error.h"

namespace {

using Reads = std::vector<ReplayRead>;

// The fields are kind, key and value. Clock and close reads concern no key, so theirs is 0, and
// yes or no answers are stored as 1 or 0.
ReplayRead clockRead(int32_t ms) { return {ReplayRead::CLOCK, 0, ms}; }
ReplayRead downRead(int key, bool down) { return {ReplayRead::KEY_DOWN, key, down ? 1 : 0}; }
ReplayRead hitRead(int key, int hits) { return {ReplayRead::KEY_HIT, key, hits}; }
ReplayRead closeRead(bool requested) { return {ReplayRead::CLOSE, 0, requested ? 1 : 0}; }

std::vector<uint8_t> writeReplay(uint32_t seed, const Reads& prologue, const std::vector<Reads>& steps) {
  ReplayWriter writer(seed);
  for (const ReplayRead& read : prologue) writer.add(read);
  // The first endStep closes the prologue, so it is called even when the prologue is empty;
  // without it the first step would be taken for the prologue.
  writer.endStep();
  for (const Reads& step : steps) {
    for (const ReplayRead& read : step) writer.add(read);
    writer.endStep();
  }
  return writer.fileBytes();
}

// The name given here opens each fault message, which is why the expected texts below start with
// "game.qrep: ".
ReplayFile parse(const std::vector<uint8_t>& bytes) { return parseReplay(bytes.data(), bytes.size(), "game.qrep"); }

std::vector<Reads> allSteps(const ReplayFile& file, Reads* prologue = nullptr) {
  ReplayCursor cursor(file);
  Reads reads;
  // The prologue is taken before any step, and the same buffer then serves each step in turn.
  cursor.prologue(reads);
  if (prologue != nullptr) *prologue = reads;
  std::vector<Reads> steps;
  while (cursor.nextStep(reads)) steps.push_back(reads);
  return steps;
}

// The one-line message a damaged replay gives, or "" when it reads.
std::string faultOf(const std::vector<uint8_t>& bytes) {
  // Only LoadError counts as a refusal; an exception of another type passes through and fails the
  // test.
  try {
    parse(bytes);
    return "";
  } catch (const LoadError& error) {
    return error.what();
  }
}

void putU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  // The lowest byte goes first, so the value 2 becomes 02 00 00 00.
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The steps cover a clock that stands still or moves within a step, one key answering differently
// twice in a step, and a step with no reads at all.
const std::vector<Reads> SOME_STEPS = {
    {clockRead(1000), downRead(Key::SPACE, false), hitRead(Key::ESCAPE, 0), closeRead(false)},
    {clockRead(1017), downRead(Key::SPACE, true), downRead(Key::SPACE, false), hitRead(Key::ESCAPE, 2),
     closeRead(false)},
    {clockRead(1017), clockRead(1020), downRead(Key::LEFT, true), hitRead(Key::M, 1), closeRead(true)},
    {},
};

TEST(ReplayFileTest, EveryReadComesBackInOrderWithTheSeed) {
  const Reads prologue = {clockRead(998), hitRead(Key::F, 0)};
  const ReplayFile file = parse(writeReplay(0xdeadbeef, prologue, SOME_STEPS));
  EXPECT_EQ(file.seed, 0xdeadbeefu);
  // The prologue is not counted: four steps were written, so the header says 4.
  EXPECT_EQ(file.steps, SOME_STEPS.size());
  Reads readBack;
  EXPECT_EQ(allSteps(file, &readBack), SOME_STEPS);
  EXPECT_EQ(readBack, prologue);
}

TEST(ReplayFileTest, ClockReadingsSurviveTheClockWrappingAndGoingBack) {
  // From INT32_MAX - 1 to INT32_MIN + 4 the clock moves on by 6 in 32-bit wrapping arithmetic,
  // while 5 to 0 and 0 to INT32_MIN go backwards.
  const std::vector<Reads> steps = {{clockRead(INT32_MAX - 1)}, {clockRead(INT32_MIN + 4)}, {clockRead(-7)},
                                    {clockRead(5)}, {clockRead(0)}, {clockRead(INT32_MIN)}};
  EXPECT_EQ(allSteps(parse(writeReplay(1, {}, steps))), steps);
}

TEST(ReplayFileTest, StepsThatRepeatTheSameReadsAndClockMoveFoldIntoARun) {
  // An hour of steps, 3 ms apart, with the fire key held.
  constexpr int STEPS = 1200000;
  ReplayWriter writer(7);
  writer.endStep();
  for (int step = 0; step < STEPS; ++step) {
    writer.add(clockRead(3 * step));
    writer.add(downRead(Key::SPACE, true));
    writer.endStep();
  }
  const std::vector<uint8_t> bytes = writer.fileBytes();
  // The clock value is new in each step, so the file stays this small only if steps are matched by
  // how far the clock moved, here 3 ms, and not by its reading.
  EXPECT_LT(bytes.size(), 80u);

  const ReplayFile file = parse(bytes);
  ASSERT_EQ(file.steps, static_cast<uint32_t>(STEPS));
  ReplayCursor cursor(file);
  Reads reads;
  cursor.prologue(reads);
  for (int step = 0; step < STEPS; ++step) {
    ASSERT_TRUE(cursor.nextStep(reads));
    // The parentheses keep the preprocessor from splitting the braced list at its commas. ASSERT
    // stops at the first wrong step instead of reporting up to 1200000 of them.
    ASSERT_EQ(reads, (Reads{clockRead(3 * step), downRead(Key::SPACE, true)})) << "step " << step;
  }
  EXPECT_FALSE(cursor.nextStep(reads));
}

TEST(ReplayFileTest, ForeignNewerTruncatedAndDamagedFilesGiveOneLineNamingTheFile) {
  const std::vector<uint8_t> good = writeReplay(3, {clockRead(5)}, SOME_STEPS);
  // The undamaged file has to read, or the faults below would prove nothing about the damage.
  ASSERT_EQ(faultOf(good), "");

  std::vector<uint8_t> newer = good;
  putU32At(newer, 8, ReplayFile::VERSION + 1);
  std::vector<uint8_t> flipped = good;
  // One payload bit changes while header and length stay the same, which leaves the checksum to
  // notice it.
  flipped[ReplayFile::HEADER_SIZE + 2] ^= 0x10;
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  // The messages also fix the order of the checks. The newer file has a stale checksum but must be
  // reported by its version, and the 12-byte PNG is shorter than a header but must be reported as
  // foreign.
  const Case cases[] = {
      {"empty", {}, "game.qrep: truncated replay"},
      {"half a magic", {'Q', 'V', 'R'}, "game.qrep: truncated replay"},
      {"a PNG", png, "game.qrep: not a Quorvel replay"},
      {"text", std::vector<uint8_t>(40, 'x'), "game.qrep: not a Quorvel replay"},
      {"newer", newer, "game.qrep: replay version 2 is newer than this program reads (1)"},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 28), "game.qrep: truncated replay"},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), "game.qrep: truncated replay"},
      {"a bit flipped", flipped, "game.qrep: damaged replay (checksum mismatch)"},
      {"a byte more", longer, "game.qrep: damaged replay (bytes after the end)"},
  };
  for (const Case& c : cases) EXPECT_EQ(faultOf(c.bytes), c.message) << c.what;
}

TEST(ReplayFileTest, EveryPrefixOfAFileIsRefusedCleanly) {
  const std::vector<uint8_t> good = writeReplay(3, {clockRead(5)}, SOME_STEPS);
  for (size_t size = 0; size < good.size(); ++size) {
    const std::string fault = faultOf(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size)));
    // rfind from position 0 tests for a prefix. A shortened file that was accepted would give "",
    // which fails here too.
    EXPECT_EQ(fault.rfind("game.qrep: ", 0), 0u) << "prefix of " << size << " bytes: " << fault;
    EXPECT_EQ(fault.find('\n'), std::string::npos);
  }
}

TEST(ReplayFileTest, AHeaderThatDisagreesWithItsPayloadIsDamaged) {
  ReplayWriter writer(1);
  writer.endStep();
  writer.add(clockRead(3));
  writer.endStep();
  std::vector<uint8_t> bytes = writer.fileBytes();
  std::vector<uint8_t> moreSteps = bytes;
  // Bytes 16 to 19 hold the step count and bytes 20 to 23 the payload size. The payload has one
  // step, so a count of 2 contradicts it.
  putU32At(moreSteps, 16, 2);
  std::vector<uint8_t> hugePayload = bytes;
  putU32At(hugePayload, 20, 0xffffffffu);
  std::vector<uint8_t> smallerPayload = bytes;
  putU32At(smallerPayload, 20, 1);
  for (auto* changed : {&moreSteps, &hugePayload, &smallerPayload}) {
    // Sign the changed header so that only the disagreement is left to find.
    changed->resize(changed->size() - 4);
    // The checksum covers everything before the last four bytes, where it is stored.
    const uint32_t crc = replayChecksum(changed->data(), changed->size());
    changed->resize(changed->size() + 4);
    putU32At(*changed, changed->size() - 4, crc);
  }
  EXPECT_EQ(faultOf(moreSteps), "game.qrep: damaged replay (step count does not match the header)");
  EXPECT_EQ(faultOf(hugePayload), "game.qrep: damaged replay (payload too large)");
  EXPECT_EQ(faultOf(smallerPayload), "game.qrep: damaged replay (payload does not unpack)");
}

TEST(ReplayFileTest, FilesWriteAndReadBackAndAMissingFileIsNamed) {
  const std::string path = ::testing::TempDir() + "replay_file_test.qrep";
  const std::vector<uint8_t> bytes = writeReplay(9, {}, SOME_STEPS);
  writeReplayFile(path, bytes);
  EXPECT_EQ(allSteps(readReplayFile(path)), SOME_STEPS);
  std::remove(path.c_str());
  try {
    readReplayFile(path);
    // Reached only when no exception was thrown, since the file has just been removed.
    FAIL() << "a missing file reads";
  } catch (const LoadError& error) {
    EXPECT_EQ(std::string(error.what()), path + ": cannot open file");
  }
}

}  // namespace
