#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Samples of one loaded sound as the mixer plays them: 44100 frames a second, 16 bits, one or two
// interleaved channels. An effect is whole from the start; a music track is decoded while it
// plays, filling its frames from the front, and readyFrames() says how far the mixer may read.
class SoundData {
 public:
  static constexpr int RATE = 44100;

  // A sound that is whole already.
  SoundData(int channels, std::vector<int16_t> samples, bool loop);
  // Room for a sound of `frames` frames that one decoding thread fills with append().
  SoundData(int channels, size_t frames, bool loop);

  int channels() const { return fChannels; }
  bool loop() const { return fLoop; }
  // Length of the sound; it shrinks to readyFrames() if decoding stopped early.
  size_t frames() const { return fFrames.load(std::memory_order_acquire); }
  size_t readyFrames() const { return fReady.load(std::memory_order_acquire); }
  bool complete() const { return readyFrames() == frames(); }
  const int16_t* samples() const { return fData; }
  size_t memoryBytes() const { return fSampleCount * sizeof(int16_t); }

  // Decoding side, one thread only. Space for the next frames, at most `frames() - readyFrames()`.
  int16_t* appendPointer() { return fData + readyFrames() * static_cast<size_t>(fChannels); }
  // The next `count` frames were written at appendPointer() and may now be played.
  void append(size_t count) { fReady.store(readyFrames() + count, std::memory_order_release); }
  // Decoding ended short of the announced length: the sound ends (or loops) where it stopped.
  void finishEarly() { fFrames.store(readyFrames(), std::memory_order_release); }

 private:
  int fChannels;
  bool fLoop;
  std::vector<int16_t> fWhole;
  // A track's room is left uninitialised: its pages are touched only as the decoder fills them,
  // which keeps start-up from clearing tens of megabytes.
  std::unique_ptr<int16_t[]> fRoom;
  int16_t* fData;
  size_t fSampleCount;
  std::atomic<size_t> fFrames;
  std::atomic<size_t> fReady;
};
