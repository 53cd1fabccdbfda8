// The page around the game: the program that page.html compiles, the canvas fitted to the window,
// touch controls, the sounds' package once the game shows and sound at the player's first key,
// click or touch, full screen, the offline copy, the replay buttons (shown while the mouse moves,
// as a video player shows its controls), replays watched from a file, a dropped file or the
// address's ?replay=, and one line while loading, when the game cannot start, when it or a replay
// has ended, or when a file is no replay.
const QuorvelPage = {
  WIDTH: 800,
  HEIGHT: 600,
  BAR_SHOWN_MS: 2500,
  NOTICE_SHOWN_MS: 10000,
  // "Loading…" shows only when the game takes longer than this to appear: the page's first line of
  // text costs the browser its fonts and text layout, 50-160 ms of CPU in a cached visit here,
  // all of it before the game's first frame.
  LOADING_SHOWN_AFTER_MS: 1000,
  loadingTimer: 0,
  // Touch controls, in CSS pixels: turning and firing, the small ones, and the space around them.
  TOUCH_BIG: 88,
  TOUCH_SMALL: 48,
  TOUCH_GAP: 12,
  barTimer: 0,
  noticeTimer: 0,
  // A replay is on the canvas, or its verdict in its place, until the way back to the game.
  replaying: false,
  touchScreen: false,
  // Each finger on the page by its identifier, with the control under it or null.
  fingers: new Map(),
  // The sounds and the music: asked for once the game first shows, in the files once they came.
  soundsAsked: false,
  soundsArrived: false,
  // The pictures' pixels as the browser decoded them, by file, until the game takes them.
  pictures: new Map(),

  canvas() { return document.getElementById("canvas"); },

  // The canvas is sized in device pixels, so that the browser never resamples the picture: the
  // largest whole multiple of the game's size that fits keeps every pixel square and sharp. On a
  // touch screen the picture fills the screen's height instead (its pixels are too fine to see
  // uneven rows, and a phone's picture at a whole multiple would be half its height), and held
  // upright it takes the full width at the top, the controls below it under the thumbs. Shrunk
  // below the game's size, the game itself filters the picture so that no one-pixel detail is lost.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const [screenWidth, screenHeight] = this.screenSize();
    const upright = this.touchScreen && screenHeight > screenWidth;
    const fits = Math.min(screenWidth * ratio / this.WIDTH, screenHeight * ratio / this.HEIGHT);
    const scale = fits >= 1 && !this.touchScreen ? Math.floor(fits) : fits;
    const width = Math.round(this.WIDTH * scale);
    const height = Math.round(this.HEIGHT * scale);
    const left = Math.floor((screenWidth * ratio - width) / 2);
    const top = upright ? 0 : Math.floor((screenHeight * ratio - height) / 2);
    const canvas = this.canvas();
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const picture = {left: left / ratio, top: top / ratio, width: width / ratio, height: height / ratio};
    for (const side of ["left", "top", "width", "height"]) canvas.style[side] = picture[side] + "px";
    this.placeTouchControls(picture);
  },

  // The page's size in CSS pixels: the layout viewport's, which a phone's browser would otherwise
  // widen to whatever the page holds.
  screenSize() {
    return [document.documentElement.clientWidth, document.documentElement.clientHeight];
  },

  // Held sideways the controls sit in the bars beside the picture, where they are wide enough,
  // and over its corners, translucent, where they are not; held upright they sit below it.
  placeTouchControls(picture) {
    const [width, height] = this.screenSize();
    const gap = this.TOUCH_GAP;
    const small = this.TOUCH_SMALL;
    const sideways = width >= height;
    let big = this.TOUCH_BIG;
    let over;
    if (sideways) {
      over = picture.left < 2 * small + 3 * gap;
      if (!over) big = Math.min(big, Math.floor((picture.left - 3 * gap) / 2));
    } else {
      over = height - picture.top - picture.height < big + small + 3 * gap;
    }
    const fire = over ? big : Math.min(Math.round(big * 1.25), sideways ? picture.left - 2 * gap : big * 2);
    const smallTop = sideways || over ? gap : picture.top + picture.height + gap;
    const place = (id, left, top, size) => {
      const style = document.getElementById(id).style;
      style.left = left + "px";
      style.top = top + "px";
      style.width = style.height = size + "px";
    };
    place("turn-left", gap, height - gap - big, big);
    place("turn-right", 2 * gap + big, height - gap - big, big);
    place("fire", width - gap - fire, height - gap - fire, fire);
    place("leave", gap, smallTop, small);
    place("music", width - 2 * (small + gap), smallTop, small);
    place("full-screen", width - small - gap, smallTop, small);
    document.getElementById("touch").classList.toggle("over", over);
    // The replay buttons sit beside "Leave" on a touch screen, clear of the music and full-screen
    // controls in the top right corner where a mouse's page keeps them.
    const bar = document.getElementById("bar").style;
    bar.left = this.touchScreen ? 2 * gap + small + "px" : "";
    bar.top = this.touchScreen ? smallTop + "px" : "";
    bar.right = this.touchScreen ? 2 * (small + 2 * gap) + "px" : "";
  },

  // The touch controls show from the first touch (or at once on a touch screen) and hide when a
  // key or a gamepad is used, until the next touch.
  showTouchControls(shown) {
    if (shown && !this.touchScreen) {
      this.touchScreen = true;
      this.fit();
    }
    document.getElementById("touch").hidden = !shown || this.canvas().hidden;
  },

  otherInputUsed() {
    this.showTouchControls(false);
  },

  // The game's side of each touch control (web_platform.cpp).
  bindTouchControl(id, control) {
    document.getElementById(id).dataset.control = control;
  },

  controlAt(touch) {
    const element = document.elementFromPoint(touch.clientX, touch.clientY);
    return element === null ? null : element.closest("[data-control]");
  },

  // A control is held while some finger is on it; music, full screen and leave act as buttons
  // instead, on the release of a finger still on them.
  holdIfTouched(control) {
    if (control === null || control.classList.contains("tap")) return;
    const held = [...this.fingers.values()].includes(control);
    if (held === control.classList.contains("held")) return;
    control.classList.toggle("held", held);
    Module._quorvelTouch(Number(control.dataset.control), held ? 1 : 0);
  },

  tap(control) {
    Module._quorvelTouch(Number(control.dataset.control), 1);
    Module._quorvelTouch(Number(control.dataset.control), 0);
  },

  // Every finger is followed by its own identifier, so that turning and firing go together; one
  // that slides off a control lets go of it, and a cancelled touch lets go of all it held.
  onTouch(event) {
    if (event.type === "touchstart") {
      this.showTouchControls(true);
      // A touch away from the controls shows the page's buttons, as a mouse's movement does.
      if (!(event.target instanceof Element && event.target.closest("#touch, #bar"))) this.showBar();
    }
    // The page's own buttons still take taps; everywhere else the page must not scroll or zoom.
    const onGame = event.target instanceof Element && event.target.closest("canvas, #touch") !== null;
    if ((onGame || event.type === "touchmove") && event.cancelable) event.preventDefault();
    for (const touch of event.changedTouches) {
      const before = this.fingers.get(touch.identifier) || null;
      if (event.type === "touchstart" || event.type === "touchmove") {
        const now = this.controlAt(touch);
        this.fingers.set(touch.identifier, now);
        this.holdIfTouched(before);
        this.holdIfTouched(now);
        continue;
      }
      this.fingers.delete(touch.identifier);
      this.holdIfTouched(before);
      if (event.type === "touchend" && before !== null && before.classList.contains("tap") &&
          this.controlAt(touch) === before) {
        this.tap(before);
      }
    }
  },

  setFullScreen(on) {
    if (on && document.fullscreenElement === null) {
      document.documentElement.requestFullscreen().catch(() => {});
    } else if (!on && document.fullscreenElement !== null) {
      document.exitFullscreen().catch(() => {});
    }
  },

  startSound() {
    if (Module.quorvelAudio !== undefined) Module.quorvelAudio.start();
  },

  saveReplay() {
    const size = Module._quorvelSaveReplay();
    if (size === 0) return;
    const start = Module._quorvelReplayData();
    const bytes = HEAPU8.slice(start, start + size);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
    const stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
    link.download = "quorvel-" + stamp + ".qrep";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    if (!this.canvas().hidden) this.canvas().focus();
  },

  showBar() {
    const bar = document.getElementById("bar");
    if (this.canvas().hidden) return;
    bar.hidden = false;
    clearTimeout(this.barTimer);
    this.barTimer = setTimeout(() => { bar.hidden = true; }, this.BAR_SHOWN_MS);
  },

  // One line over the game for a while, which goes on beneath it.
  notice(text) {
    const notice = document.getElementById("notice");
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(this.noticeTimer);
    this.noticeTimer = setTimeout(() => { notice.hidden = true; }, this.NOTICE_SHOWN_MS);
  },

  // Hands a replay file's bytes to the game, which plays it or says in a notice why it cannot.
  watch(bytes, name) {
    const nameSize = lengthBytesUTF8(name) + 1;
    const data = Module._malloc(Math.max(bytes.length, 1));
    const text = Module._malloc(nameSize);
    if (data !== 0 && text !== 0) {
      HEAPU8.set(bytes, data);
      stringToUTF8(name, text, nameSize);
      Module._quorvelWatchReplay(data, bytes.length, text);
    } else {
      this.notice(name + ": too large to be a replay");
    }
    Module._free(data);
    Module._free(text);
  },

  async watchFile(file) {
    this.watch(new Uint8Array(await file.arrayBuffer()), file.name);
  },

  // A replay named on the page's address, from the page's own site only, played once the game
  // has started.
  async watchShared(name, started) {
    const address = new URL(name, location.href);
    if (address.origin !== location.origin) {
      this.notice(name + ": a replay must come from this site");
      return;
    }
    let bytes;
    try {
      const response = await fetch(address);
      if (!response.ok) throw new Error(`cannot fetch it (${response.status})`);
      bytes = new Uint8Array(await response.arrayBuffer());
    } catch (error) {
      this.notice(`${name}: ${error.message}`);
      return;
    }
    await started;
    this.watch(bytes, name);
  },

  // The game has started the replay in place of the game.
  watching() {
    this.replaying = true;
    this.setSpeed(1);
    document.getElementById("play-buttons").hidden = true;
    document.getElementById("replay-buttons").hidden = false;
    this.showGame();
  },

  setSpeed(speed) {
    for (const button of document.querySelectorAll("#bar .speed")) {
      button.setAttribute("aria-pressed", String(Number(button.dataset.speed) === speed));
    }
    Module._quorvelReplaySpeed(speed);
  },

  replayEnded(line) {
    this.show(line, [{label: "Back to the game", action: () => this.play()}]);
    document.querySelector("#message button").focus();
  },

  // A fresh game, after a replay or a game that has ended.
  play() {
    this.replaying = false;
    document.getElementById("play-buttons").hidden = false;
    document.getElementById("replay-buttons").hidden = true;
    this.showGame();
    Module._quorvelPlay();
  },

  showGame() {
    document.getElementById("message").hidden = true;
    this.canvas().hidden = false;
    this.showTouchControls(this.touchScreen);
    this.canvas().focus();
  },

  // The game's first picture is on the canvas.
  firstFrame() {
    clearTimeout(this.loadingTimer);
    document.getElementById("message").hidden = true;
    performance.mark("quorvel-first-frame");
    this.askForSounds();
    // The offline copy is made once the game shows, so that it never slows the game's start.
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("service-worker.js").catch(() => {});
  },

  // The sounds' package (sounds.js, made by emscripten's file packager) puts its files in place
  // all at once, and the game reads them from then on (web_audio.cpp); the title has no sound.
  askForSounds() {
    if (this.soundsAsked) return;
    this.soundsAsked = true;
    Module.monitorRunDependencies = (left) => { this.soundsArrived = left === 0; };
    const script = document.createElement("script");
    script.src = "sounds.js";
    script.addEventListener("error", () => this.fail("sounds.js: cannot be fetched"));
    document.body.append(script);
  },

  // The browser decodes each picture of the page's data as it arrives, natively and on threads of
  // its own, while the program gets ready: exactly, unpremultiplied and in no other colour space. A
  // picture it cannot decode is left to the game, whose own decoder then says what is wrong.
  decodePicture(bytes, file, done) {
    let decoder = null;
    (async () => {
      decoder = new ImageDecoder({data: bytes, type: "image/png", premultiplyAlpha: "none",
                                  colorSpaceConversion: "none"});
      const {image} = await decoder.decode();
      // Copied as the decoder keeps it: asking the browser to convert the first picture sets up a
      // converter that can take longer than decoding every picture of the page.
      const pixels = new Uint8Array(image.codedWidth * image.codedHeight * 4);
      await image.copyTo(pixels);
      const format = image.format;
      image.close();
      if (this.toRgba(pixels, format)) this.pictures.set(file, pixels);
    })().catch(() => {}).finally(() => {
      if (decoder !== null) decoder.close();
      done(bytes);
    });
  },

  // Turns four-byte pixels in the decoder's order into RGBA in place, opaque where the format keeps
  // no alpha; false for any other format.
  toRgba(pixels, format) {
    if (!["RGBA", "RGBX", "BGRA", "BGRX"].includes(format)) return false;
    const words = new Uint32Array(pixels.buffer);
    const opaque = format.endsWith("X") ? 0xff000000 : 0;
    if (format.startsWith("BGR")) {
      // Little-endian words: blue in the low byte, red in the third; they trade places.
      for (let i = 0; i < words.length; ++i) {
        const word = words[i];
        words[i] = (word & 0xff00ff00) | ((word >>> 16) & 0xff) | ((word & 0xff) << 16) | opaque;
      }
    } else if (opaque !== 0) {
      for (let i = 0; i < words.length; ++i) words[i] |= opaque;
    }
    return true;
  },

  // Copies a decoded picture's pixels into the program's memory at `address`, once.
  takePicture(file, width, height, address) {
    const key = PATH_FS.resolve(file);
    const pixels = this.pictures.get(key);
    this.pictures.delete(key);
    if (pixels === undefined || pixels.length !== width * height * 4) return false;
    HEAPU8.set(pixels, address);
    return true;
  },

  // The program that page.html fetched and compiled, made ready with the page's side of it.
  async instantiate(imports, receive) {
    let module;
    let instance;
    try {
      module = await QuorvelProgram;
      instance = await WebAssembly.instantiate(module, imports);
    } catch (error) {
      this.fail("index.wasm: " + error.message);
      return;
    }
    receive(instance, module);
  },

  // One line in place of the game, with buttons after it: {label, action} each.
  show(text, buttons) {
    clearTimeout(this.loadingTimer);
    const message = document.getElementById("message");
    message.textContent = text;
    for (const choice of buttons) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = choice.label;
      button.addEventListener("click", choice.action);
      message.append(" ", button);
    }
    message.hidden = false;
    this.canvas().hidden = true;
    document.getElementById("touch").hidden = true;
    document.getElementById("bar").hidden = true;
  },

  fail(what) {
    this.show("Quorvel cannot start: " + what, []);
  },

  ended() {
    this.setFullScreen(false);
    this.show("The game has ended.", [{label: "Start again", action: () => this.play()},
                                      {label: "Save replay", action: () => this.saveReplay()}]);
    document.querySelector("#message button").focus();
  },

  init() {
    this.loadingTimer = setTimeout(() => { document.getElementById("message").hidden = false; },
                                   this.LOADING_SHOWN_AFTER_MS);
    this.touchScreen = window.matchMedia("(pointer: coarse)").matches;
    this.fit();
    this.showTouchControls(this.touchScreen);
    window.addEventListener("resize", () => this.fit());
    for (const kind of ["touchstart", "touchmove", "touchend", "touchcancel"]) {
      window.addEventListener(kind, (event) => this.onTouch(event), {passive: false});
    }
    window.addEventListener("keydown", () => this.otherInputUsed(), {capture: true});
    window.addEventListener("contextmenu", (event) => event.preventDefault());
    for (const kind of ["keydown", "mousedown", "touchend"]) {
      window.addEventListener(kind, () => this.startSound(), {capture: true});
    }
    document.getElementById("save").addEventListener("click", () => this.saveReplay());
    const file = document.getElementById("replay-file");
    document.getElementById("watch").addEventListener("click", () => file.click());
    file.addEventListener("change", () => {
      if (file.files.length > 0) this.watchFile(file.files[0]);
      file.value = "";
    });
    window.addEventListener("dragover", (event) => event.preventDefault());
    window.addEventListener("drop", (event) => {
      event.preventDefault();
      if (event.dataTransfer.files.length > 0) this.watchFile(event.dataTransfer.files[0]);
    });
    for (const button of document.querySelectorAll("#bar .speed")) {
      button.addEventListener("click", () => this.setSpeed(Number(button.dataset.speed)));
    }
    document.getElementById("back").addEventListener("click", () => this.play());
    window.addEventListener("keydown", (event) => {
      if (this.replaying && event.key === "Escape") this.play();
    });
    window.addEventListener("mousemove", () => this.showBar());
    const shared = new URLSearchParams(location.search).get("replay");
    if (shared !== null) {
      this.watchShared(shared, new Promise((resolve) => { Module.postRun = [resolve]; }));
    }
    // A data file that cannot be fetched or read stops the page with one line, not the console.
    window.addEventListener("error", (event) => {
      this.fail(event.message.replace(/^Uncaught (Error: )?/, ""));
      event.preventDefault();
    });
    this.canvas().focus();
  },
};

Module.canvas = QuorvelPage.canvas();
// The sounds' folders are there from the start, as on the desktop, where the game looks for its
// data; their files come later (askForSounds).
(Module.preRun ||= []).push(() => {
  FS.mkdir("/sound");
  FS.mkdir("/music");
});
// Emscripten's own decoder would only make canvases the game never reads.
Module.noImageDecoding = true;
// Without ImageDecoder (WebCodecs) the game decodes every picture itself.
if ("ImageDecoder" in window) {
  (Module.preloadPlugins ||= []).push({
    canHandle: (file) => file.endsWith(".png"),
    handle: (bytes, file, done) => QuorvelPage.decodePicture(bytes, file, done),
  });
}
Module.instantiateWasm = (imports, receive) => {
  QuorvelPage.instantiate(imports, receive);
  return {};
};
Module.print = () => {};
Module.printErr = () => {};
Module.onAbort = (what) => QuorvelPage.fail(String(what));
QuorvelPage.init();
