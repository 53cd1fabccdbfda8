#pragma once

#include "replay/forwarding_platform.h"
#include "replay/replay_file.h"

// Passes everything on to the real platform and, between beginStep and endStep, writes down
// every answer the game got from it: clock readings, key tests and the close request. The
// first such span is the start-up, then one per logic step.
class RecordingPlatform : public ForwardingPlatform {
 public:
  RecordingPlatform(Platform& inner, ReplayWriter& writer) : ForwardingPlatform(inner), fWriter(writer) {}

  void beginStep() { fRecording = true; }
  void endStep();

  bool closeRequested() override;
  bool keyDown(int key) override;
  int keyHit(int key) override;
  int32_t millisecs() override;

 private:
  ReplayWriter& fWriter;
  bool fRecording = false;
};
