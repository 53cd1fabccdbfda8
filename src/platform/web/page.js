// The page around the game: the canvas fitted to the window, touch controls, sound at the
// player's first key, click or touch, full screen, the offline copy, the replay button (shown
// while the mouse moves, as a video player shows its controls), and one line while loading, when
// the game cannot start or when it has ended.
const QuorvelPage = {
  WIDTH: 800,
  HEIGHT: 600,
  SAVE_SHOWN_MS: 2500,
  // Touch controls, in CSS pixels: turning and firing, the small ones, and the space around them.
  TOUCH_BIG: 88,
  TOUCH_SMALL: 48,
  TOUCH_GAP: 12,
  saveTimer: 0,
  touchScreen: false,
  // Each finger on the page by its identifier, with the control under it or null.
  fingers: new Map(),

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
    if (event.type === "touchstart") this.showTouchControls(true);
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
    // The offline copy is made once the game shows, so that it never slows the game's start.
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("service-worker.js").catch(() => {});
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
    document.getElementById("touch").hidden = true;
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
