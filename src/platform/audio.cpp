/*
 * Holds the one Audio that audio() returns; installAudio must come first.
 */
#include "platform/audio.h"

#include <cassert>

namespace {
Audio* installedAudio = nullptr;
}

Audio& audio() {
  assert(installedAudio != nullptr);
  return *installedAudio;
}

void installAudio(Audio* audio) { installedAudio = audio; }
