#pragma once

#include <bit>
#include <cstdint>

// FNV-1a over a canonical little-endian byte stream, so the same values give the same hash on
// every compiler, build type and byte order.
class StateHasher {
 public:
  void add(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) addByte(static_cast<uint8_t>(value >> shift));
  }
  void add(int32_t value) { add(static_cast<uint32_t>(value)); }
  // The bit pattern, so that any difference in the last bit of a float shows.
  void add(float value) { add(std::bit_cast<uint32_t>(value)); }
  uint64_t value() const { return fHash; }

 private:
  void addByte(uint8_t byte) {
    fHash ^= byte;
    fHash *= 0x100000001b3ull;
  }
  uint64_t fHash = 0xcbf29ce484222325ull;
};

// A fingerprint of the game's state: every entity in world-list order (its class bits, position,
// velocity, frame, active flag and box), the game mode's state, wave and countdowns, and the
// score and best score. Two runs that hash alike after
// every step played the same game.
uint64_t worldHash();
