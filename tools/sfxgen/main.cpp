// sfxgen: renders one sound effect recipe (.sfx) into a WAV file.
//   sfxgen RECIPE.sfx OUT.wav [-v]
// With -v it prints the effect's length, active loudness and peak.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "finish.h"
#include "recipe.h"
#include "render.h"
#include "wav_writer.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Full scale, 1.0, gives 0 and 0.5 about -6; a silent effect gives minus infinity.
float dbfs(float value) { return 20.0f * std::log10(value); }

}  // namespace

int main(int argc, char** argv) {
  // A fourth argument other than -v leaves this false and so leads to the usage message and exit
  // code 2.
  const bool verbose = argc == 4 && std::string(argv[3]) == "-v";
  if (argc != 3 && !verbose) {
    std::fprintf(stderr, "usage: sfxgen RECIPE.sfx OUT.wav [-v]\n");
    return 2;
  }
  try {
    const Recipe recipe = parseRecipe(readFile(argv[1]), argv[1]);
    std::vector<float> samples = render(recipe);
    // Changes the samples in place, so both the file and the figures printed below describe the
    // finished sound.
    finish(samples, recipe.levelDb);
    // Reached only once parsing, rendering and finishing have succeeded, so a faulty recipe does
    // not get as far as the output file.
    writeWav(argv[2], samples, SAMPLE_RATE);
    if (verbose) {
      float highest = 0.0f;
      for (float x : samples) highest = std::max(highest, std::fabs(x));
      std::printf("%-28s %5.2f s  active RMS %6.2f dBFS  peak %6.2f dBFS\n", argv[1],
                  static_cast<double>(samples.size()) / SAMPLE_RATE, static_cast<double>(dbfs(activeRms(samples))),
                  static_cast<double>(dbfs(highest)));
    }
  } catch (const std::exception& error) {
    // Errors from every stage end here with exit code 1, distinct from the 2 for wrong usage.
    std::fprintf(stderr, "sfxgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
