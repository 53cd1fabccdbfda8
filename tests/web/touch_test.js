// The page on touch screens and on a desktop, in headless Chromium: held sideways (844 x 390) and
// upright (390 x 844) at three device pixels to the CSS pixel with touch, every control has its
// name and at least 48 CSS pixels and keeps off the picture where there is room; a tap on the
// title starts a game, "Pause" pauses it under the pause sign and a second tap goes on with it,
// "Turn left" turns the gun, "Fire" fires, both go together with two fingers, a finger sliding
// off lets go, a cancelled touch lets go of everything, a key hides the controls and a touch
// brings them back, and neither pinching nor a double tap zooms or scrolls the page. The canvas is sized in device pixels: whole multiples of the game's pixels on a
// desktop, and shrunk below the game's size it keeps one-pixel details that nearest sampling
// drops. The console stays clean throughout.
//   node touch_test.js PAGE_FOLDER
"use strict";
const {inBrowser, poll, firstFrameShown, differentPixels, whitePixels, comesToRest, run} = require("./page_lib");
const {TURRET, GUN_SKY, TITLE_TEXT, PAUSE_BARS} = require("./game_regions");

const [pageFolder] = process.argv.slice(2);
const NAMES = {"turn-left": "Turn left", "turn-right": "Turn right", "fire": "Fire", "music": "Music",
               "full-screen": "Full screen", "leave": "Leave", "pause": "Pause"};
const SMALLEST_CSS_PX = 48;
// Time for the page to draw a few frames at a new size.
const DRAWN_MS = 500;
const PHONES = [{width: 844, height: 390, sideways: true}, {width: 390, height: 844, sideways: false}];

// Rectangles of the canvas and of every touch control, in CSS pixels.
function layout(page) {
  return page.evaluate((ids) => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height, label: element.getAttribute("aria-label")};
    };
    const controls = {};
    for (const id of ids) controls[id] = box(document.getElementById(id));
    const canvas = document.getElementById("canvas");
    return {canvas: box(canvas), controls, shown: !document.getElementById("touch").hidden,
            device: {width: canvas.width, height: canvas.height}, ratio: devicePixelRatio};
  }, Object.keys(NAMES));
}

const centre = (box) => ({x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2)});
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// Fingers on the touch screen through Chromium's DevTools protocol: a start or a move gives all
// the fingers now down, by identifier; an end gives the finger lifted.
class Fingers {
  constructor(session) {
    this.session = session;
    this.down = new Map();
  }
  async send(type, points) {
    await this.session.send("Input.dispatchTouchEvent", {type, touchPoints: points});
  }
  async put(id, point) {
    const type = this.down.has(id) ? "touchMove" : "touchStart";
    this.down.set(id, point);
    await this.send(type, [...this.down].map(([id, p]) => ({x: p.x, y: p.y, id})));
  }
  async lift(id) {
    const point = this.down.get(id);
    this.down.delete(id);
    await this.send("touchEnd", [{x: point.x, y: point.y, id}]);
  }
  async cancel() {
    this.down.clear();
    await this.send("touchCancel", []);
  }
}

async function checkPlacement(page, phone) {
  const seen = await layout(page);
  if (!seen.shown) throw new Error("the touch controls are not shown on a touch screen");
  const boxes = Object.entries(seen.controls);
  for (const [id, box] of boxes) {
    if (box.label !== NAMES[id]) throw new Error(`the control ${id} is named "${box.label}"`);
    if (box.width < SMALLEST_CSS_PX || box.height < SMALLEST_CSS_PX) throw new Error(`${NAMES[id]} is too small`);
    if (box.x < 0 || box.y < 0 || box.x + box.width > phone.width || box.y + box.height > phone.height) {
      throw new Error(`${NAMES[id]} is off the screen`);
    }
    if (overlap(box, seen.canvas)) throw new Error(`${NAMES[id]} covers the picture though there is room`);
    for (const [other, second] of boxes) {
      if (other !== id && overlap(box, second)) throw new Error(`${NAMES[id]} and ${NAMES[other]} overlap`);
    }
  }
  const fills = phone.sideways ? seen.canvas.height === phone.height : seen.canvas.width === phone.width;
  if (!fills) throw new Error(`the picture does not fill the screen's ${phone.sideways ? "height" : "width"}`);
  if (seen.device.width !== Math.round(seen.canvas.width * seen.ratio)) {
    throw new Error("the canvas is not sized in device pixels");
  }
  console.log(`${phone.width} x ${phone.height}: picture ${seen.canvas.width} x ${seen.canvas.height} CSS px on ` +
              `${seen.device.width} x ${seen.device.height} device px, every control named, big enough and off it`);
  return seen;
}

