/*
 * Loading appends to a list whose index becomes the sound's id. Cue, volume and pause calls are
 * recorded first and then passed to the mixer, and render() decodes streams far enough before it
 * mixes. Provided samples must be in place before their path is loaded.
 */
#include "platform/headless/headless_audio.h"

#include <algorithm>

#include "platform/decode/data_files.h"
#include "platform/decode/sound_file.h"

Channel HeadlessAudio::allocateChannel() { return Channel{fChannels++}; }

void HeadlessAudio::provideSound(const std::string& path, std::vector<int16_t> monoSamples) {
  fProvided[path] = std::move(monoSamples);
}

Sound HeadlessAudio::loadSound(const std::string& path, bool loop) {
  LoadedSound loaded;
  loaded.path = path;
  const auto provided = fProvided.find(path);
  if (provided != fProvided.end()) {
    loaded.data = std::make_shared<SoundData>(1, provided->second, loop);
  } else {
    LoadedSoundFile file = loadSoundFile(assetPath(path), loop);
    loaded.data = std::move(file.sound);
    loaded.stream = std::move(file.stream);
  }
  fSounds.push_back(std::move(loaded));
  return Sound{static_cast<int>(fSounds.size() - 1)};
}

void HeadlessAudio::cueSound(Sound sound, Channel channel) {
  fCalls.push_back({AudioCall::CUE, channel, sound, 0.0f, false});
  // An id outside the list cues null instead of indexing past its end. The mixer gets a raw
  // pointer, which stays good when fSounds grows because the data sits behind a shared_ptr.
  const bool known = sound.id >= 0 && sound.id < soundCount();
  fMixer.cue(channel.id, known ? fSounds[static_cast<size_t>(sound.id)].data.get() : nullptr);
}

void HeadlessAudio::setChannelVolume(Channel channel, float volume) {
  fCalls.push_back({AudioCall::VOLUME, channel, Sound{}, volume, false});
  fMixer.setVolume(channel.id, volume);
}

void HeadlessAudio::setChannelPaused(Channel channel, bool paused) {
  fCalls.push_back({AudioCall::PAUSE, channel, Sound{}, 0.0f, paused});
  fMixer.setPaused(channel.id, paused);
}

std::vector<int16_t> HeadlessAudio::render(size_t frames) {
  // No channel can have got further into a track than the frames rendered so far, so decoding
  // that far ahead is enough, and tests that never listen never pay for decoding.
  fRendered += frames;
  for (LoadedSound& sound : fSounds) {
    // Sounds from provided samples have no stream. The target stops at the track's end: after 1000
    // rendered frames a 600-frame track is asked for 600.
    if (sound.stream) sound.stream->decodeUpTo(std::min(fRendered, sound.data->frames()));
  }
  std::vector<int16_t> out(frames * 2);
  fMixer.mix(out.data(), frames);
  return out;
}
