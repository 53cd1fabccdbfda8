#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include "platform/decode/asset_path.h"
#include "platform/decode/sound_file.h"

namespace {

// A game after another plays on the speakers the first one opened, if the player has let it.
EM_JS(void, audioStart, (), {
  const before = Module.quorvelAudio;
  Module.quorvelAudio = new QuorvelAudio(before === undefined ? null : before.context);
});
EM_JS(void, audioStop, (), { Module.quorvelAudio.stopAll(); });
EM_JS(void, audioAddChannel, (), { Module.quorvelAudio.addChannel(); });
EM_JS(void, audioAddSound, (int loop), { Module.quorvelAudio.addSound(loop !== 0); });
EM_JS(void, audioSetSamples, (int sound, const int16_t* samples, int frames, int channels), {
  Module.quorvelAudio.setSamples(sound, HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels), channels);
});
EM_JS(void, audioCue, (int channel, int sound), { Module.quorvelAudio.cue(channel, sound); });
EM_JS(void, audioSetVolume, (int channel, float volume), { Module.quorvelAudio.setVolume(channel, volume); });
EM_JS(void, audioSetPaused, (int channel, int paused), { Module.quorvelAudio.setPaused(channel, paused !== 0); });
// The sounds' files come in a package of their own once the game shows (page.js).
EM_JS(int, audioFilesArrived, (), { return QuorvelPage.soundsArrived ? 1 : 0; });

// The page copies the samples into its own buffer; nothing here keeps them.
void handOver(int sound, const SoundData& data) {
  audioSetSamples(sound, data.samples(), static_cast<int>(data.frames()), data.channels());
}

}  // namespace

WebAudio::WebAudio() { audioStart(); }

WebAudio::~WebAudio() { audioStop(); }

Channel WebAudio::allocateChannel() {
  audioAddChannel();
  fChannels.emplace_back();
  return Channel{static_cast<int>(fChannels.size() - 1)};
}

Sound WebAudio::loadSound(const std::string& path, bool loop) {
  const int sound = fSounds++;
  audioAddSound(loop ? 1 : 0);
  fFiles.push_back(File{sound, path, loop});
  return Sound{sound};
}

void WebAudio::cueSound(Sound sound, Channel channel) {
  if (!valid(channel)) return;
  const int known = sound.id >= 0 && sound.id < fSounds ? sound.id : -1;
  fChannels[static_cast<size_t>(channel.id)] = ChannelState{known, true};
  audioCue(channel.id, known);
}

void WebAudio::setChannelVolume(Channel channel, float volume) {
  if (valid(channel)) audioSetVolume(channel.id, volume);
}

void WebAudio::setChannelPaused(Channel channel, bool paused) {
  if (!valid(channel)) return;
  fChannels[static_cast<size_t>(channel.id)].paused = paused;
  audioSetPaused(channel.id, paused ? 1 : 0);
}

size_t WebAudio::nextTrack() const {
  for (size_t index = 0; index < fTracks.size(); ++index) {
    for (const ChannelState& channel : fChannels) {
      if (!channel.paused && channel.sound == fTracks[index].sound) return index;
    }
  }
  return 0;
}

void WebAudio::decodeSome(double milliseconds) {
  const double deadline = emscripten_get_now() + milliseconds;
  while (!fFiles.empty() && audioFilesArrived() != 0 && emscripten_get_now() < deadline) {
    File named = std::move(fFiles.front());
    fFiles.pop_front();
    LoadedSoundFile file = loadSoundFile(assetPath(named.path), named.loop);
    if (file.stream) {
      fTracks.push_back(Track{named.sound, std::move(file.stream)});
    } else {
      handOver(named.sound, *file.sound);
    }
  }
  while (!fTracks.empty() && emscripten_get_now() < deadline) {
    const auto next = static_cast<std::ptrdiff_t>(nextTrack());
    Track& track = fTracks[static_cast<size_t>(next)];
    if (track.stream->decodeSome()) continue;
    handOver(track.sound, *track.stream->sound());
    fTracks.erase(fTracks.begin() + next);
  }
}
