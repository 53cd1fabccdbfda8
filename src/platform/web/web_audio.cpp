#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include "platform/decode/asset_path.h"
#include "platform/decode/sound_file.h"

namespace {

EM_JS(void, audioStart, (), { Module.quorvelAudio = new QuorvelAudio(); });
EM_JS(void, audioAddChannel, (), { Module.quorvelAudio.addChannel(); });
EM_JS(void, audioAddSound, (const int16_t* samples, int frames, int channels, int loop),
      { Module.quorvelAudio.addSound(HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels), channels, loop !== 0); });
EM_JS(void, audioCue, (int channel, int sound), { Module.quorvelAudio.cue(channel, sound); });
EM_JS(void, audioSetVolume, (int channel, float volume), { Module.quorvelAudio.setVolume(channel, volume); });
EM_JS(void, audioSetPaused, (int channel, int paused), { Module.quorvelAudio.setPaused(channel, paused !== 0); });

}  // namespace

WebAudio::WebAudio() { audioStart(); }

Channel WebAudio::allocateChannel() {
  audioAddChannel();
  return Channel{fChannels++};
}

Sound WebAudio::loadSound(const std::string& path, bool loop) {
  LoadedSoundFile file = loadSoundFile(assetPath(path), loop);
  if (file.stream) file.stream->decodeUpTo(file.sound->frames());
  const SoundData& sound = *file.sound;
  // The page copies the samples into its buffer; nothing here keeps them.
  audioAddSound(sound.samples(), static_cast<int>(sound.frames()), sound.channels(), sound.loop() ? 1 : 0);
  return Sound{fSounds++};
}

void WebAudio::cueSound(Sound sound, Channel channel) {
  if (channel.id < 0 || channel.id >= fChannels) return;
  audioCue(channel.id, sound.id >= 0 && sound.id < fSounds ? sound.id : -1);
}

void WebAudio::setChannelVolume(Channel channel, float volume) {
  if (channel.id >= 0 && channel.id < fChannels) audioSetVolume(channel.id, volume);
}

void WebAudio::setChannelPaused(Channel channel, bool paused) {
  if (channel.id >= 0 && channel.id < fChannels) audioSetPaused(channel.id, paused ? 1 : 0);
}
