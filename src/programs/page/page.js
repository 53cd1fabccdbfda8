// The page around the game, after the web platform's scripts: the program that page.html compiles,
// the sounds' package once the game shows, the offline copy, the replay buttons (shown while the
// mouse moves or a touch lands away from the touch controls, as a video player shows its
// controls), replays watched from a file, a dropped file or the address's ?replay=, and one line
// while loading, when the game cannot start, when it or a replay has ended, when a file is no
// replay, or when the browser keeps the game's WebGL context away.
const QuorvelPage = {
  BAR_SHOWN_MS: 2500,
  NOTICE_SHOWN_MS: 10000,
  // "Loading…" shows only when the game takes longer than this to appear: the page's first line of
  // text costs the browser its fonts and text layout, 50-160 ms of CPU in a cached visit here,
  // all of it before the game's first frame.
  LOADING_SHOWN_AFTER_MS: 1000,
  loadingTimer: 0,
  barTimer: 0,
  noticeTimer: 0,
  // A replay is on the canvas, or its verdict in its place, until the way back to the game.
  replaying: false,
  // The sounds and the music, asked for once the game first shows.
  soundsAsked: false,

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
    if (!Module.canvas.hidden) Module.canvas.focus();
  },

  showBar() {
    const bar = document.getElementById("bar");
    if (Module.canvas.hidden) return;
    bar.hidden = false;
    clearTimeout(this.barTimer);
    this.barTimer = setTimeout(() => { bar.hidden = true; }, this.BAR_SHOWN_MS);
  },

  // The replay buttons sit in the touch controls' top row on a touch screen, clear of the music
  // and full-screen controls in the top right corner where a mouse's page keeps them.
  placeBar(room) {
    const bar = document.getElementById("bar").style;
    bar.left = room === null ? "" : room.left + "px";
    bar.top = room === null ? "" : room.top + "px";
    bar.right = room === null ? "" : room.right + "px";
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
    Module.canvas.hidden = false;
    QuorvelTouch.show(QuorvelLayout.touchScreen);
    Module.canvas.focus();
  },

  // The game's first picture is on the canvas.
  firstFrame() {
    clearTimeout(this.loadingTimer);
    document.getElementById("message").hidden = true;
    this.askForSounds();
    // The offline copy is made once the game shows, so that it never slows the game's start.
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("service-worker.js").catch(() => {});
  },

  // The sounds' package (sounds.js, made by emscripten's file packager) puts its files in place
  // all at once, and the game reads them from then on (web_audio.cpp); the title has no sound.
  askForSounds() {
    if (this.soundsAsked) return;
    this.soundsAsked = true;
    Module.monitorRunDependencies = (left) => { QuorvelAudio.filesArrived = left === 0; };
    const script = document.createElement("script");
    script.src = "sounds.js";
    script.addEventListener("error", () => this.fail("sounds.js: cannot be fetched"));
    document.body.append(script);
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
    Module.canvas.hidden = true;
    QuorvelTouch.show(false);
    document.getElementById("bar").hidden = true;
  },

  fail(what) {
    this.show("Quorvel cannot start: " + what, []);
  },

  // The browser took the canvas's WebGL context away a while ago and has not given it back. The
  // game waits as it is, and shows again if it ever comes (main.cpp).
  contextGone() {
    this.show("The browser has not given the game's graphics back; the game waits.",
              [{label: "Reload the page", action: () => location.reload()}]);
  },

  ended() {
    QuorvelLayout.setFullScreen(false);
    this.show("The game has ended.", [{label: "Start again", action: () => this.play()},
                                      {label: "Save replay", action: () => this.saveReplay()}]);
    document.querySelector("#message button").focus();
  },

  init() {
    this.loadingTimer = setTimeout(() => { document.getElementById("message").hidden = false; },
                                   this.LOADING_SHOWN_AFTER_MS);
    QuorvelLayout.onControlsPlaced = (room) => this.placeBar(room);
    QuorvelLayout.onFirstFrame = () => this.firstFrame();
    // A touch away from the controls shows the page's buttons, as a mouse's movement does.
    QuorvelTouch.onTouchAway = (target) => {
      if (!(target instanceof Element && target.closest("#bar"))) this.showBar();
    };
    QuorvelLayout.init();
    QuorvelTouch.init();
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
    Module.canvas.focus();
  },
};

// The sounds' folders are there from the start, as on the desktop, where the game looks for its
// data; their files come later (askForSounds).
(Module.preRun ||= []).push(() => {
  FS.mkdir("/sound");
  FS.mkdir("/music");
});
Module.instantiateWasm = (imports, receive) => {
  QuorvelPage.instantiate(imports, receive);
  return {};
};
Module.print = () => {};
Module.printErr = () => {};
Module.onAbort = (what) => QuorvelPage.fail(String(what));
QuorvelPage.init();
