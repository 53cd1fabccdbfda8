// The game's page beside bare_page.html, a bare WebGL 2 page that draws the title's work, in one
// headless Chromium run: frames a second and CPU (all of Chromium's processes, % of one core, and
// milliseconds of it per frame) over SECONDS after a warm-up, for the title on a desktop and with
// the touch controls beside and over the picture; the first title frame of a visit from the
// browser's cache and of one served by the service worker, median of VISITS; and the page's
// weight, raw and gzipped.
//   node bench/web/page_figures.js PAGE_FOLDER [SECONDS] [VISITS]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const {serve, launch, poll, firstFrameShown} = require("../../tests/web/page_lib");

const [pageFolder, secondsArgument, visitsArgument] = process.argv.slice(2);
const SECONDS = Number(secondsArgument || 10);
const VISITS = Number(visitsArgument || 5);
const WARM_UP_MS = 3000;
const TICKS_PER_SECOND = 100;
const VIEWS = [
  {name: "desktop 800 x 600", viewport: {width: 800, height: 600}},
  {name: "touch, controls beside (844 x 390 x 3)", viewport: {width: 844, height: 390}, deviceScaleFactor: 3,
   hasTouch: true, isMobile: true},
  {name: "touch, controls over (640 x 480)", viewport: {width: 640, height: 480}, hasTouch: true, isMobile: true},
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

// CPU ticks of every process below this one: Chromium's browser, GPU, renderer and utility processes.
function chromiumTicks() {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = fs.readFileSync(`/proc/${entry}/stat`, "utf8").replace(/^.*\) /, "").split(" ");
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // The process ended while it was read.
    }
  }
  let total = 0;
  for (const [pid, count] of ticks) {
    for (let up = parents.get(pid); up !== undefined && up > 1; up = parents.get(up)) {
      if (up === process.pid) {
        total += count;
        break;
      }
    }
  }
  return total;
}

async function running(browser, url, view) {
  const {name, ...options} = view;
  const context = await browser.newContext({...options, serviceWorkers: "block"});
  const page = await context.newPage();
  await page.goto(url);
  await firstFrameShown(page);
  await new Promise((resolve) => setTimeout(resolve, WARM_UP_MS));
  await page.evaluate(() => {
    window.benchFrames = 0;
    const count = () => {
      ++window.benchFrames;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const ticksBefore = chromiumTicks();
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
  const frames = await page.evaluate(() => window.benchFrames);
  const elapsed = (Date.now() - start) / 1000;
  const cpu = (chromiumTicks() - ticksBefore) / TICKS_PER_SECOND / elapsed * 100;
  await context.close();
  return {fps: frames / elapsed, cpu, cpuPerFrame: cpu * 10 / (frames / elapsed)};
}

// Milliseconds from navigation to the first title frame, median of VISITS after a first visit.
async function visits(browser, url, serviceWorkers) {
  const context = await browser.newContext({viewport: {width: 800, height: 600}, serviceWorkers});
  const first = await context.newPage();
  await first.goto(url);
  await firstFrameShown(first);
  if (serviceWorkers === "allow") {
    await poll("the service worker", () => first.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration !== undefined && registration.active !== null;
    }));
  }
  await first.close();
  const times = [];
  for (let visit = 0; visit < VISITS; ++visit) {
    const page = await context.newPage();
    await page.goto(url);
    times.push(await firstFrameShown(page));
    if (serviceWorkers === "allow" &&
        !(await page.evaluate(() => navigator.serviceWorker.controller !== null))) {
      throw new Error("a visit was not served by the service worker");
    }
    await page.close();
  }
  await context.close();
  return median(times);
}

function weight(folder) {
  let raw = 0;
  let gzipped = 0;
  for (const file of fs.readdirSync(folder)) {
    const bytes = fs.readFileSync(path.join(folder, file));
    raw += bytes.length;
    gzipped += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {raw, gzipped};
}

async function main() {
  // One site: the game's page in /game/ and the bare page in /bare/.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-figures-"));
  fs.symlinkSync(path.resolve(pageFolder), path.join(site, "game"));
  fs.symlinkSync(__dirname, path.join(site, "bare"));
  const server = await serve(site, (name) => name === "/bare/" ? "/bare/bare_page.html" : name, 3600);
  const url = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  const percent = (value) => value.toFixed(0) + " %";
  try {
    for (const view of VIEWS) {
      const bare = await running(browser, `${url}/bare/`, view);
      const game = await running(browser, `${url}/game/`, view);
      // Where both pages keep every core busy, CPU % says only that; its time per frame tells them apart.
      console.log(`${view.name}: frames a second: game ${game.fps.toFixed(1)}, bare ${bare.fps.toFixed(1)}; ` +
                  `CPU: game ${percent(game.cpu)}, bare ${percent(bare.cpu)}, ` +
                  `ratio ${(game.cpu / bare.cpu).toFixed(2)}; ` +
                  `CPU per frame: game ${game.cpuPerFrame.toFixed(1)} ms, bare ${bare.cpuPerFrame.toFixed(1)} ms`);
    }
    const bareCached = await visits(browser, `${url}/bare/`, "block");
    const gameCached = await visits(browser, `${url}/game/`, "block");
    console.log(`first title frame of a cached visit, median of ${VISITS}: game ${gameCached.toFixed(0)} ms, ` +
                `bare ${bareCached.toFixed(0)} ms, difference ${(gameCached - bareCached).toFixed(0)} ms`);
    const gameWorker = await visits(browser, `${url}/game/`, "allow");
    console.log(`first title frame of a visit served by the service worker, median of ${VISITS}: ` +
                `game ${gameWorker.toFixed(0)} ms, bare (cached) ${bareCached.toFixed(0)} ms, ` +
                `difference ${(gameWorker - bareCached).toFixed(0)} ms`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(site, {recursive: true, force: true});
  }
  const {raw, gzipped} = weight(pageFolder);
  console.log(`page weight: ${(raw / 1024).toFixed(0)} KiB raw, ${(gzipped / 1024).toFixed(0)} KiB gzipped`);
}

main().catch((error) => {
  console.error("page_figures: " + error.message);
  process.exitCode = 1;
});
