// The page's tests in WebKit: Debian's MiniBrowser (WebKitGTK) on the tests' X display, driven by
// WebKitWebDriver with plain W3C WebDriver over HTTP. Each launch has a driver of its own on a
// free port, and the browser's home and XDG folders in the scratch profile, so that nothing of a
// run lands in the real home.
"use strict";
const childProcess = require("child_process");
const net = require("net");
const path = require("path");
const zlib = require("zlib");
const {TIMEOUT_MS, poll} = require("../page_lib");

const DRIVER = "/usr/bin/WebKitWebDriver";
const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const WIDTH = 800;
const HEIGHT = 600;
// How long a command may take: a script or a page load may take TIMEOUT_MS in the browser, and
// the driver waits without end for a browser that never comes up.
const ANSWER_MS = TIMEOUT_MS + 10000;
// The WebDriver key values of the keys the tests press; a letter stands for itself.
const KEYS = {Space: "\uE00D", Escape: "\uE00C", Enter: "\uE007", ArrowLeft: "\uE012", ArrowUp: "\uE013",
              ArrowRight: "\uE014", f: "f", p: "p"};
// The W3C name of the id that an element reference is sent under.
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// One WebDriver command; resolves to the answer's value, throws with the driver's error.
async function command(base, method, route, body) {
  const response = await fetch(base + route, {
    method, headers: {"Content-Type": "application/json; charset=utf-8"},
    body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(ANSWER_MS),
  }).catch((error) => {
    throw new Error(`WebKitWebDriver ${method} ${route}: ${error.name === "TimeoutError" ? "no answer" : error.message}`);
  });
  const {value} = await response.json();
  if (!response.ok) throw new Error(`WebKitWebDriver ${method} ${route}: ${value.error}: ${value.message}`);
  return value;
}

// The PNG's first width x height pixels, from its top-left corner. WebKit's screenshots are 8-bit
// RGB or RGBA, not interlaced; each row is unfiltered here and written again unfiltered.
function cropPng(png, width, height) {
  const header = png.subarray(16, 29);
  const [fullWidth, fullHeight] = [header.readUInt32BE(0), header.readUInt32BE(4)];
  if (fullWidth <= width && fullHeight <= height) return png;
  const [depth, colour, interlace] = [header[8], header[9], header[12]];
  const channels = {2: 3, 6: 4}[colour];
  if (depth !== 8 || channels === undefined || interlace !== 0) {
    throw new Error(`cannot crop a PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}`);
  }
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString("latin1", at + 4, at + 8) === "IDAT") data.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = fullWidth * channels;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < Math.min(height, fullHeight); ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? row[x - channels] : 0;
      const up = previous[x];
      const upLeft = x >= channels ? previous[x - channels] : 0;
      const p = left + up - upLeft;
      const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
      const paeth = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      row[x] += [0, left, up, (left + up) >> 1, paeth][filter];
    }
    rows.push(Buffer.concat([Buffer.from([0]), row.subarray(0, Math.min(width, fullWidth) * channels)]));
    previous = row;
  }
  const chunk = (type, body) => {
    const typed = Buffer.concat([Buffer.from(type, "latin1"), body]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(body.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
  };
  const newHeader = Buffer.from(header);
  newHeader.writeUInt32BE(Math.min(width, fullWidth), 0);
  newHeader.writeUInt32BE(Math.min(height, fullHeight), 4);
  return Buffer.concat([png.subarray(0, 8), chunk("IHDR", newHeader), chunk("IDAT", zlib.deflateSync(Buffer.concat(rows))),
                        chunk("IEND", Buffer.alloc(0))]);
}

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}

