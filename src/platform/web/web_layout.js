// The canvas fitted to the page in device pixels, the touch controls placed around it, full
// screen, and the moment the game's first picture is on the canvas. The page's own script sets
// the hooks and then starts it (init), so that the first placement reaches them.
const QuorvelLayout = {
  WIDTH: 800,
  HEIGHT: 600,
  // Touch controls, in CSS pixels: turning and firing, the small ones, and the space around them.
  TOUCH_BIG: 88,
  TOUCH_SMALL: 48,
  TOUCH_GAP: 12,
  // Laid out for a touch screen: at once on one, from the first touch elsewhere (forTouch).
  touchScreen: window.matchMedia("(pointer: coarse)").matches,

  // Hooks for the page's own script. onControlsPlaced(room) gets, on a touch screen, the room in
  // the controls' top row between "Leave" and "Music", as CSS offsets from the page's left, top
  // and right, and null elsewhere; onFirstFrame() is called once the game's first picture shows.
  onControlsPlaced: () => {},
  onFirstFrame: () => {},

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
    const canvas = Module.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const picture = {left: left / ratio, top: top / ratio, width: width / ratio, height: height / ratio};
    for (const side of ["left", "top", "width", "height"]) canvas.style[side] = picture[side] + "px";
    this.placeTouchControls(picture);
  },

  forTouch() {
    if (this.touchScreen) return;
    this.touchScreen = true;
    this.fit();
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
    // Where a page cannot have full screen (an iPhone's), music takes its control's corner.
    const fullScreen = this.canFullScreen();
    const rightSmall = fullScreen ? 2 : 1;
    place("leave", gap, smallTop, small);
    place("music", width - rightSmall * (small + gap), smallTop, small);
    place("full-screen", width - small - gap, smallTop, small);
    document.getElementById("full-screen").hidden = !fullScreen;
    // Pause sits under Music, away from Leave, which ends the game.
    place("pause", width - rightSmall * (small + gap), smallTop + small + gap, small);
    document.getElementById("touch").classList.toggle("over", over);
    const room = {left: 2 * gap + small, top: smallTop, right: rightSmall * (small + gap) + 2 * gap};
    this.onControlsPlaced(this.touchScreen ? room : null);
  },

  // Whether the page may go full screen: not where the browser has no Fullscreen API for pages
  // (an iPhone's) or does not allow it.
  canFullScreen() {
    return document.fullscreenEnabled === true;
  },

  setFullScreen(on) {
    if (!this.canFullScreen()) return;
    if (on && document.fullscreenElement === null) {
      document.documentElement.requestFullscreen().catch(() => {});
    } else if (!on && document.fullscreenElement !== null) {
      document.exitFullscreen().catch(() => {});
    }
  },

  // The game's first picture is on the canvas (web_platform.cpp).
  firstFrame() {
    performance.mark("quorvel-first-frame");
    this.onFirstFrame();
  },

  init() {
    this.fit();
    window.addEventListener("resize", () => this.fit());
  },
};

Module.canvas = document.getElementById("canvas");
