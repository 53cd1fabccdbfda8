// Writes the fuzzers' seed corpora: a few small, valid files of every kind, made here from
// nothing so that no binary file needs to live in the repository.
// The font seed is the game's own font, built beside the programs, copied in.
// Usage: make_fuzz_seeds DIR FONT  (writes DIR/png, DIR/replay, DIR/wav, DIR/ogg, DIR/font)
#include <png.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "replay/replay_file.h"

namespace {

namespace fs = std::filesystem;

// The folder must already exist, since an ofstream creates no directories; main makes it first. A
// file that cannot be opened leaves the stream failed, so the one test after the write reports
// that too.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(path.string() + ": cannot write file");
}

// Encodes a made-up picture through libpng's simplified API in two passes, the first to learn the
// size and the second to write the bytes.
std::vector<uint8_t> pngOf(int width, int height, png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // The cast wraps at 256, so neighbouring bytes differ: byte 0 is 11, byte 1 is 48 and byte 7 is
  // 270 - 256 = 14.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
  png_alloc_size_t size = 0;
  // With no output buffer libpng only stores the size it needs in size. A row stride of 0 means
  // the rows are packed without gaps.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) {
    throw std::runtime_error(std::string("cannot make a seed PNG: ") + image.message);
  }
  // The second call sets size to the bytes it really wrote, so anything spare at the end is cut
  // off.
  bytes.resize(size);
  png_image_free(&image);
  return bytes;
}

void writePngSeeds(const fs::path& folder) {
  writeBytes(folder / "rgba.png", pngOf(4, 3, PNG_FORMAT_RGBA));
  writeBytes(folder / "rgb.png", pngOf(3, 2, PNG_FORMAT_RGB));
  writeBytes(folder / "gray.png", pngOf(2, 2, PNG_FORMAT_GRAY));
  writeBytes(folder / "gray_alpha.png", pngOf(1, 5, PNG_FORMAT_GA));
}

void writeReplaySeeds(const fs::path& folder) {
  // The smallest recording: one step that reads nothing.
  ReplayWriter empty(0);
  empty.endStep();
  writeBytes(folder / "empty.qrep", empty.fileBytes());

  ReplayWriter game(12345);
  game.add({ReplayRead::CLOCK, 0, 1000});
  game.endStep();
  for (int step = 0; step < 40; ++step) {
    // The integer division holds the clock still for six steps and then moves it by 17: steps 0 to
    // 5 read 1000, steps 6 to 11 read 1017, and step 39 reads 1102.
    game.add({ReplayRead::CLOCK, 0, 1000 + 17 * (step / 6)});
    // SPACE is down from step 11 to the end, LEFT on every seventh step from 0, ESCAPE is hit once
    // at step 30, and the close comes on the last step.
    game.add({ReplayRead::KEY_DOWN, Key::SPACE, step > 10 ? 1 : 0});
    game.add({ReplayRead::KEY_DOWN, Key::LEFT, step % 7 == 0 ? 1 : 0});
    game.add({ReplayRead::KEY_HIT, Key::ESCAPE, step == 30 ? 1 : 0});
    game.add({ReplayRead::CLOSE, 0, step == 39 ? 1 : 0});
    game.endStep();
  }
  writeBytes(folder / "game.qrep", game.fileBytes());

  // The payload form the fuzzer also tries: a step count, then payload bytes.
  writeBytes(folder / "payload.bin", {3, 0, 0, 0, 0, 2, 1, 4, 3, 32, 0, 1, 6, 0, 1, 80, 5, 0});
}

// Appends the lowest bytes of value, low byte first: 44100 (0xAC44) in 4 bytes gives 44 AC 00 00.
// Higher bytes are dropped, and bytes may be at most 4, the width of value.
void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters and no terminator, as a RIFF tag needs, so text must hold at
// least four.
void putText(std::vector<uint8_t>& out, const char* text) { out.insert(out.end(), text, text + 4); }

