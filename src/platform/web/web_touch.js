// The touch controls: every finger followed, the controls it holds or taps told to the game
// (quorvelTouch in web_platform.cpp), and the controls shown from the first touch (or at once on a
// touch screen) and hidden when a key or a gamepad is used, until the next touch. The page's own
// script sets the hook and then starts it (init).
const QuorvelTouch = {
  // Each finger on the page by its identifier, with the control under it or null.
  fingers: new Map(),

  // Hook for the page's own script: onTouchAway(target) is called when a touch starts on the
  // element target, away from the touch controls.
  onTouchAway: () => {},

  show(shown) {
    if (shown) QuorvelLayout.forTouch();
    document.getElementById("touch").hidden = !shown || Module.canvas.hidden;
  },

  // The game's side of each touch control (web_platform.cpp).
  bindControl(id, control) {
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
      this.show(true);
      if (!(event.target instanceof Element && event.target.closest("#touch"))) this.onTouchAway(event.target);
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

  init() {
    this.show(QuorvelLayout.touchScreen);
    for (const kind of ["touchstart", "touchmove", "touchend", "touchcancel"]) {
      window.addEventListener(kind, (event) => this.onTouch(event), {passive: false});
    }
    window.addEventListener("keydown", () => this.show(false), {capture: true});
    // Neither a long press nor a right click opens the browser's menu over the game.
    window.addEventListener("contextmenu", (event) => event.preventDefault());
  },
};
