// musicgen: renders a track of note data (.notes) into a looping Ogg Vorbis file.
//   musicgen TRACK.notes OUT.ogg [-v]
// With -v it prints the track's length in bars and seconds.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "mix.h"
#include "ogg_writer.h"
#include "song.h"
#include "synth.h"

namespace {

// Vorbis quality 0.4 is about 128 kbit/s for stereo: clean for synthesised music and small.
constexpr float VORBIS_QUALITY = 0.4f;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool verbose = argc == 4 && std::string(argv[3]) == "-v";
  if (argc != 3 && !verbose) {
    std::fprintf(stderr, "usage: musicgen TRACK.notes OUT.ogg [-v]\n");
    return 2;
  }
  try {
    const Song song = parseSong(readFile(argv[1]), argv[1]);
    const std::vector<float> frames = renderSong(song);
    writeOggVorbis(argv[2], frames, SAMPLE_RATE, VORBIS_QUALITY);
    if (verbose) {
      std::printf("%s: %d bars, %zu frames, %.2f s\n", argv[1], song.rows() / (song.beatsPerBar * song.rowsPerBeat),
                  frames.size() / 2, static_cast<double>(frames.size()) / 2.0 / SAMPLE_RATE);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "musicgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
