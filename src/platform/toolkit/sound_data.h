#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// How much of a long track stays decoded while it plays: a head that is never replaced, so that a
// cue or a loop starts at once, and a ring of the frames after the play position that the
// decoder refills as the track goes on. A window without a ring keeps the whole track.
struct TrackWindow {
  size_t headFrames = 0;
  size_t ringFrames = 0;
};

// Samples of one loaded sound as the mixer plays them: 44100 frames a second, 16 bits, one or two
// interleaved channels. An effect is whole from the start; a music track is decoded while it
// plays by one decoding thread. A track that is whole (the default) fills its frames from the
// front and readyFrames() says how far the mixer may read. A track in a window fills its head the
// same way and then its ring.
//
// The ring holds the track's body (the frames after the head) as one long stream of ring frames:
// a pass through the body from the head's end takes the ring frames from its start on, the next
// pass (after a loop) follows without a gap. A cue that finds the ring moved on asks for a new
// pass beyond everything written, which the decoder starts by seeking back to the head's end
// while the reader plays the head. The reader that a cue starts publishes the ring frame it has
// reached; the decoder writes no further than one ring ahead of it, and a reader gets only ring
// frames that are written and not behind the published one. A second reader of the same track
// (the fading tail of a cut-off cue, or another channel) reads the same way and holds, silent,
// once its frames are behind: it never sees a frame that is being rewritten.
class SoundData {
 public:
  static constexpr int RATE = 44100;

  // Frames that the mixer may read at one position: `count` of them from `samples` on.
  struct Span {
    const int16_t* samples = nullptr;
    size_t count = 0;
  };

  // A sound that is whole already.
  SoundData(int channels, std::vector<int16_t> samples, bool loop);
  // Room for a track of `frames` frames: the whole track, or its head and ring when the window
  // has a ring and the track is longer than both.
  SoundData(int channels, size_t frames, bool loop, TrackWindow window = {});

  int channels() const { return fChannels; }
  bool loop() const { return fLoop; }
  // Length of the sound; it shrinks if decoding stopped early.
  size_t frames() const { return fFrames.load(std::memory_order_acquire); }
  // Frames decoded from the front: of the whole sound, or of the head when there is a ring.
  size_t readyFrames() const { return fReady.load(std::memory_order_acquire); }
  bool complete() const { return readyFrames() == frames(); }
  // Frames kept from the front: the whole sound's, or the head's.
  size_t headFrames() const { return fHeadFrames; }
  bool hasRing() const { return fRingFrames > 0; }
  // The samples from the front (all of them unless there is a ring).
  const int16_t* samples() const { return fData; }
  size_t memoryBytes() const { return fSampleCount * sizeof(int16_t); }

  // Reading side, the mixer's thread. A reader is at a position of the track and, for the body,
  // at the ring frame where its pass through the body starts.
  // The pass start for a reader that a cue puts at the beginning of the track: the pending pass
  // while no reader has gone into it, else a new one after everything the decoder may have written.
  size_t startPass() const;
  // The pass start after the track's end, where a looping reader goes on.
  size_t nextPass(size_t passStart) const { return passStart + frames() - fHeadFrames; }
  // The cued reader publishes the ring frame it reads next, which lets the decoder move on.
  void reach(size_t position, size_t passStart) const;
  // The frames that may be read at `position` in one piece; none while they are not decoded yet
  // or no longer held. Never past the end of the sound.
  Span readable(size_t position, size_t passStart) const;

  // Decoding side, one thread only. Space for the next frames from the front, at most
  // `min(frames(), headFrames()) - readyFrames()`.
  int16_t* appendPointer() { return fData + readyFrames() * static_cast<size_t>(fChannels); }
  // The next `count` frames were written at appendPointer() and may now be played.
  void append(size_t count) { fReady.store(readyFrames() + count, std::memory_order_release); }
  // Decoding ended at frame `length`, short of the announced length: the sound ends (or loops) there.
  void finishEarly(size_t length) { fFrames.store(length, std::memory_order_release); }
  // The ring frame before which the decoder may write: one ring past the reader.
  size_t ringLimit() const { return fReached.load(std::memory_order_acquire) + fRingFrames; }
  // The pass start that the readers want. Asked after ringLimit(), so that a limit that makes
  // room for a new pass is never used for the old one.
  size_t wantedPass() const { return fWantedPass.load(std::memory_order_acquire); }
  // The decoder begins the pass that starts at ring frame `passStart` (it only moves forward).
  void beginPass(size_t passStart) { fWritten.store(passStart, std::memory_order_release); }
  size_t ringWritten() const { return fWritten.load(std::memory_order_relaxed); }
  // Space for the next ring frames and how many fit before the ring's storage wraps around.
  int16_t* ringPointer(size_t& contiguous);
  // The next `count` ring frames were written at ringPointer() and may now be played.
  void ringAppend(size_t count) { fWritten.store(ringWritten() + count, std::memory_order_release); }

 private:
  int fChannels;
  bool fLoop;
  std::vector<int16_t> fWhole;
  // A track's room is left uninitialised: its pages are touched only as the decoder fills them,
  // which keeps start-up from clearing tens of megabytes when a track is kept whole.
  std::unique_ptr<int16_t[]> fRoom;
  int16_t* fData;
  int16_t* fRing = nullptr;
  size_t fSampleCount;
  size_t fHeadFrames;
  size_t fRingFrames = 0;
  std::atomic<size_t> fFrames;
  std::atomic<size_t> fReady;
  // Ring frames are counted from the first pass on and never go back; a ring frame n lives at
  // n % fRingFrames. The readers' side: the frame the cued reader has reached and the pass start
  // a cue asked for. The decoder's side: the ring frames written.
  mutable std::atomic<size_t> fReached{0};
  mutable std::atomic<size_t> fWantedPass{0};
  std::atomic<size_t> fWritten{0};
};
