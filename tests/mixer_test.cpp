/*
 * Checks the sound mixer by rendering short blocks and comparing exact sample values, and the
 * single-producer, single-consumer queue by passing integers through it. The test sounds are flat
 * levels or counting ramps, so an output sample shows which sound is heard, how loud it is and
 * which frame it came from. A channel is cued, given a volume and then unpaused, and a render
 * moves playing channels on, so the order of calls within a test matters. After a cut or a pause,
 * FADE frames are rendered first, because exact levels hold only once the fade has passed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <thread>

#include "platform/toolkit/mixer.h"
#include "platform/toolkit/spsc_queue.h"

namespace {

constexpr int FADE = Mixer::FADE_FRAMES;

// The output is interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 *
// i + 1. The buffer starts out full of 12345, so a sample the mixer fails to write cannot pass for
// silence.
std::vector<int16_t> render(Mixer& mixer, size_t frames) {
  std::vector<int16_t> out(frames * 2, 12345);
  mixer.mix(out.data(), frames);
  return out;
}

SoundData constant(int16_t level, size_t frames, bool loop = false) {
  return SoundData(1, std::vector<int16_t>(frames, level), loop);
}

// Sample i has the value i, so the output tells the position exactly.
SoundData ramp(size_t frames, bool loop = false) {
  // The value equals the index only up to 32767, the largest int16_t, so ramps must stay shorter
  // than that.
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(i);
  return SoundData(1, std::move(samples), loop);
}

// A cue leaves the channel paused, so the volume is already in place when the first frame is
// heard. The mixer goes on reading the given SoundData while it renders, so the sound has to
// outlive those renders.
void start(Mixer& mixer, int channel, const SoundData& sound, float volume = 1.0f) {
  mixer.cue(channel, &sound);
  mixer.setVolume(channel, volume);
  mixer.setPaused(channel, false);
}

// Compares each frame's left sample with the one before it. The jump from an earlier block into
// the first frame of this one is not measured.
int largestStep(const std::vector<int16_t>& out) {
  int largest = 0;
  for (size_t i = 2; i < out.size(); i += 2) largest = std::max(largest, std::abs(out[i] - out[i - 2]));
  return largest;
}

TEST(MixerTest, NothingCuedIsSilence) {
  Mixer mixer;
  for (int16_t sample : render(mixer, 300)) EXPECT_EQ(sample, 0);
}

TEST(MixerTest, ACueHoldsTheSoundPausedAtItsBeginningUntilItIsStarted) {
  Mixer mixer;
  const SoundData sound = ramp(1000);
  mixer.cue(0, &sound);
  for (int16_t sample : render(mixer, 100)) EXPECT_EQ(sample, 0);
  EXPECT_EQ(mixer.position(0), 0u);
  EXPECT_FALSE(mixer.playing(0));
  mixer.setPaused(0, false);
  const std::vector<int16_t> out = render(mixer, 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(out[2 * i], i) << "a cued sound starts at full level from its first frame";
    EXPECT_EQ(out[2 * i + 1], i);
  }
}

// The drop from 20000 to 2000 is spread over FADE frames, with the old sound still audible in the
// first of them. The new sound runs underneath from its own frame 0, which is why its position
// ends at FADE + 100.
TEST(MixerTest, ACueCutsThePreviousSoundWithAShortFadeInsteadOfAClick) {
  Mixer mixer;
  const SoundData first = constant(20000, 44100);
  const SoundData second = constant(2000, 44100);
  start(mixer, 0, first);
  EXPECT_EQ(render(mixer, 10)[0], 20000);
  start(mixer, 0, second);
  const std::vector<int16_t> fade = render(mixer, FADE);
  EXPECT_LT(largestStep(fade), 200) << "a hard cut would jump by 18000";
  EXPECT_GT(fade[0], 2000);
  const std::vector<int16_t> after = render(mixer, 100);
  for (int16_t sample : after) EXPECT_EQ(sample, 2000) << "after the fade only the new sound is heard";
  EXPECT_EQ(mixer.position(0), static_cast<size_t>(FADE + 100));
}

TEST(MixerTest, VolumeAppliesAtOnceToTheSoundTheChannelHolds) {
  Mixer mixer;
  const SoundData sound = constant(8000, 44100);
  start(mixer, 3, sound, 1.0f);
  EXPECT_EQ(render(mixer, 10)[18], 8000);
  mixer.setVolume(3, 0.25f);
  // Index 0 is the left sample of the first frame and 19 the right sample of the tenth: 8000 *
  // 0.25 = 2000 on both sides, with no glide from the old level.
  const std::vector<int16_t> out = render(mixer, 10);
  EXPECT_EQ(out[0], 2000);
  EXPECT_EQ(out[19], 2000);
  mixer.setVolume(3, 0.4f);
  EXPECT_EQ(render(mixer, 1)[0], 3200);
}

TEST(MixerTest, PauseKeepsThePositionAndGoingOnResumesFromIt) {
  Mixer mixer;
  const SoundData sound = ramp(5000);
  start(mixer, 1, sound);
  render(mixer, 1000);
  mixer.setPaused(1, true);
  EXPECT_EQ(mixer.position(1), 1000u);
  // The fade-out is still audible after the pause, so it is rendered away before silence is
  // expected. It does not move the position, which stays at 1000.
  render(mixer, FADE);
  const std::vector<int16_t> paused = render(mixer, 500);
  for (int16_t sample : paused) EXPECT_EQ(sample, 0);
  EXPECT_EQ(mixer.position(1), 1000u);

  mixer.setPaused(1, false);
  const std::vector<int16_t> resumed = render(mixer, FADE + 100);
  EXPECT_LT(resumed[0], 100) << "going on fades in rather than jumping to the level of frame 1000";
  // The position advances during the fade-in too, so frame i of the block carries 1000 + i once
  // the level is full again.
  for (int i = FADE; i < FADE + 100; ++i) EXPECT_EQ(resumed[2 * i], 1000 + i);
}

TEST(MixerTest, ALoopingSoundWrapsToItsBeginningAndAOneShotEnds) {
  Mixer mixer;
  const SoundData looping = ramp(100, true);
  const SoundData once = constant(500, 100, false);
  start(mixer, 0, looping);
  start(mixer, 1, once);
  const std::vector<int16_t> out = render(mixer, 350);
  for (int i = 0; i < 350; ++i) {
    // Frame 99 gives 99 + 500 = 599. Frame 100 gives 0, as the ramp wraps and the one-shot ends
    // together. After 350 frames the loop stands at 350 - 300 = 50.
    const int expected = i % 100 + (i < 100 ? 500 : 0);
    ASSERT_EQ(out[2 * i], expected) << "frame " << i;
  }
  EXPECT_TRUE(mixer.playing(0));
  EXPECT_FALSE(mixer.playing(1));
  EXPECT_EQ(mixer.position(0), 50u);
}

TEST(MixerTest, TenLoudEffectsAtOnceSaturateInsteadOfWrappingAround) {
  Mixer mixer;
  const SoundData loud = constant(30000, 1000);
  const SoundData loudNegative = constant(-30000, 1000);
  for (int channel = 0; channel < 10; ++channel) start(mixer, channel, loud);
  for (int16_t sample : render(mixer, 100)) EXPECT_EQ(sample, 32767);
  for (int channel = 0; channel < 10; ++channel) start(mixer, channel, loudNegative);
  // Cueing the negative sounds leaves the positive ones fading out, so the sum reaches its lower
  // limit for certain only after FADE frames.
  render(mixer, FADE);
  for (int16_t sample : render(mixer, 100)) EXPECT_EQ(sample, -32768);
}

TEST(MixerTest, ElevenChannelsAddUpAndStereoSoundsKeepTheirSides) {
  Mixer mixer;
  const SoundData mono = constant(100, 1000);
  const SoundData stereo(2, std::vector<int16_t>{1000, -1000, 1000, -1000, 1000, -1000}, true);
  for (int channel = 0; channel < 10; ++channel) start(mixer, channel, mono);
  start(mixer, 10, stereo, 0.5f);
  const std::vector<int16_t> out = render(mixer, 4);
  EXPECT_EQ(out[0], 1000 + 500);
  EXPECT_EQ(out[1], 1000 - 500);
  // The stereo loop is three frames long, so index 7, the right side of the fourth frame, also
  // covers the wrap to its beginning.
  EXPECT_EQ(out[7], 1000 - 500);
}

TEST(MixerTest, ATrackStillBeingDecodedHoldsWhereTheDecoderIsAndGoesOnWhenMoreArrives) {
  Mixer mixer;
  SoundData track(1, size_t{1000}, true);
  // Samples count from 1, so a 0 in the output can only mean that nothing was played.
  for (int i = 0; i < 300; ++i) track.appendPointer()[i] = static_cast<int16_t>(i + 1);
  track.append(300);
  start(mixer, 0, track);
  const std::vector<int16_t> first = render(mixer, 400);
  EXPECT_EQ(first[2 * 299], 300);
  EXPECT_EQ(first[2 * 300], 0) << "no frame beyond the decoded ones is played";
  // The position waits at 300 instead of wrapping, although the track loops: the loop point is the
  // full 1000 frames, not the end of what has been appended so far.
  EXPECT_EQ(mixer.position(0), 300u);
  for (int i = 0; i < 700; ++i) track.appendPointer()[i] = static_cast<int16_t>(301 + i);
  track.append(700);
  const std::vector<int16_t> second = render(mixer, 800);
  EXPECT_EQ(second[0], 301);
  EXPECT_EQ(second[2 * 699], 1000);
  EXPECT_EQ(second[2 * 700], 1) << "the whole track loops";
}

TEST(MixerTest, ATrackWhoseDecodingStoppedShortLoopsAtWhatWasDecoded) {
  Mixer mixer;
  SoundData track(1, size_t{1000}, true);
  for (int i = 0; i < 10; ++i) track.appendPointer()[i] = static_cast<int16_t>(i + 1);
  track.append(10);
  // Makes 10 the track's final length, so it wraps there instead of waiting for more. Frame 24 is
  // then 24 % 10 = 4, whose value is 5.
  track.finishEarly(10);
  start(mixer, 0, track);
  const std::vector<int16_t> out = render(mixer, 25);
  EXPECT_EQ(out[2 * 9], 10);
  EXPECT_EQ(out[2 * 10], 1);
  EXPECT_EQ(out[2 * 24], 5);
}

TEST(MixerTest, ChannelsOutsideTheMixerAreIgnored) {
  Mixer mixer;
  const SoundData sound = constant(100, 100);
  start(mixer, -1, sound);
  start(mixer, Mixer::MAX_CHANNELS, sound);
  for (int16_t sample : render(mixer, 10)) EXPECT_EQ(sample, 0);
  EXPECT_FALSE(mixer.playing(Mixer::MAX_CHANNELS));
}

TEST(SpscQueueTest, ItemsComeOutInOrderAndAFullRingRefusesMore) {
  SpscQueue<int, 4> queue;
  int item = 0;
  EXPECT_FALSE(queue.pop(item));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(queue.push(i));
  EXPECT_FALSE(queue.push(5));
  // The queue stays full between rounds: round 0 takes 1 and adds 5, round 1 takes 2 and adds 6.
  // Ten rounds pass the end of the four places more than once.
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(queue.pop(item));
    EXPECT_EQ(item, round + 1);
    EXPECT_TRUE(queue.push(round + 5)) << "a popped place is free again, around the ring";
  }
}

// With only 64 places for 200000 items, a side that finds the ring full or empty yields and tries
// again. A lost, repeated or swapped item would break the match with expected.
TEST(SpscQueueTest, AProducerAndAConsumerThreadPassEveryItemOnceInOrder) {
  constexpr int COUNT = 200000;
  SpscQueue<int, 64> queue;
  std::thread producer([&queue] {
    for (int i = 0; i < COUNT; ++i) {
      while (!queue.push(i)) std::this_thread::yield();
    }
  });
  int expected = 0;
  int item = 0;
  while (expected < COUNT) {
    if (queue.pop(item)) {
      ASSERT_EQ(item, expected);
      ++expected;
    } else {
      std::this_thread::yield();
    }
  }
  // The producer uses the queue by reference, so it must finish before the queue goes out of
  // scope. The last pop then shows that nothing was left over.
  producer.join();
  EXPECT_FALSE(queue.pop(item));
}

// One command object is reused, so channel 2 set for the cue also holds for the volume and the
// pause.
TEST(MixerTest, CommandsDoWhatTheCallsDo) {
  Mixer mixer;
  const SoundData sound = constant(1000, 1000);
  MixerCommand command;
  command.kind = MixerCommand::CUE;
  command.channel = 2;
  command.sound = &sound;
  mixer.apply(command);
  command.kind = MixerCommand::VOLUME;
  command.volume = 0.5f;
  mixer.apply(command);
  EXPECT_FALSE(mixer.playing(2));
  command.kind = MixerCommand::PAUSE;
  command.paused = false;
  mixer.apply(command);
  EXPECT_TRUE(mixer.playing(2));
  EXPECT_EQ(render(mixer, 1)[0], 500);
}

}  // namespace
