#pragma once

#include "platform/headless/headless_platform.h"

// The keys a player holds during one logic step.
struct AutopilotKeys {
  bool fire = false;
  bool left = false;
  bool right = false;
};

// A small headless player: it starts a game from the title screen, aims at the most urgent target
// the gun can reach (bombs over the gun, then paratroopers in the air, then helicopters, then
// jets), leads it by its speed and fires when the barrel points at it. It reads only the world
// and the game mode, never the random generator, so the same world always gives the same keys.
class Autopilot {
 public:
  // The keys to hold in the coming step.
  static AutopilotKeys decide();
  // Holds exactly these keys on the headless platform. A key that reads as up although it is
  // held (a state change cleared the keyboard) is released and pressed again.
  static void apply(HeadlessPlatform& platform, const AutopilotKeys& keys);
};
