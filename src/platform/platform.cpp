/*
 * Holds the installed platform without owning it; install one before calling platform().
 */
#include "platform/platform.h"

#include <cassert>

namespace {
Platform* installedPlatform = nullptr;
}

Platform& platform() {
  assert(installedPlatform != nullptr);
  return *installedPlatform;
}

void installPlatform(Platform* platform) { installedPlatform = platform; }
