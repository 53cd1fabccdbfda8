/*
 * Gets each answer from the platform beneath and, inside a span, adds it to the writer before the
 * game sees it. Outside a span, reads pass through unrecorded.
 */
#include "replay/recording_platform.h"

void RecordingPlatform::endStep() {
  fWriter.endStep();
  fRecording = false;
}

bool RecordingPlatform::closeRequested() {
  const bool requested = ForwardingPlatform::closeRequested();
  if (fRecording) fWriter.add({ReplayRead::CLOSE, 0, requested ? 1 : 0});
  return requested;
}

bool RecordingPlatform::keyDown(int key) {
  const bool down = ForwardingPlatform::keyDown(key);
  // A replay holds the 256 key codes the game uses; anything else reads up on both sides.
  if (key < 0 || key > 255) return false;
  // The key is 0 to 255 here, so the writer's cast to one byte loses nothing.
  if (fRecording) fWriter.add({ReplayRead::KEY_DOWN, key, down ? 1 : 0});
  return down;
}

int RecordingPlatform::keyHit(int key) {
  const int hits = ForwardingPlatform::keyHit(key);
  if (key < 0 || key > 255) return 0;
  if (fRecording) fWriter.add({ReplayRead::KEY_HIT, key, hits});
  return hits;
}

int32_t RecordingPlatform::millisecs() {
  const int32_t now = ForwardingPlatform::millisecs();
  if (fRecording) fWriter.add({ReplayRead::CLOCK, 0, now});
  return now;
}
