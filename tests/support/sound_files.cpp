/*
 * Builds WAV and Ogg Vorbis files in memory and can store such bytes in a temporary folder for
 * code that wants a path. WAV fields pass through little-endian writers that append to a growing
 * vector, and the data chunk takes raw bytes such as pcm16Bytes makes. Ogg input is interleaved
 * floats, such as sine makes, which the Vorbis encoder turns into packets and libogg into pages.
 * TempFolder creates its directory on construction, so write can be called at once, and deletes it
 * on destruction.
 */
#include "support/sound_files.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

namespace {

// Low byte first, as RIFF wants; bits above the low 16 are dropped, so 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFFu);
  put16(out, value >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Without flush, a page comes out only once libogg has gathered enough for one, and the rest stays
// in the stream; with flush the remainder is forced out too. A page points into the stream's own
// memory, so it is copied before the next call.
void appendPages(std::vector<uint8_t>& out, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
}

}  // namespace

std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  for (int16_t sample : samples) put16(bytes, static_cast<uint16_t>(sample));
  return bytes;
}

std::vector<uint8_t> makeWav(const WavSpec& spec) {
  std::vector<uint8_t> body;
  putTag(body, "WAVE");
  if (spec.extraChunk) {
    putTag(body, "LIST");
    put32(body, 3);
    // Three bytes of data plus the literal's terminating zero, which serves as the pad byte RIFF
    // asks for after an odd-sized chunk and which the size of 3 leaves out.
    putTag(body, "abc");
  }
  putTag(body, "fmt ");
  put32(body, 16);
  put16(body, spec.format);
  put16(body, spec.channels);
  put32(body, spec.rate);
  // Bytes per second, then bytes per frame: 44100 Hz mono at 16 bits gives 88200 and 2.
  put32(body, spec.rate * spec.channels * spec.bits / 8);
  put16(body, static_cast<uint32_t>(spec.channels * spec.bits / 8));
  put16(body, spec.bits);
  putTag(body, "data");
  put32(body, static_cast<uint32_t>(spec.data.size()));
  body.insert(body.end(), spec.data.begin(), spec.data.end());

  std::vector<uint8_t> file;
  putTag(file, "RIFF");
  // Counts everything after this field, "WAVE" included, so the body has to be complete first.
  put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<uint8_t> makeOgg(const std::vector<float>& samples, int channels, long rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header;
  ogg_packet commentHeader;
  ogg_packet codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  std::vector<uint8_t> out;
  // Vorbis requires audio to begin on a fresh page, so the headers are flushed before any audio
  // goes in.
  appendPages(out, stream, true);

  const size_t frames = samples.size() / static_cast<size_t>(channels);
  size_t done = 0;
  while (true) {
    const size_t count = std::min<size_t>(1024, frames - done);
    // Zero frames tell the encoder that the input has ended, so this last pass must still drain
    // the blocks below before the loop breaks. 2500 frames go in as 1024, 1024, 452 and 0.
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        appendPages(out, stream, false);
      }
    }
    if (count == 0) break;
  }
  appendPages(out, stream, true);

  // The block and the encoder state refer to info, so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<float> sine(size_t frames, int channels, double hertz, float level, long rate) {
  std::vector<float> samples;
  samples.reserve(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    const auto value = static_cast<float>(level * std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / static_cast<double>(rate)));
    for (int c = 0; c < channels; ++c) samples.push_back(value);
  }
  return samples;
}

TempFolder::TempFolder() {
  static int made = 0;
  fPath = (std::filesystem::temp_directory_path() /
           ("quorvel-test-" + std::to_string(getpid()) + "-" + std::to_string(made++)))
              .string();
  std::filesystem::create_directories(fPath);
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(fPath, ignored);
}

std::string TempFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::string path = fPath + "/" + name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}
