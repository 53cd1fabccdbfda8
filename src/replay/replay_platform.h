#pragma once

#include <array>
#include <vector>

#include "replay/forwarding_platform.h"
#include "replay/replay_file.h"

// Answers the game's clock, key and close-request reads from a recording, one step at a time,
// and passes everything else (pictures, drawing, random numbers) on to the platform beneath.
// Each read is matched to the step's next recorded read of the same kind and key, so the game
// gets exactly what it got when the recording was made. A read the step does not hold is a
// mismatch: the clock then repeats its last reading, a key test answers as that key last
// answered (held keys stay held), a key-hit or close test answers no.
class ReplayPlatform : public ForwardingPlatform {
 public:
  explicit ReplayPlatform(Platform& inner) : ForwardingPlatform(inner) {}

  // The reads the game makes from now on are answered from these, until endStep.
  void beginStep(const std::vector<ReplayRead>& reads);
  // Recorded reads that the game did not make count as mismatches too.
  void endStep();

  // Reads that did not match the recording, and the step (0: the start-up) of the first one.
  int mismatches() const { return fMismatches; }
  int firstMismatchStep() const { return fFirstMismatchStep; }

  bool closeRequested() override;
  bool keyDown(int key) override;
  int keyHit(int key) override;
  // The recorded answers already show every flush the game made when it was recorded.
  void flushKeys() override {}
  int32_t millisecs() override;

 private:
  // The step's next unused read of this kind and key, or null.
  const ReplayRead* take(ReplayRead::Kind kind, int key);
  void mismatch();

  std::vector<ReplayRead> fReads;
  std::vector<bool> fUsed;
  bool fInStep = false;
  int fStep = -1;
  int32_t fLastClock = 0;
  std::array<bool, 256> fLastDown{};
  int fMismatches = 0;
  int fFirstMismatchStep = -1;
};
