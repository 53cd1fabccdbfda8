// A track that keeps only a head and a ring decoded must sound exactly like the same track kept
// whole. The decoder is driven from the test, a piece at a time, so nothing depends on timing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/decode/ogg_decoder.h"
#include "platform/toolkit/mixer.h"
#include "support/sound_files.h"

namespace {

// Small enough that a short track has a body several rings long, and a ring that does not divide
// the body, so that passes start anywhere in the ring.
constexpr TrackWindow WINDOW{3000, 5000};
constexpr size_t CHUNK = 1024;  // frames per device buffer, as the desktop asks

// A tone whose pitch and level drift, so that no two stretches of the track are alike.
std::vector<uint8_t> trackBytes(size_t frames, int channels, double hertz) {
  std::vector<float> samples;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / 44100.0;
    const auto value = static_cast<float>((0.3 + 0.2 * t) * std::sin(2.0 * 3.14159265 * hertz * t * (1.0 + t)));
    for (int c = 0; c < channels; ++c) samples.push_back(c == 0 ? value : -value / 2);
  }
  return makeOgg(samples, channels, 44100);
}

// The same bytes kept whole (the reference) and kept in the window.
struct TrackPair {
  explicit TrackPair(const std::vector<uint8_t>& bytes)
      : whole(bytes, "whole.ogg", true), windowed(bytes, "windowed.ogg", true, WINDOW) {
    whole.decodeUpTo(whole.sound()->frames());
  }
  // What a decoder thread does between two device buffers when it is never held up.
  void decodeAhead() {
    while (windowed.decodeSome()) {
    }
  }
  OggStream whole;
  OggStream windowed;
};

struct Step {
  enum Kind { CUE, START, PAUSE, PLAY };
  Kind kind;
  int track = 0;      // CUE: which of the two tracks
  size_t frames = 0;  // PLAY: how long
};

struct Scenario {
  const char* what;
  std::vector<Step> steps;
};

Step cue(int track) { return {Step::CUE, track, 0}; }
Step start() { return {Step::START, 0, 0}; }
Step pause() { return {Step::PAUSE, 0, 0}; }
Step play(size_t frames) { return {Step::PLAY, 0, frames}; }

std::vector<int16_t> render(Mixer& mixer, size_t frames) {
  std::vector<int16_t> out(frames * 2);
  mixer.mix(out.data(), frames);
  return out;
}

// Plays the steps on channel 0 of two mixers, one holding the whole tracks and one the windowed
// ones, and returns both outputs.
std::pair<std::vector<int16_t>, std::vector<int16_t>> playBoth(std::vector<std::unique_ptr<TrackPair>>& tracks,
                                                                 const std::vector<Step>& steps) {
  Mixer whole;
  Mixer windowed;
  std::vector<int16_t> wholeOut;
  std::vector<int16_t> windowedOut;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::CUE:
        whole.cue(0, tracks[static_cast<size_t>(step.track)]->whole.sound().get());
        windowed.cue(0, tracks[static_cast<size_t>(step.track)]->windowed.sound().get());
        break;
      case Step::START:
      case Step::PAUSE:
        whole.setPaused(0, step.kind == Step::PAUSE);
        windowed.setPaused(0, step.kind == Step::PAUSE);
        break;
      case Step::PLAY:
        for (size_t done = 0; done < step.frames; done += CHUNK) {
          const size_t frames = std::min(CHUNK, step.frames - done);
          for (auto& track : tracks) track->decodeAhead();
          const std::vector<int16_t> a = render(whole, frames);
          const std::vector<int16_t> b = render(windowed, frames);
          wholeOut.insert(wholeOut.end(), a.begin(), a.end());
          windowedOut.insert(windowedOut.end(), b.begin(), b.end());
        }
        break;
    }
  }
  return {wholeOut, windowedOut};
}

// The first sample where the two differ, or -1.
long firstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  return -1;
}

class TrackRingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stereo of 20000 frames and mono of 26000: bodies of 17000 and 23000 frames, 3.4 and 4.6 rings.
    tracks.push_back(std::make_unique<TrackPair>(trackBytes(20000, 2, 300.0)));
    tracks.push_back(std::make_unique<TrackPair>(trackBytes(26000, 1, 520.0)));
  }
  // Starts the first track's windowed copy on channel 0 of `mixer`.
  void playWindowedTrack() {
    mixer.cue(0, tracks[0]->windowed.sound().get());
    mixer.setPaused(0, false);
  }
  std::vector<std::unique_ptr<TrackPair>> tracks;
  Mixer mixer;
};

TEST_F(TrackRingTest, TheTracksReallyKeepOnlyTheirWindow) {
  for (const auto& track : tracks) {
    EXPECT_TRUE(track->windowed.sound()->hasRing());
    EXPECT_FALSE(track->whole.sound()->hasRing());
  }
}

TEST_F(TrackRingTest, TheMixSoundsExactlyAsWithTheWholeTrack) {
  const std::vector<Scenario> scenarios = {
      {"played from its cue through three loops", {cue(0), start(), play(70000)}},
      {"paused in the body and resumed",
       {cue(0), start(), play(9000), pause(), play(4000), start(), play(30000)}},
      {"paused and resumed within the fade", {cue(0), start(), play(15000), pause(), play(100), start(), play(25000)}},
      {"cued again while it plays, in its second pass",
       {cue(0), start(), play(27000), cue(0), start(), play(45000)}},
      {"cued again while paused", {cue(0), start(), play(12000), pause(), play(3000), cue(0), start(), play(30000)}},
      {"cued again at once, before it went into its body", {cue(0), start(), play(1000), cue(0), start(), play(30000)}},
      {"switched to the other track and back",
       {cue(0), start(), play(12000), cue(1), start(), play(30000), cue(0), start(), play(30000), cue(1), start(),
        play(10000)}},
      {"cued and left paused a long time before it starts", {cue(0), play(40000), start(), play(30000)}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.what);
    tracks.clear();
    SetUp();  // fresh tracks for each scenario
    const auto [whole, windowed] = playBoth(tracks, scenario.steps);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(firstDifference(whole, windowed), -1);
  }
}

TEST_F(TrackRingTest, ATrackCutShortLoopsAtItsCutAsTheWholeOneDoes) {
  const std::vector<uint8_t> good = makeOgg(sine(5 * 44100, 2, 441.0, 0.5f), 2, 44100);
  const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * 3 / 5));
  tracks.clear();
  tracks.push_back(std::make_unique<TrackPair>(cut));
  const auto [whole, windowed] = playBoth(tracks, {cue(0), start(), play(300000)});
  EXPECT_LT(tracks[0]->whole.sound()->frames(), 5u * 44100);
  EXPECT_EQ(tracks[0]->windowed.sound()->frames(), tracks[0]->whole.sound()->frames());
  EXPECT_EQ(firstDifference(whole, windowed), -1);
}

// A starved decoder: one piece for every two device buffers, far slower than the player. Every
// frame that is heard is the track's frame at the reader's position, and where the decoder has
// not got to, the channel holds in silence, as it does for a track kept whole.
TEST_F(TrackRingTest, AStarvedDecoderMakesTheChannelHoldAndNeverHandsOutAnUnwrittenFrame) {
  TrackPair& track = *tracks[0];
  const SoundData& reference = *track.whole.sound();
  const size_t length = reference.frames();
  playWindowedTrack();
  size_t played = 0;
  int holds = 0;
  for (int round = 0; round < 400; ++round) {
    if (round % 2 == 0) track.windowed.decodeSome();
    const size_t before = mixer.position(0);
    const std::vector<int16_t> out = render(mixer, CHUNK);
    const size_t moved = (mixer.position(0) + length - before) % length;
    for (size_t i = 0; i < CHUNK; ++i) {
      const size_t at = (before + i) % length;
      for (size_t c = 0; c < 2; ++c) {
        const int16_t expected = i < moved ? reference.samples()[2 * at + c] : 0;
        ASSERT_EQ(out[2 * i + c], expected) << "round " << round << ", frame " << i;
      }
    }
    if (moved < CHUNK) ++holds;
    played += moved;
  }
  EXPECT_GT(holds, 100) << "the decoder really was the slower";
  EXPECT_GT(played, 2 * length) << "the track went on and looped all the same";
}

