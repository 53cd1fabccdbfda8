/*
 * Checks the shipped sound files themselves, without the game's player. Effects go through a small
 * WAV reader into floats, and their format, length, level, first and last samples and common
 * loudness are tested. The two music tracks are decoded with vorbisfile, channel by channel, and
 * tested for length, level and a loop point that cannot be heard. Levels are in dB relative to
 * full scale, where 0 is an amplitude of 1.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/decode/data_files.h"

namespace {

// Every effect the game loads, in the order of its sound identifiers.
const std::vector<std::string> EFFECTS = {
    "qv_gun",        "qv_explosion_1",   "qv_explosion_2", "qv_explosion_3", "qv_explosion_4",
    "qv_fall",       "qv_hurt_1",        "qv_hurt_2",      "qv_hurt_3",      "qv_hurt_4",
    "qv_hurt_5",     "qv_attack",        "qv_landed",      "qv_jumper_scared", "qv_dog_attack",
    "qv_jet1",       "qv_jet2",          "qv_jet3",        "qv_jethit1",     "qv_jethit2",
    "qv_jethit3",    "qv_bomb_drop_1",   "qv_bomb_air_expl",
};

// Fields stay 0 and samples empty where the file does not supply them, so a bad file also fails
// the checks that follow.
struct Wav {
  int format = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<float> samples;  // first channel, scaled to [-1, 1)
};

// Reads a little-endian number of up to 4 bytes, starting from the highest byte: 44 AC in hex
// becomes 0xAC44, which is 44100. Reading past the end throws, through at().
uint32_t little(const std::vector<unsigned char>& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + static_cast<size_t>(i));
  return value;
}

// Reads the chunks of a RIFF WAVE file; fails the test on anything malformed.
Wav readWav(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path << " is missing";
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Wav wav;
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
    ADD_FAILURE() << path << " is not a RIFF WAVE file";
    return wav;
  }
  // Chunks start after the 12-byte RIFF header, each with a 4-byte name and a 4-byte size before
  // its body.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
    const size_t size = little(bytes, at + 4, 4);
    const size_t body = at + 8;
    // Keeps the sample loop below, which indexes without a check, inside the file.
    if (body + size > bytes.size()) {
      ADD_FAILURE() << path << ": chunk " << id << " runs past the end";
      return wav;
    }
    if (id == "fmt ") {
      wav.format = static_cast<int>(little(bytes, body, 2));
      wav.channels = static_cast<int>(little(bytes, body + 2, 2));
      wav.rate = static_cast<int>(little(bytes, body + 4, 4));
      wav.bits = static_cast<int>(little(bytes, body + 14, 2));
    } else if (id == "data" && wav.channels > 0 && wav.bits == 16) {
      // Reached once a format chunk has given the channel count and 16 bits; data that comes
      // before it is passed over and leaves samples empty.
      const size_t frameBytes = static_cast<size_t>(wav.channels) * 2;
      wav.samples.reserve(size / frameBytes);
      // Steps a whole frame at a time and reads its first sample, so a stereo file yields its left
      // channel; an incomplete last frame is dropped.
      for (size_t frame = body; frame + frameBytes <= body + size; frame += frameBytes) {
        // Going through uint16_t and then int16_t restores the sign: FF FF becomes -1, and 00 80
        // becomes -32768, which scales to -1.0.
        const auto value = static_cast<int16_t>(static_cast<uint16_t>(bytes[frame] | (bytes[frame + 1] << 8)));
        wav.samples.push_back(static_cast<float>(value) / 32768.0f);
      }
    }
    // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  return wav;
}

// Takes an amplitude, not a power: 1 gives 0 dB, 0.5 about -6 dB, and 0 minus infinity, which
// fails any lower limit.
float dbfs(double value) { return static_cast<float>(20.0 * std::log10(value)); }

// RMS over the active part: the 10 ms windows within 20 dB of the loudest one, so that a
// decaying tail does not make a loud effect look quiet.
float activeRmsDb(const std::vector<float>& samples) {
  // 10 ms at 44100 Hz.
  constexpr size_t WINDOW = 441;
  std::vector<double> powers;
  for (size_t begin = 0; begin < samples.size(); begin += WINDOW) {
    const size_t end = std::min(samples.size(), begin + WINDOW);
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    // Divided by the window's own length, so a short last window is not counted as quieter than it
    // is.
    powers.push_back(sum / static_cast<double>(end - begin));
  }
  // The windows hold mean squares, and 20 dB is a factor of 100 in power.
  const double gate = *std::max_element(powers.begin(), powers.end()) / 100.0;
  double sum = 0.0;
  int count = 0;
  for (double power : powers) {
    if (power >= gate) {
      sum += power;
      ++count;
    }
  }
  // Averages the powers first and takes the root last; averaging the decibels of the windows would
  // give another result.
  return dbfs(std::sqrt(sum / count));
}

float peakDb(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float x : samples) peak = std::max(peak, std::fabs(x));
  return dbfs(peak);
}

std::string effectPath(const std::string& name) { return assetPath("sound/" + name + "_44100_16.wav"); }

TEST(SoundAssetsTest, EveryEffectIs44100Hz16BitPcmAudibleUnclippedAndStartsAndEndsQuietly) {
  for (const std::string& name : EFFECTS) {
    SCOPED_TRACE(name);
    const Wav wav = readWav(effectPath(name));
    EXPECT_EQ(wav.format, 1);
    EXPECT_TRUE(wav.channels == 1 || wav.channels == 2);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.bits, 16);
    // 2205 samples. Stops the test before the level functions and front() meet an empty list.
    ASSERT_GT(wav.samples.size(), 44100u / 20) << "shorter than 50 ms";
    EXPECT_LT(wav.samples.size(), 44100u * 5) << "longer than 5 s";
    EXPECT_GT(activeRmsDb(wav.samples), -30.0f) << "too quiet";
    // About 0.944 of full scale.
    EXPECT_LT(peakDb(wav.samples), -0.5f) << "reaches full scale";
    // A first or last sample far from zero is heard as a click.
    EXPECT_LT(std::fabs(wav.samples.front()), 0.005f);
    // The limit is about 163 steps of a 16-bit sample.
    EXPECT_LT(std::fabs(wav.samples.back()), 0.005f);
  }
}

TEST(SoundAssetsTest, EffectsShareOneLoudnessWithin3Db) {
  std::map<std::string, float> loudness;
  for (const std::string& name : EFFECTS) loudness[name] = activeRmsDb(readWav(effectPath(name)).samples);
  const auto [quietest, loudest] = std::minmax_element(
      loudness.begin(), loudness.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // The spread between the two extremes bounds the difference of any pair of effects.
  EXPECT_LE(loudest->second - quietest->second, 3.0f)
      << quietest->first << " at " << quietest->second << " dBFS, " << loudest->first << " at " << loudest->second
      << " dBFS";
}

struct Track {
  int channels = 0;
  long rate = 0;
  std::vector<std::vector<float>> samples;  // per channel
};

Track decodeTrack(const std::string& relativePath) {
  Track track;
  OggVorbis_File file;
  const std::string path = assetPath(relativePath);
  if (ov_fopen(path.c_str(), &file) != 0) {
    ADD_FAILURE() << path << " does not open as Ogg Vorbis";
    return track;
  }
  // The info belongs to the open file, so the values needed are copied out before ov_clear.
  const vorbis_info* info = ov_info(&file, -1);
  track.channels = info->channels;
  track.rate = info->rate;
  track.samples.resize(static_cast<size_t>(info->channels));
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Returns the frames decoded per channel, which may be fewer than asked for, 0 at the end and
    // a negative number on damage. The buffers belong to the library and are copied before the
    // next read.
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames <= 0) {
      EXPECT_EQ(frames, 0) << path << " has a damaged stream";
      break;
    }
    for (size_t c = 0; c < track.samples.size(); ++c) {
      track.samples[c].insert(track.samples[c].end(), pcm[c], pcm[c] + frames);
    }
  }
  // Also closes the file that ov_fopen opened.
  ov_clear(&file);
  return track;
}

// Covers begin up to but not including end; the range must hold at least one sample.
float rmsDb(const std::vector<float>& samples, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return dbfs(std::sqrt(sum / static_cast<double>(end - begin)));
}

// Played in a loop, the first sample follows the last one. Across that seam the wave must move
// no more than it does anywhere near it, in slope and in curvature, and neither side may fall
// silent, or the player hears a click or a gap.
void expectSeamless(const std::vector<float>& channel) {
  constexpr size_t AROUND = 441;  // 10 ms on each side of the seam
  ASSERT_GT(channel.size(), 4 * AROUND);
  // The loop as it is heard: the last 10 ms followed by the first 10 ms.
  std::vector<float> joined(channel.end() - AROUND, channel.end());
  joined.insert(joined.end(), channel.begin(), channel.begin() + AROUND);
  const size_t seam = AROUND;  // where the first sample now stands
  float largestStep = 0.0f;
  float largestBend = 0.0f;
  for (size_t i = 2; i < joined.size(); ++i) {
    // The step at the seam and the bends at the seam and one past it use samples from both sides.
    // Left in, they would raise the very limits they are tested against. Here the last sample of
    // the track is at 440 and the first at 441.
    if (i == seam || i == seam + 1) continue;
    largestStep = std::max(largestStep, std::fabs(joined[i] - joined[i - 1]));
    largestBend = std::max(largestBend, std::fabs(joined[i] - 2.0f * joined[i - 1] + joined[i - 2]));
  }
  EXPECT_LE(std::fabs(joined[seam] - joined[seam - 1]), largestStep);
  // The two bends that span the seam: the first uses two samples from the end and one from the
  // start, the second one from the end and two from the start.
  EXPECT_LE(std::fabs(joined[seam] - 2.0f * joined[seam - 1] + joined[seam - 2]), largestBend);
  EXPECT_LE(std::fabs(joined[seam + 1] - 2.0f * joined[seam] + joined[seam - 1]), largestBend);
  EXPECT_GT(rmsDb(channel, 0, 2205), -40.0f) << "the first 50 ms are silent";
  EXPECT_GT(rmsDb(channel, channel.size() - 2205, channel.size()), -40.0f) << "the last 50 ms are silent";
}

void expectLoopingTrack(const std::string& relativePath) {
  const Track track = decodeTrack(relativePath);
  EXPECT_EQ(track.channels, 2);
  EXPECT_EQ(track.rate, 44100);
  // Stops here for a track that did not open or is not stereo, before samples[0] is read.
  ASSERT_EQ(track.samples.size(), 2u);
  EXPECT_GE(track.samples[0].size(), 60u * 44100u) << "shorter than a minute";
  for (const std::vector<float>& channel : track.samples) {
    EXPECT_GT(rmsDb(channel, 0, channel.size()), -30.0f) << "too quiet";
    expectSeamless(channel);
  }
}

TEST(SoundAssetsTest, TitleTrackIsAStereoMinuteThatLoopsWithoutAJumpOrAGap) {
  expectLoopingTrack("music/drink.it.ogg");
}

TEST(SoundAssetsTest, GameTrackIsAStereoMinuteThatLoopsWithoutAJumpOrAGap) {
  expectLoopingTrack("music/tech.it.ogg");
}

}  // namespace
