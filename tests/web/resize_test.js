// The page's first change of size in headless Chromium: a page that started at the game's own
// 800 x 600 draws straight into its canvas, and the first frame after the window grows or shrinks
// goes through the offscreen picture for the first time. That frame shows the game as the frames
// after it do, not a black canvas, and the console stays clean (no WebGL error).
//   node resize_test.js PAGE_FOLDER
"use strict";
const {inBrowser, poll, firstFrameShown, differentPixels, testClock, run} = require("./page_lib");
const {TITLE_TEXT} = require("./game_regions");

const [pageFolder] = process.argv.slice(2);
const FRAME_MS = 1000 / 60;
// Frames played after the first one at the new size, for the frame the first one is held against.
const LATER_FRAMES = 6;
// A frame may have this share of different pixels in the title's still words, no more.
const PIXEL_SHARE = 0.005;
// Windows the page changes to, each with the canvas it must get: twice the game's size, and
// shrunk below it.
const RESIZES = [{viewport: {width: 1700, height: 1300}, canvas: 1600},
                 {viewport: {width: 600, height: 450}, canvas: 600}];

// Pixels of the picture that are not black, as a share of all of them.
function litShare(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let lit = 0;
    for (let at = 0; at < data.length; at += 4) {
      if (data[at] + data[at + 1] + data[at + 2] > 0) ++lit;
    }
    return lit / (image.width * image.height);
  }, png.toString("base64"));
}

async function resize(newPage, url, {viewport, canvas}) {
  const page = await newPage({viewport: {width: 800, height: 600}});
  await page.addInitScript(testClock, FRAME_MS);
  await page.goto(url);
  await firstFrameShown(page);
  const before = await page.evaluate(() => document.getElementById("canvas").width);
  if (before !== 800) throw new Error(`the page started with a canvas ${before} pixels wide, not the game's 800`);
  await page.evaluate(() => window.testClock.stop());

  await page.setViewportSize(viewport);
  const box = await poll(`a canvas ${canvas} pixels wide`, () => page.evaluate((width) => {
    const element = document.getElementById("canvas");
    const r = element.getBoundingClientRect();
    return element.width === width ? {x: r.x, y: r.y, width: r.width, height: r.height} : null;
  }, canvas));
  const shot = () => page.screenshot({clip: box});
  await page.evaluate(() => window.testClock.play(1));
  const first = await shot();
  await page.evaluate((frames) => window.testClock.play(frames), LATER_FRAMES);
  const later = await shot();

  const [lit, laterLit] = [await litShare(page, first), await litShare(page, later)];
  const title = TITLE_TEXT.map((value) => Math.round(value * canvas / 800));
  const {different, total} = await differentPixels(page, first, later, [title]);
  console.log(`800 x 600 to ${viewport.width} x ${viewport.height}: the first frame at the new size has ` +
              `${(lit * 100).toFixed(1)}% of its pixels lit (later ${(laterLit * 100).toFixed(1)}%), ` +
              `${different} of ${total} in the title differ from later frames'`);
  if (laterLit === 0) throw new Error("the frames after the resize are black");
  if (lit < laterLit - PIXEL_SHARE) {
    throw new Error("the first frame after the resize is black where later ones are lit");
  }
  if (different > total * PIXEL_SHARE) throw new Error("the first frame after the resize does not show the title");
  await page.close();
}

async function main() {
  await inBrowser({folder: pageFolder}, async ({url, newPage}) => {
    for (const change of RESIZES) await resize(newPage, url, change);
  });
}

run(main);