// The same with a decoder thread of its own, as on the desktop: however the two threads meet,
// every frame heard is the track's frame at the reader's position, or the channel holds.
TEST_F(TrackRingTest, WithADecoderThreadEveryFrameHeardIsTheRightOne) {
  TrackPair& track = *tracks[0];
  const SoundData& reference = *track.whole.sound();
  const size_t length = reference.frames();
  playWindowedTrack();
  std::jthread decoder([&track](std::stop_token stop) {
    while (!stop.stop_requested()) {
      if (!track.windowed.decodeSome()) std::this_thread::yield();
    }
  });
  size_t played = 0;
  for (int round = 0; round < 500 || played < 2 * length; ++round) {
    if (round % 100 == 99) {
      // Cued again once the pause's fade is over, so that every frame heard is the new cue's.
      mixer.setPaused(0, true);
      render(mixer, Mixer::FADE_FRAMES);
      mixer.cue(0, track.windowed.sound().get());
      mixer.setPaused(0, false);
    }
    const size_t before = mixer.position(0);
    // Less than one of the mixer's blocks, in which a held channel stays held, so that what is
    // heard is the front of the buffer.
    const std::vector<int16_t> out = render(mixer, 200);
    const size_t moved = (mixer.position(0) + length - before) % length;
    for (size_t i = 0; i < moved; ++i) {
      const size_t at = (before + i) % length;
      ASSERT_EQ(out[2 * i], reference.samples()[2 * at]) << "round " << round << ", frame " << i;
    }
    played += moved;
  }
}

TEST_F(TrackRingTest, TheDecodedSamplesStayWithinTheWindowHoweverLongItPlays) {
  TrackPair& track = *tracks[0];
  const size_t bound = (WINDOW.headFrames + WINDOW.ringFrames) * 2 * sizeof(int16_t);
  EXPECT_EQ(track.windowed.sound()->memoryBytes(), bound);
  EXPECT_EQ(track.whole.sound()->memoryBytes(), 20000u * 2 * sizeof(int16_t));
  playWindowedTrack();
  for (int round = 0; round < 200; ++round) {
    track.decodeAhead();
    render(mixer, CHUNK);
  }
  EXPECT_TRUE(mixer.playing(0));
  EXPECT_EQ(track.windowed.sound()->memoryBytes(), bound);
  EXPECT_FALSE(track.windowed.done()) << "a looping track in a window is decoded for as long as it plays";
}

// The game holds a track on one channel only. Should two channels hold it, the one cued last
// takes the ring: the other is heard up to the block where that happens and then holds in
// silence, never playing a frame of the wrong place.
TEST_F(TrackRingTest, ASecondChannelOnTheSameTrackSilencesTheFirstInsteadOfGarbling) {
  TrackPair& track = *tracks[0];
  Mixer both;
  Mixer onlySecond;
  Mixer windowed;
  for (Mixer* mixer : {&both, &windowed}) {
    mixer->cue(0, mixer == &both ? track.whole.sound().get() : track.windowed.sound().get());
    mixer->setPaused(0, false);
  }
  for (int round = 0; round < 8; ++round) {
    track.decodeAhead();
    EXPECT_EQ(render(both, CHUNK), render(windowed, CHUNK));
  }
  for (Mixer* mixer : {&both, &onlySecond, &windowed}) {
    mixer->cue(1, mixer == &windowed ? track.windowed.sound().get() : track.whole.sound().get());
    mixer->setPaused(1, false);
  }
  for (int round = 0; round < 30; ++round) {
    track.decodeAhead();
    const std::vector<int16_t> a = render(both, CHUNK);
    const std::vector<int16_t> b = render(onlySecond, CHUNK);
    const std::vector<int16_t> c = render(windowed, CHUNK);
    // The first block of 256 frames still has the first channel.
    const size_t shared = round == 0 ? 2 * 256 : 0;
    for (size_t i = 0; i < c.size(); ++i) {
      ASSERT_EQ(c[i], i < shared ? a[i] : b[i]) << "round " << round << ", sample " << i;
    }
  }
  EXPECT_TRUE(windowed.playing(1));
}

}  // namespace