// Starts WebKitWebDriver and a MiniBrowser session with an 800 x 600 viewport; profile is a
// scratch folder for the browser's home.
async function launch({profile}) {
  if (!process.env.DISPLAY) throw new Error("MiniBrowser needs an X display, and DISPLAY is not set");
  const port = await freePort();
  const home = (name) => path.join(profile, name);
  // Its own process group, so that close() can end whatever of the browser outlives the session.
  const driver = childProcess.spawn(DRIVER, [`--port=${port}`], {
    detached: true, stdio: ["ignore", "ignore", "pipe"],
    env: {...process.env, HOME: profile, XDG_CONFIG_HOME: home("config"), XDG_DATA_HOME: home("data"),
          XDG_CACHE_HOME: home("cache")},
  });
  const failed = await new Promise((resolve) => {
    driver.on("spawn", () => resolve(null));
    driver.on("error", resolve);
  });
  if (failed !== null) throw new Error(`cannot start ${DRIVER}: ${failed.message}`);
  let said = "";
  driver.stderr.on("data", (chunk) => { said += chunk; });
  const base = `http://127.0.0.1:${port}`;
  let session;
  // Sends the signal to the driver's process group; false once the group is empty. The browser's
  // helper processes outlive MiniBrowser for a moment.
  const signalGroup = (signal) => {
    try {
      process.kill(-driver.pid, signal);
      return true;
    } catch (error) {
      if (error.code === "ESRCH") return false;
      throw error;
    }
  };
  // A test that ends without closing its session does not leave the browser behind.
  const endAtExit = () => signalGroup("SIGTERM");
  process.on("exit", endAtExit);
  const endDriver = async () => {
    process.off("exit", endAtExit);
    signalGroup("SIGTERM");
    await poll("WebKitWebDriver and MiniBrowser to end", () => !signalGroup(0));
  };
  try {
    await poll("WebKitWebDriver to listen", async () => {
      if (driver.exitCode !== null) throw new Error("WebKitWebDriver ended as it started");
      return (await fetch(base + "/status").then((response) => response.json(), () => null))?.value?.ready;
    });
    const {sessionId} = await command(base, "POST", "/session", {capabilities: {alwaysMatch: {
      "webkitgtk:browserOptions": {binary: MINIBROWSER, args: ["--automation"]},
      timeouts: {script: TIMEOUT_MS, pageLoad: TIMEOUT_MS},
    }}});
    session = `${base}/session/${sessionId}`;
  } catch (error) {
    await endDriver();
    throw new Error(error.message + (said === "" ? "" : "; the browser said:\n" + said));
  }
  const call = (method, route, body) => command(session, method, route, body);
  const keys = (...actions) => call("POST", "/actions", {actions: [{type: "key", id: "keyboard", actions}]});
  const key = (name) => {
    if (!(name in KEYS)) throw new Error(`no WebDriver key for ${name}`);
    return KEYS[name];
  };
  const innerSize = async () => call("POST", "/execute/sync", {script: "return [innerWidth, innerHeight];", args: []});

  const webkit = {
    name: "webkit",
    // WebKitWebDriver turns touch actions into mouse events, so the page would never see a touch.
    touch: false,
    async goto(url) {
      await call("POST", "/url", {url});
    },
    // Calls fn (sent as its source) in the page with arg; awaits what it returns.
    async evaluate(fn, arg = null) {
      const script = `const done = arguments[arguments.length - 1];
        Promise.resolve(arguments[0]).then(${fn.toString()}).then(
            (value) => done({value: value === undefined ? null : value}),
            (error) => done({error: error instanceof Error ? error.message + "\\n" + error.stack : String(error)}));`;
      const {value, error} = await call("POST", "/execute/async", {script, args: [arg]});
      if (error !== undefined) throw new Error("in the page: " + error);
      return value;
    },
    keyDown: (name) => keys({type: "keyDown", value: key(name)}),
    keyUp: (name) => keys({type: "keyUp", value: key(name)}),
    press: (name) => keys({type: "keyDown", value: key(name)}, {type: "keyUp", value: key(name)}),
    async touchTap() {
      throw new Error("WebKitWebDriver cannot touch: it turns touch actions into mouse events");
    },
    async click(selector) {
      const element = await call("POST", "/element", {using: "css selector", value: selector});
      await call("POST", `/element/${element[ELEMENT]}/click`, {});
    },
    async screenshot() {
      return cropPng(Buffer.from(await call("GET", "/screenshot"), "base64"), WIDTH, HEIGHT);
    },
    // WebKitWebDriver offers no console, and MiniBrowser's console to stdout (its setting and its
    // feature flag alike) says nothing for a page under automation.
    complaints: () => null,
    async close() {
      await call("DELETE", "").catch(() => {});
      await endDriver();
    },
  };

  try {
    // The window's rect includes MiniBrowser's toolbar: set it, measure the viewport, set it again.
    await call("POST", "/window/rect", {width: WIDTH, height: HEIGHT});
    const [width, height] = await innerSize();
    await call("POST", "/window/rect", {width: 2 * WIDTH - width, height: 2 * HEIGHT - height});
    const inner = await innerSize();
    if (inner[0] !== WIDTH || inner[1] !== HEIGHT) throw new Error(`MiniBrowser's viewport is ${inner.join(" x ")}`);
  } catch (error) {
    await webkit.close();
    throw error;
  }
  return webkit;
}

module.exports = {launch};
