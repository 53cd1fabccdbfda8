/*
 * Turns interleaved float samples into an Ogg Vorbis file. writeOggVorbis opens the file and
 * drives an Encoder in a fixed order: headers, the audio in chunks, a call with zero frames, then
 * finish. Inside, samples become blocks, blocks become packets, and packets are gathered into
 * pages that go to the file. The encoder's state carries over from call to call, so a chunk need
 * not match a Vorbis block.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// A fixed stream serial number keeps the file the same from build to build.
constexpr int STREAM_SERIAL = 0x51564d31;
constexpr long CHUNK_FRAMES = 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class Encoder {
 public:
  Encoder(int rate, float quality) {
    vorbis_info_init(&fInfo);
    if (vorbis_encode_init_vbr(&fInfo, 2, rate, quality) != 0) {
      // The destructor does not run when a constructor throws, so what was set up so far is
      // released here.
      vorbis_info_clear(&fInfo);
      throw std::runtime_error("the Vorbis encoder refuses these settings");
    }
    vorbis_comment_init(&fComment);
    vorbis_comment_add_tag(&fComment, "ENCODER", "quorvel musicgen");
    vorbis_analysis_init(&fDsp, &fInfo);
    vorbis_block_init(&fDsp, &fBlock);
    ogg_stream_init(&fStream, STREAM_SERIAL);
  }
  // Clears in the reverse order of setup, since the block refers to the DSP state and that to the
  // info.
  ~Encoder() {
    ogg_stream_clear(&fStream);
    vorbis_block_clear(&fBlock);
    vorbis_dsp_clear(&fDsp);
    vorbis_comment_clear(&fComment);
    vorbis_info_clear(&fInfo);
  }
  // The library's structs hold pointers to memory they own, so a copy would free it twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  void writeHeaders(std::FILE* file) {
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&fDsp, &fComment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&fStream, &identification);
    ogg_stream_packetin(&fStream, &comments);
    ogg_stream_packetin(&fStream, &codebooks);
    // The audio must begin on a page of its own.
    ogg_page page;
    while (ogg_stream_flush(&fStream, &page) != 0) writePage(file, page);
  }

  // Hands `frames` frames to the encoder; zero frames marks the end of the stream.
  void encode(std::FILE* file, const float* interleaved, long frames) {
    if (frames > 0) {
      float** buffer = vorbis_analysis_buffer(&fDsp, static_cast<int>(frames));
      for (long i = 0; i < frames; ++i) {
        buffer[0][i] = interleaved[i * 2];
        buffer[1][i] = interleaved[i * 2 + 1];
      }
    }
    vorbis_analysis_wrote(&fDsp, static_cast<int>(frames));
    // The encoder holds samples back until it can form a block, so one call may give no block or
    // several.
    while (vorbis_analysis_blockout(&fDsp, &fBlock) == 1) {
      // No packet is taken here because the bitrate calls below hand it out.
      vorbis_analysis(&fBlock, nullptr);
      vorbis_bitrate_addblock(&fBlock);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&fDsp, &packet) != 0) {
        ogg_stream_packetin(&fStream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&fStream, &page) != 0) writePage(file, page);
      }
    }
  }

  // Forces out packets still waiting for a page that encode did not find full enough to write.
  void finish(std::FILE* file) {
    ogg_page page;
    while (ogg_stream_flush(&fStream, &page) != 0) writePage(file, page);
  }

 private:
  static void writePage(std::FILE* file, const ogg_page& page) {
    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
  }

  vorbis_info fInfo;
  vorbis_comment fComment;
  vorbis_dsp_state fDsp;
  vorbis_block fBlock;
  ogg_stream_state fStream;
};

}  // namespace

void writeOggVorbis(const std::string& path, const std::vector<float>& interleaved, int rate, float quality) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error(path + ": cannot open for writing");
  Encoder encoder(rate, quality);
  encoder.writeHeaders(file.get());
  const long total = static_cast<long>(interleaved.size() / 2);
  for (long done = 0; done < total; done += CHUNK_FRAMES) {
    // 2500 frames go out as 1024, 1024 and 452.
    encoder.encode(file.get(), interleaved.data() + done * 2, std::min(CHUNK_FRAMES, total - done));
  }
  encoder.encode(file.get(), nullptr, 0);
  encoder.finish(file.get());
  if (std::ferror(file.get())) throw std::runtime_error(path + ": write failed");
}