async function playByTouch(newPage, url, phone) {
  const page = await newPage({viewport: {width: phone.width, height: phone.height}, deviceScaleFactor: 3,
                              hasTouch: true, isMobile: true});
  const context = page.context();
  await page.goto(url);
  await firstFrameShown(page);
  const seen = await checkPlacement(page, phone);
  const fingers = new Fingers(await context.newCDPSession(page));
  // The picture in game pixels: screenshots of the canvas scaled back to 800 x 600.
  const shot = () => page.screenshot({clip: seen.canvas, scale: "css"}).then((png) => png);
  const scaled = (region) => region.map((value) => Math.round(value * seen.canvas.width / 800));
  const changes = async (what, region) => {
    const before = await shot();
    await poll(what, async () => (await differentPixels(page, before, await shot(), [scaled(region)])).different > 0);
  };
  // What the last input did may still show for a few frames of a busy machine; then nothing
  // there moves, where a control still held would go on turning or firing.
  const stays = (what, region) => comesToRest(page, shot, what, scaled(region));
  const control = (id) => centre(seen.controls[id]);

  const title = await shot();
  await fingers.put(1, centre(seen.canvas));
  // The tap also shows "Watch a replay", clear of every touch control.
  const watch = await page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect();
    const button = box(document.getElementById("watch"));
    const overlaps = [...document.querySelectorAll("#touch button")].map(box).filter((control) =>
      control.left < button.right && button.left < control.right && control.top < button.bottom && button.top < control.bottom);
    return {shown: !document.getElementById("bar").hidden && button.width > 0, overlaps: overlaps.length};
  });
  if (!watch.shown || watch.overlaps > 0) throw new Error(`"Watch a replay" after a tap: ${JSON.stringify(watch)}`);
  await poll("a tap on the title to start a game",
             async () => (await differentPixels(page, title, await shot(), [scaled(TITLE_TEXT)])).different > 0);
  await fingers.lift(1);

  // Pause pauses the game under the pause sign, and the next tap goes on with it.
  const signShown = async () => {
    const {white, total} = await whitePixels(page, await shot(), PAUSE_BARS.map(scaled));
    return white >= total * 0.95;
  };
  await fingers.put(1, control("pause"));
  await fingers.lift(1);
  await poll("a tap on Pause to pause the game", signShown);
  await fingers.put(1, control("pause"));
  await fingers.lift(1);
  await poll("a tap on Pause to go on with the game", async () => !(await signShown()));
  console.log("a tap on Pause paused the game and the next went on with it");

  // The gun turns with Turn left held, and fires with a second finger.
  await fingers.put(1, control("turn-left"));
  await changes("holding Turn left to turn the gun", TURRET);
  await fingers.put(2, control("fire"));
  await changes("Fire to fire beside Turn left", GUN_SKY);
  await fingers.lift(1);
  // Sliding to where there is no control lets go of Fire.
  const empty = phone.sideways ? {x: Math.round(seen.canvas.x / 2), y: Math.round(phone.height / 2)}
                               : {x: Math.round(phone.width / 2), y: seen.controls["turn-left"].y - 20};
  await fingers.put(2, empty);
  await stays("the gun fired on after the finger slid off Fire", TURRET);
  await fingers.lift(2);
  await fingers.put(1, control("turn-right"));
  await changes("holding Turn right to turn the gun", TURRET);
  await fingers.put(2, control("fire"));
  await changes("Fire to fire beside Turn right", GUN_SKY);
  await fingers.cancel();
  await stays("the gun fired on after the touch was cancelled", TURRET);
  console.log("a tap started a game; turning and firing went together; sliding off and a cancel let go");

  // Neither a pinch nor a double tap zooms, and nothing scrolls.
  const middle = centre(seen.canvas);
  await fingers.put(1, {x: middle.x - 10, y: middle.y});
  await fingers.put(2, {x: middle.x + 10, y: middle.y});
  await fingers.put(1, {x: middle.x - 60, y: middle.y - 40});
  await fingers.put(2, {x: middle.x + 60, y: middle.y + 40});
  await fingers.cancel();
  for (let tap = 0; tap < 2; ++tap) {
    await fingers.put(1, middle);
    await fingers.lift(1);
  }
  const view = await page.evaluate(() => ({scale: visualViewport.scale, x: scrollX, y: scrollY,
                                            wide: document.documentElement.scrollWidth > innerWidth,
                                            tall: document.documentElement.scrollHeight > innerHeight}));
  if (view.scale !== 1 || view.x !== 0 || view.y !== 0 || view.wide || view.tall) {
    throw new Error(`the page zoomed or scrolled: ${JSON.stringify(view)}`);
  }

  await page.keyboard.press("ArrowLeft");
  if ((await layout(page)).shown) throw new Error("a key did not hide the touch controls");
  await fingers.put(1, empty);
  await fingers.lift(1);
  if (!(await layout(page)).shown) throw new Error("a touch did not bring the touch controls back");
  console.log("no zoom or scroll; a key hid the controls and a touch brought them back");
  await context.close();
}

