#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/decode/ogg_decoder.h"
#include "platform/sound_data.h"

// Sound through the page's Web Audio: every loaded sound becomes an audio buffer, every channel
// a gain on the way to the speakers (web_audio.js). Browsers let a page make sound only after
// the player's first key or click; until then the channels keep their state without sounding,
// and the music asked for by then starts at that moment.
class WebAudio : public Audio {
 public:
  WebAudio();
  // Every channel falls silent; the next WebAudio starts afresh.
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  Channel allocateChannel() override;
  // An effect is decoded at once and handed to the page by decodeSome(), after the first picture;
  // a track is decoded a piece at a time by decodeSome() and sounds once it is whole (Web Audio
  // plays whole buffers), so loading does not hold up the page.
  Sound loadSound(const std::string& path, bool loop) override;
  void cueSound(Sound sound, Channel channel) override;
  void setChannelVolume(Channel channel, float volume) override;
  void setChannelPaused(Channel channel, bool paused) override;

  // Hands effects to the page, then decodes tracks, for about `milliseconds`; of the tracks, the
  // one a playing channel waits for comes first.
  void decodeSome(double milliseconds);

 private:
  struct Effect {
    int sound;
    std::shared_ptr<SoundData> data;
  };
  struct Track {
    int sound;
    std::unique_ptr<OggStream> stream;
  };
  struct ChannelState {
    int sound = -1;
    bool paused = false;
  };

  bool valid(Channel channel) const { return channel.id >= 0 && static_cast<size_t>(channel.id) < fChannels.size(); }
  // The waiting track that a playing channel holds, else the first one.
  size_t nextTrack() const;

  std::vector<ChannelState> fChannels;
  std::vector<Effect> fEffects;
  std::vector<Track> fTracks;
  int fSounds = 0;
};
