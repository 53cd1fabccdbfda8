// What the page's tests share: the page served from this machine, Debian's headless Chromium,
// polling with a generous time-out, the console watched for complaints, pictures compared.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");

const TIMEOUT_MS = 120000;
// A pixel counts as different when a channel is further off than this.
const CHANNEL_TOLERANCE = 16;

const CHROMIUM_ARGS = [
  "--no-sandbox", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync",
  // WebGL 2 and the compositor both on SwiftShader in the GPU process. With --disable-gpu the
  // compositor reads every WebGL frame back and Chromium warns about it on the console.
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
];

const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".data": "application/octet-stream", ".json": "application/manifest+json", ".png": "image/png"};

// Serves a folder on a free port of 127.0.0.1; route(name) may rename a path or refuse it (null).
// With cacheSeconds the browser may keep every answer that long, as a static host lets it.
function serve(folder, route = (name) => name, cacheSeconds = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const asked = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const name = route(asked);
    const file = name === null ? "" : path.join(root, name.endsWith("/") ? name + "index.html" : path.normalize(name));
    fs.readFile(file, (error, bytes) => {
      if (name === null || error !== null || !file.startsWith(root)) {
        response.writeHead(404).end();
        return;
      }
      const headers = {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream"};
      if (cacheSeconds > 0) headers["Cache-Control"] = `max-age=${cacheSeconds}`;
      response.writeHead(200, headers).end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const LAUNCH = {executablePath: "/usr/bin/chromium", headless: true, args: CHROMIUM_ARGS};

function launch() {
  return chromium.launch(LAUNCH);
}

// A browser with a profile in the folder, as a player's is: Chromium offers to install pages
// only outside incognito windows, which plain launches are. Options are Playwright's for the
// context, such as its pages' viewport.
function launchWithProfile(folder, options = {}) {
  return chromium.launchPersistentContext(folder, {...LAUNCH, ...options});
}

// A browser with a profile in the folder whose pages can be hidden, as a player's are when their
// window is minimised: the pages that Playwright opens itself it keeps focused, and so shown
// whatever their window does. Chromium is started here, with the same switches, and Playwright
// attaches to it without its defaults; the pages of its default context are the test's.
// Returns the browser and its process.
async function launchHideable(folder) {
  const args = ["--headless", "--remote-debugging-port=0", `--user-data-dir=${folder}`, ...CHROMIUM_ARGS, "about:blank"];
  const started = childProcess.spawn(LAUNCH.executablePath, args, {stdio: ["ignore", "ignore", "pipe"]});
  let said = "";
  const endpoint = await new Promise((resolve, reject) => {
    started.stderr.on("data", (chunk) => {
      said += chunk;
      const found = /DevTools listening on (ws:\S+)/.exec(said);
      if (found) resolve(found[1]);
    });
    started.on("exit", () => reject(new Error("Chromium ended as it started: " + said)));
  });
  return {browser: await chromium.connectOverCDP(endpoint, {noDefaults: true}), process: started};
}

async function poll(what, check) {
  const deadline = Date.now() + TIMEOUT_MS;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) throw new Error("timed out waiting for " + what);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Errors and warnings on a page's console, and its uncaught errors, go into complaints.
function watchConsole(page, complaints) {
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") complaints.push(message.text());
  });
  page.on("pageerror", (error) => complaints.push(error.message));
}

// The page's caches by name, with the addresses each holds.
function cacheContents(page) {
  return page.evaluate(async () => {
    const found = {};
    for (const name of await window.caches.keys()) {
      found[name] = (await (await window.caches.open(name)).keys()).map((request) => request.url);
    }
    return found;
  });
}

function firstFrameShown(page) {
  return poll("the first frame", () => page.evaluate(() => {
    const mark = performance.getEntriesByName("quorvel-first-frame")[0];
    return mark === undefined ? 0 : mark.startTime;
  }));
}

// Pixels that differ between two PNG pictures of the same size inside the regions (x, y, width,
// height each), counted by the browser itself.
async function differentPixels(page, first, second, regions) {
  return page.evaluate(async ({first, second, regions, tolerance}) => {
    const pixels = async (base64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return {data: context.getImageData(0, 0, image.width, image.height).data, width: image.width,
              height: image.height};
    };
    const [a, b] = [await pixels(first), await pixels(second)];
    let different = 0;
    let total = 0;
    // Regions scaled to a picture of another size may reach past its edges by a rounding.
    for (const [left, top, width, height] of regions) {
      for (let y = top; y < Math.min(top + height, a.height); ++y) {
        for (let x = left; x < Math.min(left + width, a.width); ++x) {
          const at = (y * a.width + x) * 4;
          ++total;
          for (let c = 0; c < 3; ++c) {
            if (Math.abs(a.data[at + c] - b.data[at + c]) > tolerance) {
              ++different;
              break;
            }
          }
        }
      }
    }
    return {different, total};
  }, {first: first.toString("base64"), second: second.toString("base64"), regions, tolerance: CHANNEL_TOLERANCE});
}

// Pixels of a PNG picture inside the regions (x, y, width, height each) that are white, every
// channel within the tolerance, counted by the browser itself.
async function whitePixels(page, picture, regions) {
  return page.evaluate(async ({picture, regions, tolerance}) => {
    const image = new Image();
    image.src = "data:image/png;base64," + picture;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let white = 0;
    let total = 0;
    for (const [left, top, width, height] of regions) {
      for (let y = top; y < Math.min(top + height, image.height); ++y) {
        for (let x = left; x < Math.min(left + width, image.width); ++x) {
          const at = (y * image.width + x) * 4;
          ++total;
          if ([0, 1, 2].every((c) => data[at + c] >= 255 - tolerance)) ++white;
        }
      }
    }
    return {white, total};
  }, {picture: picture.toString("base64"), regions, tolerance: CHANNEL_TOLERANCE});
}

// How long a part of the picture must stay as it was to count as at rest, and how long it may
// take to get there. The page must also have drawn STILL_FRAMES frames meanwhile: a busy machine
// can hold a page's frames back for longer than STILL_MS, and a picture that was not redrawn has
// not stayed still.
const STILL_MS = 400;
const STILL_FRAMES = 24;
const REST_LIMIT_MS = 10000;

// Resolves once the page has run count more animation frames.
function animationFrames(page, count) {
  return page.evaluate((count) => new Promise((resolve) => {
    const next = () => (--count === 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// Waits STILL_MS and until the page has run STILL_FRAMES animation frames.
function stillWait(page) {
  return Promise.all([new Promise((resolve) => setTimeout(resolve, STILL_MS)), animationFrames(page, STILL_FRAMES)]);
}

// Waits until the region (game pixels, in the pictures shot() takes) stays as it was over a
// stillWait; throws with what when it still moves after REST_LIMIT_MS.
async function comesToRest(page, shot, what, region) {
  const deadline = Date.now() + REST_LIMIT_MS;
  let before = await shot();
  for (;;) {
    await stillWait(page);
    const now = await shot();
    if ((await differentPixels(page, before, now, [region])).different === 0) return;
    if (Date.now() > deadline) throw new Error(what);
    before = now;
  }
}

// Throws with what if the region changes at all within four stillWaits.
async function staysStill(page, shot, what, region) {
  const first = await shot();
  for (let look = 0; look < 4; ++look) {
    await stillWait(page);
    if ((await differentPixels(page, first, await shot(), [region])).different > 0) throw new Error(what);
  }
}

// The page's clock, installed before the page's scripts run (page.addInitScript(testClock, ms))
// and stopped by the test once the page is ready (window.testClock.stop()): from then on the
// page's animation frames run only when the test plays them (window.testClock.play(frames)), each
// frameMilliseconds later on the clock than the one before.
function testClock(frameMilliseconds) {
  const realNow = performance.now.bind(performance);
  const realFrame = window.requestAnimationFrame.bind(window);
  let stoppedAt = null;
  let waiting = [];
  performance.now = () => (stoppedAt === null ? realNow() : stoppedAt);
  window.requestAnimationFrame = (callback) => {
    if (stoppedAt !== null) return waiting.push(callback);
    // One asked for before the clock stopped and due after it waits for the test as well.
    return realFrame((time) => (stoppedAt === null ? callback(time) : waiting.push(callback)));
  };
  window.testClock = {
    stop() { stoppedAt = realNow(); },
    async play(frames) {
      while (waiting.length === 0) await new Promise((resolve) => realFrame(resolve));
      for (let frame = 0; frame < frames; ++frame) {
        stoppedAt += frameMilliseconds;
        const due = waiting;
        waiting = [];
        for (const callback of due) callback(stoppedAt);
      }
    },
  };
}

// Runs test(scratch) with a fresh scratch folder, which goes afterwards.
async function withScratch(test) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "quorvel-web-"));
  try {
    return await test(scratch);
  } finally {
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

// Serves folder as serve() does, starts headless Chromium (with a profile in that folder when
// profile is given; one whose pages can be hidden, as launchHideable's, when hideable is set too)
// and runs test({url, browser, newPage}); newPage(options) opens a page whose console is watched
// (of the options, a hideable browser's pages take the viewport alone). Closes everything, then
// throws if any page's console was not clean.
async function inBrowser({folder, route, cacheSeconds, profile, hideable}, test) {
  const server = await serve(folder, route, cacheSeconds);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const complaints = [];
  let browser = null;
  let hideableProcess = null;
  if (hideable) {
    ({browser, process: hideableProcess} = await launchHideable(profile));
  } else {
    browser = profile === undefined ? await launch() : await launchWithProfile(profile);
  }
  const newPage = async (options = {}) => {
    let page = null;
    if (hideable) {
      page = await browser.contexts()[0].newPage();
      if (options.viewport) await page.setViewportSize(options.viewport);
    } else {
      page = await browser.newPage(options);
    }
    watchConsole(page, complaints);
    return page;
  };
  try {
    await test({url, browser, newPage});
  } finally {
    // Playwright only lets go of a browser it attached to; Chromium is asked to close, which
    // ends its helper processes before it, so that its profile can go.
    if (hideableProcess !== null && hideableProcess.exitCode === null) {
      const ended = new Promise((resolve) => hideableProcess.on("exit", resolve));
      await (await browser.newBrowserCDPSession()).send("Browser.close").catch(() => {});
      await ended;
    }
    await browser.close();
    server.close();
  }
  if (complaints.length > 0) throw new Error("the console was not clean:\n" + complaints.join("\n"));
  console.log("the console stayed clean");
}

// Runs a test's main and reports it in the form the test command counts.
function run(main) {
  main().then(() => console.log("1 passed, 0 failed"), (error) => {
    console.error("FAIL: " + error.message);
    console.log("0 passed, 1 failed");
    process.exitCode = 1;
  });
}

module.exports = {TIMEOUT_MS, serve, launch, launchWithProfile, poll, watchConsole, cacheContents, firstFrameShown,
                  differentPixels, whitePixels, animationFrames, comesToRest, staysStill, testClock, withScratch,
                  inBrowser, run};
