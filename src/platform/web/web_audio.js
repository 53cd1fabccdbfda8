// The browser's own decoder for the music's Ogg Vorbis files. It decodes away from the page's main
// thread, one track at a time, the one that a playing channel waits for first, and keeps every
// track it has decoded for the games after. A track it refuses (Safari may refuse Ogg Vorbis) goes
// back to the game's own decoder (web_audio.cpp), in this game and the games after.
class TrackDecoder {
  constructor() {
    // Tracks by file name: decoded, refused, and wanted (waiting or being decoded) with those that
    // wait.
    this.decoded = new Map();
    this.refused = new Set();
    this.wanted = new Map();
    this.busy = false;
  }

  // The track's buffer goes to sound `index` of `audio` once it is decoded.
  want(audio, index, name, bytes) {
    const buffer = this.decoded.get(name);
    if (buffer !== undefined) {
      audio.setBuffer(index, buffer);
      return;
    }
    if (this.refused.has(name)) {
      audio.refusedTracks.push(index);
      return;
    }
    if (!this.wanted.has(name)) this.wanted.set(name, {bytes: bytes.slice(), takers: []});
    this.wanted.get(name).takers.push({audio, index});
    this.next();
  }

  // A game that has ended takes no tracks; one being decoded is still kept.
  forget(audio) {
    for (const track of this.wanted.values()) track.takers = track.takers.filter((taker) => taker.audio !== audio);
  }

  next() {
    if (this.busy) return;
    const taken = [...this.wanted].filter(([, track]) => track.takers.length > 0);
    if (taken.length === 0) return;
    const urgent = taken.find(([, track]) => track.takers.some((taker) => taker.audio.waitsFor(taker.index)));
    const [name, track] = urgent === undefined ? taken[0] : urgent;
    this.busy = true;
    // An offline context decodes without the player's leave to make sound; the file's rate is kept.
    new OfflineAudioContext(1, 1, QuorvelAudio.RATE).decodeAudioData(track.bytes.buffer).then((buffer) => {
      this.decoded.set(name, buffer);
      for (const taker of track.takers) taker.audio.setBuffer(taker.index, buffer);
    }, () => {
      this.refused.add(name);
      for (const taker of track.takers) taker.audio.refusedTracks.push(taker.index);
    }).finally(() => {
      this.wanted.delete(name);
      this.busy = false;
      this.next();
    });
  }
}

// The channels of the game's sound on Web Audio. Each channel holds one sound, a volume and a
// pause flag, like the desktop's mixer; a playing channel is a buffer source feeding a fade
// gain and then the channel's gain. A sound cut off or paused fades out over 5 ms and a resumed
// one fades in, so neither clicks.
class QuorvelAudio {
  // before: the previous game's, whose speakers (once the player has allowed sound) and decoded
  // tracks this one takes over, or undefined.
  constructor(before) {
    this.context = before === undefined ? null : before.context;
    this.tracks = before === undefined ? new TrackDecoder() : before.tracks;
    this.sounds = [];
    this.channels = [];
    // Tracks that the browser would not decode, by sound, until the game takes them to decode itself.
    this.refusedTracks = [];
    // The game is paused: the speakers stay suspended whatever the browser or the player does.
    this.held = false;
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

  // A sound whose samples come with setSamples or decodeTrack.
  addSound(loop) {
    this.sounds.push({buffer: null, loop});
  }

  // 16-bit interleaved samples at 44100 frames a second, copied into a buffer of their own.
  setSamples(index, samples, channels) {
    const frames = samples.length / channels;
    const buffer = new AudioBuffer({length: Math.max(frames, 1), numberOfChannels: channels,
                                    sampleRate: QuorvelAudio.RATE});
    for (let c = 0; c < channels; ++c) {
      const out = buffer.getChannelData(c);
      for (let i = 0; i < frames; ++i) out[i] = samples[i * channels + c] / 32768;
    }
    this.setBuffer(index, buffer);
  }

  // The bytes of a track's Ogg Vorbis file named `name`, which the browser decodes.
  decodeTrack(index, name, bytes) {
    this.tracks.want(this, index, name, bytes);
  }

  // Channels that were left playing the sound while it was not there yet start it now.
  setBuffer(index, buffer) {
    this.sounds[index].buffer = buffer;
    for (const channel of this.channels) {
      if (channel.sound === index && !channel.paused && channel.source === null) this.play(channel);
    }
  }

  // Whether a channel plays the sound, or would if it were there.
  waitsFor(index) {
    return this.channels.some((channel) => channel.sound === index && !channel.paused);
  }

  // Called at the player's first key or click: only then may a page make sound. Channels that
  // were left playing a loop (the music) start; effects asked for before then are over. At every
  // key or click after that, sound that the browser stopped goes on.
  start() {
    if (this.context !== null) {
      this.resume();
      return;
    }
    this.context = new AudioContext();
    if (this.held) this.context.suspend().catch(() => {});
    for (const channel of this.channels) {
      this.connect(channel);
      const sound = this.sounds[channel.sound];
      if (!channel.paused && sound !== undefined && sound.loop) this.play(channel);
    }
  }

  // A browser suspends the sound of a page in the background, and Safari interrupts it for a call
  // ("interrupted"); the context's clock stands still meanwhile, so every sound goes on from where
  // it was. A paused game's sound stays suspended until the game goes on.
  resume() {
    if (this.context !== null && !this.held && this.context.state !== "running" && this.context.state !== "closed") {
      this.context.resume().catch(() => {});
    }
  }

  // A paused game is silent: its sounds stop where they are and go on from there.
  hold(paused) {
    this.held = paused;
    if (this.context === null) return;
    if (paused) {
      this.context.suspend().catch(() => {});
    } else {
      this.resume();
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

  // The game's end: whatever plays fades out, and tracks decoded later are not for this game.
  stopAll() {
    for (const channel of this.channels) this.stop(channel);
    this.tracks.forget(this);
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

// Whether the sounds' files are in place: they come after the game's first picture, and the page's
// own script says when (web_audio.cpp waits for them).
QuorvelAudio.filesArrived = false;

// A page may make sound only from the player's first key, click or touch on.
for (const kind of ["keydown", "mousedown", "touchend"]) {
  window.addEventListener(kind, () => {
    if (Module.quorvelAudio !== undefined) Module.quorvelAudio.start();
  }, {capture: true});
}
// The sound that the browser stopped while the page was hidden goes on as it is shown again.
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "visible" && Module.quorvelAudio !== undefined) Module.quorvelAudio.resume();
});
