#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// A fixed ring that one thread pushes to and one other thread pops from, without locks or
// allocation, so the audio thread never waits for the game and the game never waits for it.
template <typename T, size_t CAPACITY>
class SpscQueue {
  static_assert(CAPACITY >= 2 && (CAPACITY & (CAPACITY - 1)) == 0, "capacity is a power of two");

 public:
  // Producer side. False when the ring is full; the item is then not queued.
  bool push(const T& item) {
    const size_t tail = fTail.load(std::memory_order_relaxed);
    if (tail - fHead.load(std::memory_order_acquire) == CAPACITY) return false;
    fItems[tail & (CAPACITY - 1)] = item;
    fTail.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer side. False when the ring is empty.
  bool pop(T& item) {
    const size_t head = fHead.load(std::memory_order_relaxed);
    if (head == fTail.load(std::memory_order_acquire)) return false;
    item = fItems[head & (CAPACITY - 1)];
    fHead.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, CAPACITY> fItems{};
  alignas(64) std::atomic<size_t> fHead{0};
  alignas(64) std::atomic<size_t> fTail{0};
};
