/*
 * Passes sounds and channels to the page's script, which knows them by number, counted from 0 in
 * the order they were added. loadSound() only queues a name; readSome() later loads it and sends
 * samples to the page or a track's bytes to the page's decoder. Tracks that come back refused go
 * into fRefused and are decoded here, after the queued files and under the same deadline.
 */
#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/decode/data_files.h"
#include "platform/decode/sound_file.h"

namespace {

// A game after another plays on the speakers the first one opened, if the player has let it, and
// finds the tracks decoded for it.
EM_JS(void, audioStart, (), { Module.quorvelAudio = new QuorvelAudio(Module.quorvelAudio); });
EM_JS(void, audioStop, (), { Module.quorvelAudio.stopAll(); });
EM_JS(void, audioAddChannel, (), { Module.quorvelAudio.addChannel(); });
EM_JS(void, audioAddSound, (int loop), { Module.quorvelAudio.addSound(loop !== 0); });
// HEAP16 is indexed by 16-bit samples while the pointer is a byte address, hence the shift:
// address 1000 is index 500.
EM_JS(void, audioSetSamples, (int sound, const int16_t* samples, int frames, int channels), {
  Module.quorvelAudio.setSamples(sound, HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels), channels);
});
EM_JS(void, audioDecodeTrack, (int sound, const char* path, const uint8_t* bytes, int size), {
  Module.quorvelAudio.decodeTrack(sound, UTF8ToString(path), HEAPU8.subarray(bytes, bytes + size));
});
// Takes the oldest refused track off the page's list; -1 means none is left, since 0 is a valid
// sound.
EM_JS(int, audioTakeRefusedTrack, (), {
  const sound = Module.quorvelAudio.refusedTracks.shift();
  return sound === undefined ? -1 : sound;
});
EM_JS(void, audioCue, (int channel, int sound), { Module.quorvelAudio.cue(channel, sound); });
EM_JS(void, audioSetVolume, (int channel, float volume), { Module.quorvelAudio.setVolume(channel, volume); });
EM_JS(void, audioSetPaused, (int channel, int paused), { Module.quorvelAudio.setPaused(channel, paused !== 0); });
EM_JS(void, audioHold, (int paused), { Module.quorvelAudio.hold(paused !== 0); });
// The sounds' files come in a package of their own once the game shows (page.js).
EM_JS(int, audioFilesArrived, (), { return QuorvelAudio.filesArrived ? 1 : 0; });

// The page copies the samples, and a track's file, into its own buffers; nothing here keeps them.
void handOver(int sound, const SoundData& data) {
  // Reads frames() frames from the front, so the sound must be fully decoded and have no ring.
  audioSetSamples(sound, data.samples(), static_cast<int>(data.frames()), data.channels());
}

}  // namespace

WebAudio::WebAudio(WebPlatform& page) : fPage(page) {
  audioStart();
  fPage.followPauses([](bool paused) { audioHold(paused ? 1 : 0); });
}

WebAudio::~WebAudio() {
  fPage.followPauses(nullptr);
  // The next game plays on these speakers, which a game that ends paused leaves suspended.
  audioHold(0);
  audioStop();
}

Channel WebAudio::allocateChannel() {
  // The page is given no number, so its channels and fChannelCount must grow together for the ids
  // to match.
  audioAddChannel();
  return Channel{fChannelCount++};
}

Sound WebAudio::loadSound(const std::string& path, bool loop) {
  audioAddSound(loop ? 1 : 0);
  fFiles.push_back(File{path, loop});
  return Sound{static_cast<int>(fFiles.size() - 1)};
}

void WebAudio::cueSound(Sound sound, Channel channel) {
  if (!valid(channel)) return;
  const int known = sound.id >= 0 && static_cast<size_t>(sound.id) < fFiles.size() ? sound.id : -1;
  audioCue(channel.id, known);
}

void WebAudio::setChannelVolume(Channel channel, float volume) {
  if (valid(channel)) audioSetVolume(channel.id, volume);
}

void WebAudio::setChannelPaused(Channel channel, bool paused) {
  if (valid(channel)) audioSetPaused(channel.id, paused ? 1 : 0);
}

void WebAudio::readSome(double milliseconds) {
  const double deadline = emscripten_get_now() + milliseconds;
  takeRefusedTracks();
  // The clock is checked between files, so a file once begun is finished even past the deadline.
  while (fRead < fFiles.size() && audioFilesArrived() != 0 && emscripten_get_now() < deadline) {
    const int sound = static_cast<int>(fRead);
    // Counted as read before loading, so a file whose loading throws is not tried again by the
    // next call.
    const File& named = fFiles[fRead++];
    const LoadedSoundFile file = loadSoundFile(assetPath(named.path), named.loop);
    if (file.stream) {
      const std::vector<uint8_t>& bytes = file.stream->bytes();
      audioDecodeTrack(sound, named.path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    } else {
      handOver(sound, *file.sound);
    }
  }
  decodeRefusedTracks(deadline);
}

void WebAudio::takeRefusedTracks() {
  for (int sound = audioTakeRefusedTrack(); sound >= 0; sound = audioTakeRefusedTrack()) {
    const File& named = fFiles[static_cast<size_t>(sound)];
    fRefused.push_back(Refused{sound, loadSoundFile(assetPath(named.path), named.loop).stream});
  }
}

void WebAudio::decodeRefusedTracks(double deadline) {
  while (!fRefused.empty() && emscripten_get_now() < deadline) {
    OggStream& stream = *fRefused.front().stream;
    // True means that more is left to decode, so the deadline is checked again before the next
    // piece.
    if (stream.decodeSome()) continue;
    handOver(fRefused.front().sound, *stream.sound());
    // The stream reference points into the front element, so the samples are handed over before
    // this destroys it.
    fRefused.erase(fRefused.begin());
  }
}
