// The page around the game: the canvas scaled to the window, sound at the player's first key
// or click, full screen, the replay button (shown while the mouse moves, as a video player shows
// its controls), and one line while loading, when the game cannot start or when it has ended.
const QuorvelPage = {
  WIDTH: 800,
  HEIGHT: 600,
  SAVE_SHOWN_MS: 2500,
  saveTimer: 0,

  canvas() { return document.getElementById("canvas"); },

  // The largest whole multiple of the game's size that fits keeps every pixel square and sharp;
  // a window smaller than the game gets the game shrunk to fit.
  fit() {
    const fits = Math.min(window.innerWidth / this.WIDTH, window.innerHeight / this.HEIGHT);
    const scale = fits >= 1 ? Math.floor(fits) : fits;
    const width = Math.round(this.WIDTH * scale);
    const height = Math.round(this.HEIGHT * scale);
    const style = this.canvas().style;
    style.width = width + "px";
    style.height = height + "px";
    style.left = Math.floor((window.innerWidth - width) / 2) + "px";
    style.top = Math.floor((window.innerHeight - height) / 2) + "px";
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

  showSaveButton() {
    const save = document.getElementById("save");
    if (this.canvas().hidden) return;
    save.hidden = false;
    clearTimeout(this.saveTimer);
    this.saveTimer = setTimeout(() => { save.hidden = true; }, this.SAVE_SHOWN_MS);
  },

  // The game's first picture is on the canvas.
  firstFrame() {
    document.getElementById("message").hidden = true;
    performance.mark("quorvel-first-frame");
  },

  // One line in place of the game, with buttons after it: {label, action} each.
  show(text, buttons) {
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
    document.getElementById("save").hidden = true;
  },

  fail(what) {
    this.show("Quorvel cannot start: " + what, []);
  },

  ended() {
    this.setFullScreen(false);
    this.show("The game has ended.", [{label: "Start again", action: () => location.reload()},
                                      {label: "Save replay", action: () => this.saveReplay()}]);
    document.querySelector("#message button").focus();
  },

  init() {
    this.fit();
    window.addEventListener("resize", () => this.fit());
    for (const kind of ["keydown", "mousedown", "touchend"]) {
      window.addEventListener(kind, () => this.startSound(), {capture: true});
    }
    document.getElementById("save").addEventListener("click", () => this.saveReplay());
    window.addEventListener("mousemove", () => this.showSaveButton());
    // A data file that cannot be fetched or read stops the page with one line, not the console.
    window.addEventListener("error", (event) => {
      this.fail(event.message.replace(/^Uncaught (Error: )?/, ""));
      event.preventDefault();
    });
    this.canvas().focus();
  },
};

Module.canvas = QuorvelPage.canvas();
Module.print = () => {};
Module.printErr = () => {};
Module.onAbort = (what) => QuorvelPage.fail(String(what));
QuorvelPage.init();
