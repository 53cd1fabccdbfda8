#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// FNV-1a over a canonical little-endian byte stream, so the same values give the same hash on
// every compiler, build type and byte order.
class StateHasher {
 public:
  void add(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) addByte(static_cast<uint8_t>(value >> shift));
  }
  void add(int32_t value) { add(static_cast<uint32_t>(value)); }
  // The bit pattern, so that any difference in the last bit of a float shows. (memcpy, as the
  // browser build's C++ library has no std::bit_cast.)
  void add(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
  }
  void add(std::string_view text) {
    add(static_cast<uint32_t>(text.size()));
    for (const char c : text) addByte(static_cast<uint8_t>(c));
  }
  uint64_t value() const { return fHash; }

 private:
  void addByte(uint8_t byte) {
    fHash ^= byte;
    fHash *= 0x100000001b3ull;
  }
  uint64_t fHash = 0xcbf29ce484222325ull;
};
