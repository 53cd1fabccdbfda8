// The page where the browser lacks what Chromium has, each feature taken away from headless
// Chromium before the page's own scripts run: without ImageDecoder (Safari's case) the game
// decodes its pictures itself and the title looks the same; without full screen for a page (an
// iPhone's case: no Fullscreen API, or one that is not allowed) the touch controls offer none, F
// on the title leaves the page as it was and the game still ends cleanly; and where
// decodeAudioData refuses Ogg Vorbis (as Safari may) the game decodes the music itself and the
// title's music plays from the first key. The console stays clean throughout.
//   node fallbacks_test.js PAGE_FOLDER
"use strict";
const {inBrowser, poll, firstFrameShown, differentPixels, run} = require("./page_lib");

const [pageFolder] = process.argv.slice(2);
// Parts of the 800 x 600 title that do not move: above and below the scrolling credits.
const STILL_TITLE = [[0, 0, 800, 544], [0, 562, 800, 38]];
// Frames the game gets to act on a key before the page is looked at again.
const FRAMES_AFTER_KEY = 30;
// The touch controls' space from the page's edges, in CSS pixels (web_layout.js).
const TOUCH_GAP = 12;

// Ways a page is without full screen, each taken away before the page's scripts run.
const WITHOUT_FULL_SCREEN = [
  {what: "without the Fullscreen API", takeAway: () => {
    for (const name of ["fullscreenEnabled", "fullscreenElement", "exitFullscreen"]) delete Document.prototype[name];
    delete Element.prototype.requestFullscreen;
  }},
  {what: "with full screen not allowed", takeAway: () => {
    Object.defineProperty(Document.prototype, "fullscreenEnabled", {get: () => false});
  }},
];

function frames(page, count) {
  return page.evaluate((count) => new Promise((resolve) => {
    const next = () => (--count === 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

function pageMessage(page) {
  return page.evaluate(() => {
    const message = document.getElementById("message");
    return message.hidden ? "" : message.textContent;
  });
}

// The title's first frame, shot with the browser's pictures counted as they decode; takeAway
// runs before the page's scripts.
async function titleShot(newPage, url, takeAway) {
  const page = await newPage({viewport: {width: 800, height: 600}});
  await page.addInitScript(() => {
    window.browserDecodedPictures = 0;
    if (!("ImageDecoder" in window)) return;
    const decode = ImageDecoder.prototype.decode;
    ImageDecoder.prototype.decode = function (...options) {
      ++window.browserDecodedPictures;
      return decode.apply(this, options);
    };
  });
  if (takeAway !== undefined) await page.addInitScript(takeAway);
  await page.goto(url);
  await firstFrameShown(page);
  const decoded = await page.evaluate(() => window.browserDecodedPictures);
  const shot = await page.screenshot({clip: {x: 0, y: 0, width: 800, height: 600}});
  return {page, decoded, shot};
}

async function withoutImageDecoder(newPage, url) {
  const browser = await titleShot(newPage, url);
  if (browser.decoded === 0) throw new Error("Chromium decoded none of the pictures with ImageDecoder");
  const own = await titleShot(newPage, url, () => { delete window.ImageDecoder; });
  if (own.decoded !== 0) throw new Error("the page without ImageDecoder still used it");
  const {different, total} = await differentPixels(own.page, browser.shot, own.shot, STILL_TITLE);
  console.log(`without ImageDecoder: ${different} of ${total} title pixels differ from those of the ` +
              `${browser.decoded} pictures Chromium decoded`);
  if (different > 0) throw new Error("the title of the game's own decoder differs from the browser's");
  await browser.page.close();
  await own.page.close();
}

async function withoutFullScreen(newPage, url, {what, takeAway}) {
  const viewport = {width: 844, height: 390};
  const page = await newPage({viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
  await page.addInitScript(takeAway);
  await page.goto(url);
  await firstFrameShown(page);
  const controls = await page.evaluate(() => {
    const right = (id) => document.getElementById(id).getBoundingClientRect().right;
    return {touchShown: !document.getElementById("touch").hidden,
            fullScreenShown: !document.getElementById("full-screen").hidden,
            musicRight: right("music"), fullScreen: String(document.fullscreenElement)};
  });
  if (!controls.touchShown) throw new Error(`${what}: the touch controls are not shown`);
  if (controls.fullScreenShown) throw new Error(`${what}: the full-screen control is shown`);
  if (controls.musicRight !== viewport.width - TOUCH_GAP) {
    throw new Error(`${what}: the music control ends at ${controls.musicRight}, not in the corner`);
  }

  await page.keyboard.press("F");
  await frames(page, FRAMES_AFTER_KEY);
  const after = await page.evaluate(() => ({fullScreen: String(document.fullscreenElement),
                                            canvasShown: !document.getElementById("canvas").hidden}));
  const message = await pageMessage(page);
  if (after.fullScreen !== controls.fullScreen || !after.canvasShown || message !== "") {
    throw new Error(`${what}: F changed the page: ${JSON.stringify(after)} ${message}`);
  }
  // The game's end leaves full screen, which must not fail where there is none.
  await page.keyboard.press("Escape");
  const ended = await poll("the page to say the game has ended", () => pageMessage(page));
  if (!ended.startsWith("The game has ended.")) throw new Error(`${what}: the page says: ${ended}`);
  console.log(`${what}: no full-screen control, F on the title did nothing and the game ended cleanly`);
  await page.close();
}

async function musicRefusedByTheBrowser(newPage, url) {
  const page = await newPage({viewport: {width: 800, height: 600}});
  await page.addInitScript(() => {
    const refuse = () => Promise.reject(new DOMException("Unable to decode audio data", "EncodingError"));
    BaseAudioContext.prototype.decodeAudioData = refuse;
    OfflineAudioContext.prototype.decodeAudioData = refuse;
  });
  await page.goto(url);
  await firstFrameShown(page);
  await poll("the music decoded by the game",
             () => page.evaluate(() => Module.quorvelAudio.sounds.every((sound) => sound.buffer !== null)));
  const refused = await page.evaluate(() => Module.quorvelAudio.tracks.refused.size);
  if (refused === 0) throw new Error("the browser's decoder was not asked for the music");
  await page.keyboard.press("Shift");
  const music = await poll("the title's music", () => page.evaluate(() => {
    const audio = Module.quorvelAudio;
    const channel = audio.channels.find((channel) => channel.source !== null && audio.sounds[channel.sound].loop);
    return channel === undefined ? null : audio.sounds[channel.sound].buffer.duration;
  }));
  if (music < 1) throw new Error(`the title's music lasts ${music} s`);
  console.log(`with the browser refusing ${refused} tracks the game decoded them, and the title's ` +
              `${music.toFixed(1)} s of music plays`);
  await page.close();
}

async function main() {
  await inBrowser({folder: pageFolder}, async ({url, newPage}) => {
    await withoutImageDecoder(newPage, url);
    for (const absence of WITHOUT_FULL_SCREEN) await withoutFullScreen(newPage, url, absence);
    await musicRefusedByTheBrowser(newPage, url);
  });
}

run(main);
