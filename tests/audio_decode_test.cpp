/*
 * Exercises loading WAV and Ogg Vorbis files and playing them through the headless audio. Most
 * tests build a file's bytes in memory, write them to a temporary folder, load the file and check
 * the decoded samples or the LoadError message. A WAV comes back complete and without a stream,
 * while an Ogg track brings a stream that the test drives until the sound is complete. The last
 * two tests go through the channel calls and check the rendered stereo output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/decode/sound_file.h"
#include "platform/headless/headless_audio.h"
#include "platform/load_error.h"
#include "support/sound_files.h"

namespace {

// Loads the bytes as a file (a track kept in `window`) and returns the LoadError message, or ""
// when it loaded.
std::string loadFault(const TempFolder& folder, const std::vector<uint8_t>& bytes, std::string* path = nullptr,
                      TrackWindow window = {}) {
  const std::string file = folder.write("sound.bin", bytes);
  // Handed out before the load, so the caller has the path even when the load throws.
  if (path != nullptr) *path = file;
  try {
    // Only LoadError is turned into a message; an exception of another type escapes and fails the
    // calling test.
    loadSoundFile(file, false, window);
  } catch (const LoadError& error) {
    return error.what();
  }
  return "";
}

// The count is of single values, not frames, so a stereo caller passes twice its frames. It must
// not be zero, as the division would give NaN.
double rms(const int16_t* samples, size_t count) {
  double sum = 0.0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(WavDecoderTest, SixteenBitMonoAndStereoKeepTheirSamples) {
  TempFolder folder;
  WavSpec mono;
  // Five samples including both ends of the 16-bit range, where a wrong sign or a scaling step
  // would show.
  mono.data = pcm16Bytes({0, 1, -1, 32767, -32768});
  mono.extraChunk = true;
  LoadedSoundFile loaded = loadSoundFile(folder.write("mono.wav", makeWav(mono)), true);
  ASSERT_EQ(loaded.sound->channels(), 1);
  ASSERT_EQ(loaded.sound->frames(), 5u);
  EXPECT_TRUE(loaded.sound->complete());
  EXPECT_TRUE(loaded.sound->loop());
  EXPECT_EQ(loaded.stream, nullptr);
  EXPECT_EQ(loaded.sound->samples()[3], 32767);
  EXPECT_EQ(loaded.sound->samples()[4], -32768);

  WavSpec stereo;
  stereo.channels = 2;
  stereo.data = pcm16Bytes({100, -100, 200, -200});
  loaded = loadSoundFile(folder.write("stereo.wav", makeWav(stereo)), false);
  EXPECT_EQ(loaded.sound->channels(), 2);
  EXPECT_EQ(loaded.sound->frames(), 2u);
  // Samples are interleaved, so index 3 is the right channel of the second frame.
  EXPECT_EQ(loaded.sound->samples()[3], -200);
  EXPECT_FALSE(loaded.sound->loop());
}

TEST(WavDecoderTest, EightBitSamplesAreCentredAndWidened) {
  TempFolder folder;
  WavSpec spec;
  spec.bits = 8;
  spec.data = {128, 255, 0};
  const LoadedSoundFile loaded = loadSoundFile(folder.write("eight.wav", makeWav(spec)), false);
  ASSERT_EQ(loaded.sound->frames(), 3u);
  EXPECT_EQ(loaded.sound->samples()[0], 0);
  // Eight-bit WAV samples are unsigned with silence at 128: 255 becomes (255 - 128) * 256 = 32512,
  // and 0 becomes -128 * 256 = -32768.
  EXPECT_EQ(loaded.sound->samples()[1], 127 * 256);
  EXPECT_EQ(loaded.sound->samples()[2], -32768);
}

struct BadFile {
  const char* what;
  std::vector<uint8_t> bytes;
  const char* fault;
};

std::vector<BadFile> badWavFiles() {
  WavSpec good;
  // One hundred 16-bit samples make the 200 data bytes that the cut case below counts on.
  good.data = pcm16Bytes(std::vector<int16_t>(100, 7));
  const std::vector<uint8_t> goodBytes = makeWav(good);
  std::vector<BadFile> cases;
  cases.push_back({"empty file", {}, "not a WAV or Ogg Vorbis file"});
  cases.push_back({"text file", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a WAV or Ogg Vorbis file"});
  std::vector<uint8_t> notWave = goodBytes;
  // Byte 8 starts the form type that follows the RIFF tag and size, so the file still opens as
  // RIFF.
  notWave[8] = 'X';
  cases.push_back({"RIFF but not WAVE", notWave, "not a WAV file"});
  cases.push_back({"cut in the samples", std::vector<uint8_t>(goodBytes.begin(), goodBytes.end() - 50),
                   "data chunk of 200 bytes, file holds 150"});
  // Thirty bytes hold the 12-byte RIFF header, the 8-byte chunk header and only 10 of the format
  // chunk's 16 bytes.
  cases.push_back({"cut in the header", std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + 30),
                   "format chunk cut short"});
  std::vector<uint8_t> absurd = goodBytes;
  // Bytes 40 to 43 are the data chunk's size, low byte first, so it now claims 0x7FFFFFFF bytes.
  absurd[40] = absurd[41] = absurd[42] = 0xFF;
  absurd[43] = 0x7F;
  cases.push_back({"absurd data size", absurd, "is too large"});
  // Each case from here on starts again from the good spec, so exactly one field is wrong and the
  // fault can only come from it.
  WavSpec spec = good;
  spec.rate = 22050;
  cases.push_back({"other rate", makeWav(spec), "WAV at 22050 Hz (44100 expected)"});
  spec = good;
  spec.format = 3;
  cases.push_back({"float samples", makeWav(spec), "WAV format 3 is not uncompressed PCM"});
  spec = good;
  spec.bits = 24;
  cases.push_back({"24-bit samples", makeWav(spec), "24-bit samples"});
  spec = good;
  spec.channels = 6;
  cases.push_back({"six channels", makeWav(spec), "6 channels"});
  // The first 36 bytes are the RIFF header and the whole format chunk. The RIFF size is set to 36
  // - 8 = 28 to match, which leaves the absent data chunk as the only fault.
  std::vector<uint8_t> noData(goodBytes.begin(), goodBytes.begin() + 36);
  noData[4] = 28;
  cases.push_back({"no data chunk", noData, "no data chunk"});
  return cases;
}

TEST(WavDecoderTest, DamagedFilesGiveOneLineNamingTheFileAndTheFault) {
  TempFolder folder;
  for (const BadFile& bad : badWavFiles()) {
    SCOPED_TRACE(bad.what);
    std::string path;
    const std::string fault = loadFault(folder, bad.bytes, &path);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the path.
    EXPECT_EQ(fault.rfind(path + ": ", 0), 0u) << fault;
    EXPECT_NE(fault.find(bad.fault), std::string::npos) << fault;
    EXPECT_EQ(fault.find('\n'), std::string::npos);
  }
}

TEST(WavDecoderTest, AMissingFileNamesTheFile) {
  try {
    loadSoundFile("/nonexistent/sound/qv_gun_44100_16.wav", false);
    FAIL() << "no error";
  } catch (const LoadError& error) {
    EXPECT_STREQ(error.what(), "/nonexistent/sound/qv_gun_44100_16.wav: cannot open file");
  }
}

TEST(OggDecoderTest, ATrackLoadsItsBeginningAndDecodesTheRestWhileItPlays) {
  TempFolder folder;
  const std::vector<uint8_t> ogg = makeOgg(sine(44100, 2, 441.0, 0.5f), 2, 44100);
  LoadedSoundFile loaded = loadSoundFile(folder.write("track.ogg", ogg), true);
  ASSERT_NE(loaded.stream, nullptr);
  // A reference to the sound the stream fills, so readyFrames is seen growing through it as
  // decoding goes on.
  const SoundData& sound = *loaded.sound;
  EXPECT_EQ(sound.channels(), 2);
  EXPECT_EQ(sound.frames(), 44100u);
  EXPECT_TRUE(sound.loop());
  EXPECT_GE(sound.readyFrames(), 4096u);
  EXPECT_LT(sound.readyFrames(), 44100u) << "the load does not decode the whole track";

  // Decoding may run past the frame asked for, so the check below is a lower bound.
  loaded.stream->decodeUpTo(20000);
  EXPECT_GE(sound.readyFrames(), 20000u);
  loaded.stream->decodeUpTo(sound.frames());
  EXPECT_TRUE(sound.complete());
  EXPECT_FALSE(loaded.stream->decodeSome());
  EXPECT_TRUE(loaded.stream->done());

  // A sine of amplitude 0.5 has an RMS of 0.354 of full scale; Vorbis keeps it closely.
  const double level = rms(sound.samples() + 2 * 4410, 2 * 35280) / 32768.0;
  // The window runs from frame 4410 for 35280 frames, 0.1 to 0.9 seconds, which keeps both ends of
  // the track out of the measurement.
  EXPECT_NEAR(level, 0.3536, 0.02);
  int crossings = 0;
  for (size_t i = 1; i < 44100; ++i) {
    // Looks at the left channel only. A sine changes sign twice a cycle, so 441 cycles give about
    // 882 changes.
    if ((sound.samples()[2 * (i - 1)] < 0) != (sound.samples()[2 * i] < 0)) ++crossings;
  }
  EXPECT_NEAR(crossings, 882, 10) << "441 Hz for one second";
}

TEST(OggDecoderTest, AMonoTrackStaysMono) {
  TempFolder folder;
  LoadedSoundFile loaded = loadSoundFile(folder.write("mono.ogg", makeOgg(sine(8000, 1, 300.0, 0.3f), 1, 44100)), false);
  EXPECT_EQ(loaded.sound->channels(), 1);
  // The length must be exact, not rounded up to a whole Vorbis block.
  EXPECT_EQ(loaded.sound->frames(), 8000u);
}

TEST(OggDecoderTest, DamagedFilesGiveOneLineNamingTheFileAndTheFault) {
  TempFolder folder;
  const std::vector<uint8_t> good = makeOgg(sine(20000, 2, 441.0, 0.5f), 2, 44100);
  std::vector<BadFile> cases;
  cases.push_back({"other rate", makeOgg(sine(4000, 1, 300.0, 0.3f), 1, 22050), "Ogg Vorbis at 22050 Hz (44100 expected)"});
  // Forty bytes end inside the first page, before the Vorbis identification header is whole.
  cases.push_back({"only the first bytes", std::vector<uint8_t>(good.begin(), good.begin() + 40), ""});
  // Only the four-letter page mark is right here, so recognising the file type must not be enough
  // for a load to succeed.
  std::vector<uint8_t> garbage(4000, 0x5A);
  garbage[0] = 'O';
  garbage[1] = 'g';
  garbage[2] = 'g';
  garbage[3] = 'S';
  cases.push_back({"OggS then garbage", garbage, ""});
  // Kept whole or in a window of a few thousand frames, the load finds the damage alike.
  for (const TrackWindow window : {TrackWindow{}, TrackWindow{3000, 5000}}) {
    for (const BadFile& bad : cases) {
      SCOPED_TRACE(std::string(bad.what) + (window.ringFrames > 0 ? ", in a window" : ", whole"));
      std::string path;
      const std::string fault = loadFault(folder, bad.bytes, &path, window);
      ASSERT_FALSE(fault.empty());
      EXPECT_EQ(fault.rfind(path + ": ", 0), 0u) << fault;
      EXPECT_NE(fault.find(bad.fault), std::string::npos) << fault;
      EXPECT_EQ(fault.find('\n'), std::string::npos);
    }
  }
}

TEST(OggDecoderTest, ATrackCutShortPlaysWhatItHolds) {
  TempFolder folder;
  const std::vector<uint8_t> good = makeOgg(sine(5 * 44100, 2, 441.0, 0.5f), 2, 44100);
  // The headers take the first few kilobytes; the cut falls on the audio after them.
  const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * 3 / 5));
  LoadedSoundFile loaded = loadSoundFile(folder.write("cut.ogg", cut), true);
  // Asks for all 220500 frames although the file holds fewer, so the call has to stop where the
  // data ends.
  loaded.stream->decodeUpTo(5 * 44100);
  EXPECT_TRUE(loaded.stream->done());
  EXPECT_TRUE(loaded.sound->complete());
  // The length drops from the announced one to what was decoded. The bounds are wide because a cut
  // at three fifths of the bytes does not fall on an exact time.
  EXPECT_GT(loaded.sound->frames(), 44100u);
  EXPECT_LT(loaded.sound->frames(), 5u * 44100);
}

// Scribbled pages either stop the load with a clear error or leave a track that decodes to an
// end (possibly before its announced length, where it then loops); never a crash or a hang.
TEST(OggDecoderTest, ScribbledAudioPagesAreRefusedOrDecodedToAnEnd) {
  TempFolder folder;
  const std::vector<uint8_t> good = makeOgg(sine(5 * 44100, 2, 441.0, 0.5f), 2, 44100);
  int loaded = 0;
  for (size_t at : {good.size() / 2, good.size() * 2 / 3, good.size() * 4 / 5}) {
    SCOPED_TRACE("damage at byte " + std::to_string(at));
    // A fresh copy each round, so the damage of one round does not add to the next.
    std::vector<uint8_t> scribbled = good;
    for (size_t i = at; i < at + 300; ++i) scribbled[i] ^= 0xA5;
    const std::string path = folder.write("scribbled.ogg", scribbled);
    try {
      // Decoding stands inside the try as well, so a LoadError thrown there would be held to the
      // same message rule.
      LoadedSoundFile file = loadSoundFile(path, true);
      file.stream->decodeUpTo(5 * 44100);
      EXPECT_TRUE(file.stream->done());
      EXPECT_TRUE(file.sound->complete());
      EXPECT_LE(file.sound->frames(), 5u * 44100);
      ++loaded;
    } catch (const LoadError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
    }
  }
  // Without this count the test would also pass if all three files were refused at load.
  EXPECT_GT(loaded, 0) << "damage late in a track is found while it plays, not at load";
}

TEST(HeadlessAudioTest, AMissingSoundIsALoadErrorNamingTheFile) {
  HeadlessAudio audio;
  try {
    audio.loadSound("/nonexistent/music/tech.it.ogg", true);
    FAIL() << "no error";
  } catch (const LoadError& error) {
    EXPECT_STREQ(error.what(), "/nonexistent/music/tech.it.ogg: cannot open file");
  }
}

TEST(HeadlessAudioTest, RendersWhatARealFileWouldSoundLike) {
  TempFolder folder;
  WavSpec spec;
  spec.data = pcm16Bytes({1000, 2000, 3000, 4000});
  HeadlessAudio audio;
  const Channel channel = audio.allocateChannel();
  const Sound sound = audio.loadSound(folder.write("four.wav", makeWav(spec)), false);
  audio.cueSound(sound, channel);
  audio.setChannelVolume(channel, 0.5f);
  audio.setChannelPaused(channel, false);
  const std::vector<int16_t> out = audio.render(6);
  // Half volume halves each sample, and a mono sample goes to both left and right. Four frames
  // fill eight values, and the two frames past the end are silent.
  const std::vector<int16_t> expected = {500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 0, 0, 0, 0};
  EXPECT_EQ(out, expected);
  ASSERT_EQ(audio.calls().size(), 3u);
}

TEST(HeadlessAudioTest, ALoopingTrackDecodesAsItIsRenderedAndRepeatsSeamlessly) {
  TempFolder folder;
  HeadlessAudio audio;
  const Channel channel = audio.allocateChannel();
  // At 441 Hz a cycle takes 100 frames, so 11025 frames hold 110.25 cycles. A sine that merely ran
  // on would fail the comparison below; only a restart from the first frame passes.
  const Sound track = audio.loadSound(folder.write("loop.ogg", makeOgg(sine(11025, 2, 441.0, 0.5f), 2, 44100)), true);
  audio.cueSound(track, channel);
  audio.setChannelVolume(channel, 1.0f);
  audio.setChannelPaused(channel, false);
  // Covers two full passes of 11025 frames and 7950 frames of a third, so the loop point is
  // crossed twice.
  const std::vector<int16_t> out = audio.render(30000);
  EXPECT_TRUE(audio.soundData(track).complete());
  for (size_t i = 0; i < 2 * (30000 - 11025); ++i) ASSERT_EQ(out[i], out[i + 2 * 11025]) << "sample " << i;
  // Silence would repeat perfectly too, so the level is checked; a sine at half scale should give
  // about 11585.
  EXPECT_GT(rms(out.data(), out.size()), 5000.0);
}

}  // namespace
