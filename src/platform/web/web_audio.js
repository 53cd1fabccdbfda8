// The channels of the game's sound on Web Audio. Each channel holds one sound, a volume and a
// pause flag, like the desktop's mixer; a playing channel is a buffer source feeding a fade
// gain and then the channel's gain. A sound cut off or paused fades out over 5 ms and a resumed
// one fades in, so neither clicks.
class QuorvelAudio {
  // context: the page's audio context once the player has allowed sound, else null.
  constructor(context) {
    this.context = context;
    this.sounds = [];
    this.channels = [];
  }

  static get RATE() { return 44100; }
  static get FADE_SECONDS() { return 0.005; }

  addChannel() {
    const channel = {sound: -1, volume: 1, paused: false, offset: 0, startedAt: 0, source: null, fade: null,
                     gain: null};
    this.channels.push(channel);
    if (this.context !== null) this.connect(channel);
  }

  connect(channel) {
    channel.gain = this.context.createGain();
    channel.gain.gain.value = channel.volume;
    channel.gain.connect(this.context.destination);
  }

  // A sound whose samples come with setSamples, now or once they are decoded.
  addSound(loop) {
    this.sounds.push({buffer: null, loop});
  }

  // 16-bit interleaved samples at 44100 frames a second, copied into a buffer of their own.
  // Channels that were left playing the sound while it was not there yet start it now.
  setSamples(index, samples, channels) {
    const frames = samples.length / channels;
    const buffer = new AudioBuffer({length: Math.max(frames, 1), numberOfChannels: channels,
                                    sampleRate: QuorvelAudio.RATE});
    for (let c = 0; c < channels; ++c) {
      const out = buffer.getChannelData(c);
      for (let i = 0; i < frames; ++i) out[i] = samples[i * channels + c] / 32768;
    }
    this.sounds[index].buffer = buffer;
    for (const channel of this.channels) {
      if (channel.sound === index && !channel.paused && channel.source === null) this.play(channel);
    }
  }

  // Called at the player's first key or click: only then may a page make sound. Channels that
  // were left playing a loop (the music) start; effects asked for before then are over.
  start() {
    if (this.context !== null) return;
    this.context = new AudioContext();
    for (const channel of this.channels) {
      this.connect(channel);
      const sound = this.sounds[channel.sound];
      if (!channel.paused && sound !== undefined && sound.loop) this.play(channel);
    }
  }

  cue(index, sound) {
    const channel = this.channels[index];
    this.stop(channel);
    channel.sound = sound;
    channel.offset = 0;
    channel.paused = true;
  }

  setVolume(index, volume) {
    const channel = this.channels[index];
    channel.volume = volume;
    if (channel.gain !== null) channel.gain.gain.setValueAtTime(volume, this.context.currentTime);
  }

  setPaused(index, paused) {
    const channel = this.channels[index];
    if (paused === channel.paused) return;
    channel.paused = paused;
    if (paused) {
      channel.offset = this.position(channel);
      this.stop(channel);
    } else {
      this.play(channel);
    }
  }

  // Where the channel's sound is now, in seconds.
  position(channel) {
    if (channel.source === null) return channel.offset;
    const sound = this.sounds[channel.sound];
    const played = this.context.currentTime - channel.startedAt;
    const length = sound.buffer.duration;
    return sound.loop ? played % length : Math.min(played, length);
  }

  play(channel) {
    const sound = this.sounds[channel.sound];
    if (this.context === null || sound === undefined || sound.buffer === null) return;
    if (!sound.loop && channel.offset >= sound.buffer.duration) return;
    const now = this.context.currentTime;
    const source = this.context.createBufferSource();
    source.buffer = sound.buffer;
    source.loop = sound.loop;
    const fade = this.context.createGain();
    fade.gain.setValueAtTime(0, now);
    fade.gain.linearRampToValueAtTime(1, now + QuorvelAudio.FADE_SECONDS);
    source.connect(fade);
    fade.connect(channel.gain);
    source.start(now, channel.offset);
    channel.startedAt = now - channel.offset;
    channel.source = source;
    channel.fade = fade;
  }

  // The game's end: whatever plays fades out.
  stopAll() {
    for (const channel of this.channels) this.stop(channel);
  }

  stop(channel) {
    if (channel.source === null) return;
    const now = this.context.currentTime;
    channel.fade.gain.cancelScheduledValues(now);
    channel.fade.gain.setValueAtTime(channel.fade.gain.value, now);
    channel.fade.gain.linearRampToValueAtTime(0, now + QuorvelAudio.FADE_SECONDS);
    channel.source.stop(now + QuorvelAudio.FADE_SECONDS);
    channel.source = null;
    channel.fade = null;
  }
}
