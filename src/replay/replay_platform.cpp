/*
 * Answers the game's reads from a copy of one step's recorded reads, marking each one as it is
 * used. A read without a match and a recorded read left over both go through mismatch, so the
 * count covers differences in either direction.
 */
#include "replay/replay_platform.h"

void ReplayPlatform::beginStep(const std::vector<ReplayRead>& reads) {
  fReads = reads;
  fUsed.assign(fReads.size(), false);
  fInStep = true;
  // Starts at -1, so the start-up becomes step 0 and the first logic step 1.
  ++fStep;
}

void ReplayPlatform::endStep() {
  for (const bool used : fUsed) {
    if (!used) mismatch();
  }
  fInStep = false;
}

void ReplayPlatform::mismatch() {
  if (fMismatches == 0) fFirstMismatchStep = fStep;
  ++fMismatches;
}

const ReplayRead* ReplayPlatform::take(ReplayRead::Kind kind, int key) {
  // Searching from the front keeps repeated reads of one key in recorded order, while reads of
  // different kinds or keys may change places.
  for (size_t i = 0; i < fReads.size(); ++i) {
    if (!fUsed[i] && fReads[i].kind == kind && fReads[i].key == key) {
      fUsed[i] = true;
      return &fReads[i];
    }
  }
  mismatch();
  return nullptr;
}

bool ReplayPlatform::closeRequested() {
  if (!fInStep) return ForwardingPlatform::closeRequested();
  const ReplayRead* read = take(ReplayRead::CLOSE, 0);
  return read != nullptr && read->value != 0;
}

bool ReplayPlatform::keyDown(int key) {
  if (!fInStep) return ForwardingPlatform::keyDown(key);
  if (key < 0 || key > 255) return false;
  if (const ReplayRead* read = take(ReplayRead::KEY_DOWN, key)) fLastDown[static_cast<size_t>(key)] = read->value != 0;
  return fLastDown[static_cast<size_t>(key)];
}

int ReplayPlatform::keyHit(int key) {
  if (!fInStep) return ForwardingPlatform::keyHit(key);
  if (key < 0 || key > 255) return 0;
  const ReplayRead* read = take(ReplayRead::KEY_HIT, key);
  return read != nullptr ? read->value : 0;
}

int32_t ReplayPlatform::millisecs() {
  if (!fInStep) return ForwardingPlatform::millisecs();
  if (const ReplayRead* read = take(ReplayRead::CLOCK, 0)) fLastClock = read->value;
  return fLastClock;
}