// Mean difference of each channel between two pictures of the same size, over the region.
function meanDifference(page, first, second, region) {
  return page.evaluate(async ({first, second, region}) => {
    const pixels = async (source) => {
      const [x, y, width, height] = region;
      const canvas = new OffscreenCanvas(width, height);
      const context = canvas.getContext("2d");
      context.drawImage(source, x, y, width, height, 0, 0, width, height);
      return context.getImageData(0, 0, width, height).data;
    };
    const load = async (base64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      return image;
    };
    const [a, b] = [await pixels(await load(first)), await pixels(await load(second))];
    let sum = 0;
    for (let i = 0; i < a.length; i += 4) {
      for (let c = 0; c < 3; ++c) sum += Math.abs(a[i + c] - b[i + c]);
    }
    return sum / (a.length / 4 * 3);
  }, {first: first.toString("base64"), second: second.toString("base64"), region});
}

// The title drawn by the browser at the given size from a picture of the game's size, smoothly
// or by nearest sampling.
function resampled(page, png, width, height, smooth) {
  return page.evaluate(async ({base64, width, height, smooth}) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    context.imageSmoothingEnabled = smooth;
    context.imageSmoothingQuality = "high";
    context.drawImage(image, 0, 0, width, height);
    return canvas.toDataURL("image/png").slice("data:image/png;base64,".length);
  }, {base64: png.toString("base64"), width, height, smooth}).then((base64) => Buffer.from(base64, "base64"));
}

async function checkSharpness(newPage, url) {
  const page = await newPage({viewport: {width: 1700, height: 1300}});
  await page.goto(url);
  await firstFrameShown(page);
  let seen = await layout(page);
  if (seen.shown) throw new Error("the touch controls show on a desktop");
  if (seen.device.width !== 1600 || seen.canvas.width !== 1600) {
    throw new Error(`a desktop of 1700 x 1300 gets a canvas of ${seen.device.width} device px, not twice the game's`);
  }
  // At twice the game's size every game pixel is a square of four equal device pixels.
  const double = await page.screenshot({clip: seen.canvas});
  const unequal = await page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    canvas.getContext("2d").drawImage(image, 0, 0);
    const data = canvas.getContext("2d").getImageData(0, 0, image.width, image.height).data;
    let count = 0;
    for (let y = 0; y < image.height; y += 2) {
      for (let x = 0; x < image.width; x += 2) {
        const at = (dx, dy) => ((y + dy) * image.width + x + dx) * 4;
        for (const other of [at(1, 0), at(0, 1), at(1, 1)]) {
          if (data[at(0, 0)] !== data[other] || data[at(0, 0) + 1] !== data[other + 1]) ++count;
        }
      }
    }
    return count;
  }, double.toString("base64"));
  // The credits scroll and the screenshot is not taken at one instant of the game; a blurred
  // picture would differ almost everywhere.
  if (unequal > 2000) throw new Error(`twice the game's size is not sharp: ${unequal} uneven game pixels`);
  console.log(`at twice the game's size every game pixel is a 2 x 2 square (${unequal} mismatches while moving)`);

  await page.setViewportSize({width: 800, height: 600});
  await poll("a canvas of the game's size", async () => (await layout(page)).device.width === 800);
  await new Promise((resolve) => setTimeout(resolve, DRAWN_MS));
  const full = await page.screenshot({clip: {x: 0, y: 0, width: 800, height: 600}});
  await page.setViewportSize({width: 600, height: 450});
  await poll("a canvas shrunk to 600 x 450", async () => (await layout(page)).device.width === 600);
  await new Promise((resolve) => setTimeout(resolve, DRAWN_MS));
  const small = await page.screenshot({clip: {x: 0, y: 0, width: 600, height: 450}});
  // The title's words and the gun, which do not move: drawn smaller, their one-pixel strokes must
  // be blended in as a smooth shrink blends them, not dropped as nearest sampling drops rows.
  const still = [150, 75, 300, 120];
  const smooth = await meanDifference(page, small, await resampled(page, full, 600, 450, true), still);
  const nearest = await meanDifference(page, small, await resampled(page, full, 600, 450, false), still);
  console.log(`shrunk to 600 x 450: ${smooth.toFixed(1)} from a smooth shrink, ${nearest.toFixed(1)} from nearest`);
  if (!(smooth * 2 < nearest)) throw new Error("the shrunk picture drops details as nearest sampling does");
  await page.close();
}

async function main() {
  await inBrowser({folder: pageFolder}, async ({url, newPage}) => {
    for (const phone of PHONES) await playByTouch(newPage, url, phone);
    await checkSharpness(newPage, url);
  });
}

run(main);