// A PCM WAV of a short rising ramp; an extra chunk before the samples when asked.
std::vector<uint8_t> wavOf(int channels, int bits, int frames, bool extraChunk) {
  const int blockAlign = channels * bits / 8;
  const auto dataSize = static_cast<uint32_t>(frames * blockAlign);
  std::vector<uint8_t> bytes;
  putText(bytes, "RIFF");
  // The RIFF size counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 12 for the
  // LIST chunk if present, 8 for the data header, then the samples. For chunk.wav that is 4 + 24 +
  // 12 + 8 + 32 = 80.
  putLe(bytes, 4 + 24 + (extraChunk ? 12 : 0) + 8 + dataSize, 4);
  putText(bytes, "WAVE");
  putText(bytes, "fmt ");
  putLe(bytes, 16, 4);
  putLe(bytes, 1, 2);
  putLe(bytes, static_cast<uint32_t>(channels), 2);
  putLe(bytes, 44100, 4);
  putLe(bytes, 44100u * static_cast<uint32_t>(blockAlign), 4);
  putLe(bytes, static_cast<uint32_t>(blockAlign), 2);
  putLe(bytes, static_cast<uint32_t>(bits), 2);
  if (extraChunk) {
    putText(bytes, "LIST");
    putLe(bytes, 4, 4);
    putText(bytes, "INFO");
  }
  putText(bytes, "data");
  putLe(bytes, dataSize, 4);
  // putLe keeps only the low bytes, so the ramp wraps: in 16 bits sample 33 is 32241, while sample
  // 34 is 33218 and reads back as -32318.
  for (int i = 0; i < frames * channels; ++i) putLe(bytes, static_cast<uint32_t>(i * 977), bits / 8);
  return bytes;
}

void writeWavSeeds(const fs::path& folder) {
  writeBytes(folder / "mono16.wav", wavOf(1, 16, 64, false));
  writeBytes(folder / "stereo8.wav", wavOf(2, 8, 32, false));
  writeBytes(folder / "chunk.wav", wavOf(1, 16, 16, true));
}

// A twentieth of a second of a tone, encoded with libvorbis at its lowest quality.
std::vector<uint8_t> oggOf(int channels) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, 44100, 0.0f) != 0) throw std::runtime_error("cannot set up vorbisenc");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::vector<uint8_t> bytes;
  // Without flush, libogg hands over a page only once enough data has gathered; with it, whatever
  // is waiting comes out. The page points into the stream's own memory, so it is copied at once.
  auto takePages = [&](bool flush) {
    ogg_page page;
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
      bytes.insert(bytes.end(), page.header, page.header + page.header_len);
      bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }
  };
  ogg_packet header;
  ogg_packet commentHeader;
  ogg_packet codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Vorbis wants its three header packets first and the audio to begin on a fresh page, hence the
  // flush here.
  takePages(true);

  constexpr int FRAMES = 2205;
  float** buffer = vorbis_analysis_buffer(&dsp, FRAMES);
  for (int channel = 0; channel < channels; ++channel) {
    // In radians per sample: 0.0627 * 44100 / 2π is about 440 Hz for the first channel, and the
    // second gets twice that.
    const float step = 0.0627f * static_cast<float>(channel + 1);
    for (int i = 0; i < FRAMES; ++i) buffer[channel][i] = 0.3f * std::sin(static_cast<float>(i) * step);
  }
  vorbis_analysis_wrote(&dsp, FRAMES);
  // Writing zero frames marks the end of the input, which lets the encoder release its last blocks
  // and flag the final packet.
  vorbis_analysis_wrote(&dsp, 0);
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
      ogg_stream_packetin(&stream, &packet);
      takePages(false);
    }
  }
  // Pushes out the last page, which is seldom full enough to leave by itself.
  takePages(true);

  // Torn down in the reverse order of setup, because the block and the dsp state refer to what was
  // set up before them.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return bytes;
}

void writeOggSeeds(const fs::path& folder) {
  writeBytes(folder / "mono.ogg", oggOf(1));
  writeBytes(folder / "stereo.ogg", oggOf(2));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_fuzz_seeds DIR FONT\n";
    return 2;
  }
  try {
    const fs::path root = argv[1];
    struct Kind {
      const char* folder;
      void (*write)(const fs::path&);
    };
    // A new kind of seed needs only a writer and a row here. The folder is made before its writer
    // runs.
    for (const Kind& kind : {Kind{"png", writePngSeeds}, Kind{"replay", writeReplaySeeds}, Kind{"wav", writeWavSeeds},
                             Kind{"ogg", writeOggSeeds}}) {
      fs::create_directories(root / kind.folder);
      kind.write(root / kind.folder);
    }
    const fs::path font = argv[2];
    fs::create_directories(root / "font");
    // Overwriting lets the program run again over an existing corpus; without it copy_file would
    // throw when the font is already there.
    fs::copy_file(font, root / "font" / font.filename(), fs::copy_options::overwrite_existing);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
