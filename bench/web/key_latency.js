// How soon the game's page answers a key, beside bare_page.html, a bare WebGL 2 page that reads
// its keys in its animation frame, in one headless Chromium. Keys go in through the DevTools
// protocol (Space and Escape in turn, at random moments); a script put into each page before its
// own reads, after each animation frame that drew while a key waits, the canvas's pixels where
// the title's text lies (the bare page's glyphs), and times from the key event's own time stamp
// to the end of the drawing of the first frame that shows the change: the title giving way to a
// game, and coming back. It also
// counts the frames that began after the key had arrived and still did not show it: a page that
// reads in each frame the keys that came before it has none. The pages take turns, PRESSES
// presses each a round, for ROUNDS rounds; each line gives the median, the 90th percentile and
// the maximum in ms.
//   node bench/web/key_latency.js PAGE_FOLDER [ROUNDS] [PRESSES]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {serve, launch, poll, firstFrameShown} = require("../../tests/web/page_lib");

const [pageFolder, roundsArgument, pressesArgument] = process.argv.slice(2);
const ROUNDS = Number(roundsArgument || 4);
const PRESSES = Number(pressesArgument || 10);
const WARM_UP_MS = 2000;
const TIMEOUT_MS = 2000;
// Where each page draws what the keys change, in the game's 800 x 600 pixels.
const PAGES = [
  {name: "game's page", address: "/game/", area: [306, 288, 200, 56]},
  {name: "bare page", address: "/bare/", area: [260, 290, 280, 36]},
];

// Runs in the page before its own scripts.
function probe() {
  const state = {gl: null, drew: false, frames: 0, start: null, armed: null};
  window.keyProbe = state;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    const context = getContext.call(this, type, attributes);
    if (type === "webgl2" && context !== null && state.gl === null) {
      state.gl = context;
      for (const name of ["drawArrays", "drawElements"]) {
        const draw = context[name].bind(context);
        context[name] = (...args) => {
          state.drew = true;
          draw(...args);
        };
      }
    }
    return context;
  };
  window.addEventListener("keydown", (event) => {
    if (state.armed !== null && state.armed.keyTime === null) {
      state.armed.keyTime = event.timeStamp;
      state.armed.framesBefore = state.frames;
    }
  }, {capture: true});

  // The area's pixels as the frame just drawn left them in the canvas's buffer.
  const area = () => {
    const gl = state.gl;
    const scale = gl.canvas.width / 800;
    const [x, y, width, height] = state.area.map((value) => Math.round(value * scale));
    const pixels = new Uint8Array(width * height * 4);
    const bound = gl.getParameter(gl.READ_FRAMEBUFFER_BINDING);
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
    gl.readPixels(x, gl.canvas.height - y - height, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, bound);
    return pixels;
  };
  const same = (a, b) => a.length === b.length && a.every((value, index) => value === b[index]);

  // Pixels are read back only while a key waits for its answer: reading makes the frame wait for
  // the GPU, which would slow every frame. The time taken is that of the picture finished.
  const afterFrame = (began) => {
    if (!state.drew || state.gl === null || state.area === null) return;
    const drawn = performance.now();
    state.drew = false;
    ++state.frames;
    if (state.start === null) {
      state.start = area();
      return;
    }
    const armed = state.armed;
    if (armed === null || armed.keyTime === null || armed.answer !== null) return;
    if (same(area(), state.start) !== armed.leaving) {
      armed.answer = {ms: drawn - armed.keyTime, drawingMs: drawn - began,
                      framesMissed: state.frames - armed.framesBefore - 1};
    }
  };
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    const began = performance.now();
    callback(time);
    afterFrame(began);
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One round of presses on a fresh page: their answers (null: none within the time-out), and the
// frames drawn and seconds taken meanwhile.
async function round(browser, url, page) {
  const context = await browser.newContext({viewport: {width: 800, height: 600}, serviceWorkers: "block"});
  await context.addInitScript(probe);
  const tab = await context.newPage();
  await tab.goto(url + page.address);
  await firstFrameShown(tab);
  await sleep(WARM_UP_MS);
  await tab.evaluate((area) => {
    window.keyProbe.area = area;
  }, page.area);
  await poll("the page's picture", () => tab.evaluate(() => window.keyProbe.start !== null));
  const answers = [];
  const framesBefore = await tab.evaluate(() => window.keyProbe.frames);
  const start = Date.now();
  for (let press = 0; press < PRESSES; ++press) {
    await sleep(300 + Math.random() * 400);
    const leaving = press % 2 === 0;
    const key = leaving ? "Space" : "Escape";
    await tab.evaluate((leaving) => {
      window.keyProbe.armed = {leaving, keyTime: null, framesBefore: 0, answer: null};
    }, leaving);
    await tab.keyboard.down(key);
    const deadline = Date.now() + TIMEOUT_MS;
    let answer = null;
    while (answer === null && Date.now() < deadline) {
      answer = await tab.evaluate(() => window.keyProbe.armed.answer);
      if (answer === null) await sleep(20);
    }
    await tab.keyboard.up(key);
    answers.push(answer);
  }
  const frames = await tab.evaluate(() => window.keyProbe.frames) - framesBefore;
  await context.close();
  return {answers, frames, seconds: (Date.now() - start) / 1000};
}

function summary(name, rounds) {
  const answers = rounds.flatMap((one) => one.answers);
  const fps = rounds.reduce((sum, one) => sum + one.frames, 0) / rounds.reduce((sum, one) => sum + one.seconds, 0);
  const answered = answers.filter((answer) => answer !== null);
  const times = answered.map((answer) => answer.ms).sort((a, b) => a - b);
  const at = (share) => times[Math.min(times.length - 1, Math.ceil(times.length * share) - 1)];
  const drawing = answered.map((answer) => answer.drawingMs).sort((a, b) => a - b);
  const missed = answers.filter((answer) => answer !== null && answer.framesMissed > 0).length;
  return `  ${name}: ${times.length} presses, median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, ` +
         `max ${times[times.length - 1].toFixed(1)} ms, ${answers.length - times.length} without an answer, ` +
         `${missed} shown a frame or more after one that could have read the key; of the median, ` +
         `${drawing[Math.floor((drawing.length - 1) / 2)].toFixed(1)} ms from the frame's start to its picture; ` +
         `${fps.toFixed(1)} frames/s`;
}

async function main() {
  // One site: the game's page in /game/ and the bare page in /bare/.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-keys-"));
  fs.symlinkSync(path.resolve(pageFolder), path.join(site, "game"));
  fs.symlinkSync(__dirname, path.join(site, "bare"));
  const server = await serve(site, (name) => name === "/bare/" ? "/bare/bare_page.html" : name);
  const url = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  const rounds = PAGES.map(() => []);
  try {
    for (let turn = 0; turn < ROUNDS; ++turn) {
      for (const [index, page] of PAGES.entries()) rounds[index].push(await round(browser, url, page));
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(site, {recursive: true, force: true});
  }
  console.log(`key to picture in headless Chromium, ${ROUNDS} rounds of ${PRESSES} presses, pages in turn ` +
              `(load: ${os.loadavg().map((load) => load.toFixed(2)).join(", ")})`);
  PAGES.forEach((page, index) => console.log(summary(page.name, rounds[index])));
  if (process.env.KEY_LATENCY_RAW) {
    PAGES.forEach((page, index) => console.log(page.name, JSON.stringify(rounds[index])));
  }
}

main().catch((error) => {
  console.error("key_latency: " + error.message);
  process.exitCode = 1;
});
