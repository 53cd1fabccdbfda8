#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/decode/data_files.h"
#include "platform/decode/sound_file.h"
#include "platform/toolkit/mixer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/toolkit/spsc_queue.h"
#include "sound/sound_player.h"

// The audio figures: start-up cost and memory of the game's sounds, the mixer's CPU per second
// of audio, and the mixer's share of the delay from play to the device buffer.
namespace {

constexpr size_t DEVICE_FRAMES = SdlAudio::DEVICE_FRAMES;

std::vector<LoadedSoundFile> loadEverySound() {
  std::vector<LoadedSoundFile> loaded;
  for (const char* path : TSoundPlayer::SOUND_FILES) loaded.push_back(loadSoundFile(assetPath(path), false));
  for (const char* path : TSoundPlayer::MUSIC_FILES) loaded.push_back(loadSoundFile(assetPath(path), true));
  return loaded;
}

// What start-up waits for: every file read, effects decoded whole, tracks opened with their
// first frames decoded.
void BM_LoadEverySoundAtStartUp(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<LoadedSoundFile> loaded = loadEverySound();
    benchmark::DoNotOptimize(loaded.data());
  }
}
BENCHMARK(BM_LoadEverySoundAtStartUp)->Unit(benchmark::kMillisecond);

// What the decoding threads do in the background after start-up: both tracks to their end.
// Also reports the memory every sound takes once decoded.
void BM_DecodeBothTracksWhole(benchmark::State& state) {
  double effectBytes = 0;
  double trackBytes = 0;
  double trackSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<LoadedSoundFile> loaded = loadEverySound();
    state.ResumeTiming();
    for (LoadedSoundFile& file : loaded) {
      if (file.stream) file.stream->decodeUpTo(file.sound->frames());
    }
    state.PauseTiming();
    effectBytes = trackBytes = trackSeconds = 0;
    for (const LoadedSoundFile& file : loaded) {
      if (file.stream) {
        trackBytes += static_cast<double>(file.sound->memoryBytes());
        trackSeconds += static_cast<double>(file.sound->frames()) / Mixer::RATE;
      } else {
        effectBytes += static_cast<double>(file.sound->memoryBytes());
      }
    }
    loaded.clear();
    state.ResumeTiming();
  }
  state.counters["effect_MiB"] = effectBytes / (1 << 20);
  state.counters["track_MiB"] = trackBytes / (1 << 20);
  state.counters["track_seconds"] = trackSeconds;
}
BENCHMARK(BM_DecodeBothTracksWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a track costs while it plays in its window, as on the desktop: 150 s of it (a loop or two)
// on one channel, its decoder refilling the ring before each device buffer. The time divided by
// 150 is the decoder's (and one channel's mixing) CPU per second of music. Also reports the
// decoded samples both tracks keep.
void BM_PlayATrackInItsWindow(benchmark::State& state) {
  constexpr size_t SECONDS = 150;
  std::vector<LoadedSoundFile> tracks;
  for (const char* path : TSoundPlayer::MUSIC_FILES) {
    tracks.push_back(loadSoundFile(assetPath(path), true, SdlAudio::TRACK_WINDOW));
  }
  LoadedSoundFile& track = tracks[static_cast<size_t>(state.range(0))];
  Mixer mixer;
  std::vector<int16_t> buffer(DEVICE_FRAMES * 2);
  for (auto _ : state) {
    mixer.cue(0, track.sound.get());
    mixer.setPaused(0, false);
    for (size_t done = 0; done < SECONDS * Mixer::RATE; done += DEVICE_FRAMES) {
      while (track.stream->decodeSome()) {
      }
      mixer.mix(buffer.data(), DEVICE_FRAMES);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  double trackBytes = 0;
  for (const LoadedSoundFile& file : tracks) trackBytes += static_cast<double>(file.sound->memoryBytes());
  state.counters["track_MiB"] = trackBytes / (1 << 20);
  state.counters["track_seconds"] = static_cast<double>(track.sound->frames()) / Mixer::RATE;
  if (!mixer.playing(0)) state.SkipWithError("the track fell silent");
}
BENCHMARK(BM_PlayATrackInItsWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One second of audio with all eleven channels busy: ten looping effects and a track.
void BM_MixOneSecondElevenChannels(benchmark::State& state) {
  std::vector<LoadedSoundFile> loaded = loadEverySound();
  for (LoadedSoundFile& file : loaded) {
    if (file.stream) file.stream->decodeUpTo(file.sound->frames());
  }
  // Effects looped, so that none falls silent during the measurement.
  std::vector<std::unique_ptr<SoundData>> effects;
  for (int id = 0; id < 10; ++id) {
    const SoundData& sound = *loaded[static_cast<size_t>(id) + 5].sound;
    effects.push_back(std::make_unique<SoundData>(
        sound.channels(), std::vector<int16_t>(sound.samples(), sound.samples() + sound.frames() * sound.channels()),
        true));
  }
  Mixer mixer;
  for (int channel = 0; channel < 10; ++channel) {
    mixer.cue(channel, effects[static_cast<size_t>(channel)].get());
    mixer.setVolume(channel, TSoundPlayer::SOUND_VOLUME);
    mixer.setPaused(channel, false);
  }
  mixer.cue(10, loaded[TSoundPlayer::SOUND_COUNT].sound.get());
  mixer.setVolume(10, TSoundPlayer::MUSIC_VOLUME_HIGH);
  mixer.setPaused(10, false);

  std::vector<int16_t> buffer(DEVICE_FRAMES * 2);
  for (auto _ : state) {
    for (size_t done = 0; done < static_cast<size_t>(Mixer::RATE); done += DEVICE_FRAMES) {
      mixer.mix(buffer.data(), DEVICE_FRAMES);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  for (int channel = 0; channel <= 10; ++channel) {
    if (!mixer.playing(channel)) state.SkipWithError("a channel fell silent");
  }
}
BENCHMARK(BM_MixOneSecondElevenChannels)->Unit(benchmark::kMicrosecond);

// The mixer's part of the delay from TSoundPlayer::play to the device buffer: the three commands
// queued by the game's thread, then one device callback that takes them and mixes a buffer with
// ten other channels busy. The rest of the delay is the wait for the next callback (at most one
// buffer, 256 frames = 5.8 ms) and the device's own buffering.
void BM_PlayToDeviceBuffer(benchmark::State& state) {
  std::vector<LoadedSoundFile> loaded = loadEverySound();
  Mixer mixer;
  for (int channel = 1; channel <= 10; ++channel) {
    mixer.cue(channel, loaded[TSoundPlayer::SOUND_COUNT].sound.get());
    mixer.setPaused(channel, false);
  }
  SpscQueue<MixerCommand, 4096> queue;
  std::vector<int16_t> buffer(DEVICE_FRAMES * 2);
  const SoundData* gun = loaded[TSoundPlayer::SOUND_GUN].sound.get();
  for (auto _ : state) {
    MixerCommand command;
    command.channel = 0;
    command.kind = MixerCommand::CUE;
    command.sound = gun;
    queue.push(command);
    command.kind = MixerCommand::VOLUME;
    command.volume = TSoundPlayer::SOUND_VOLUME;
    queue.push(command);
    command.kind = MixerCommand::PAUSE;
    command.paused = false;
    queue.push(command);
    while (queue.pop(command)) mixer.apply(command);
    mixer.mix(buffer.data(), DEVICE_FRAMES);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_PlayToDeviceBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
