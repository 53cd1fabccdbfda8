// Debian's Firefox ESR driven by puppeteer-core over WebDriver BiDi, with a window on the X server
// that DISPLAY names: headless Firefox has no WebGL without one. Its profile is the scratch
// folder given, so that nothing of the user's Firefox is read or changed.
"use strict";
const puppeteer = require("puppeteer-core");
const {animationFrames} = require("../page_lib");

const VIEWPORT = {width: 800, height: 600};
const PREFERENCES = {
  // Full screen at once, without the transition and the warning that would cover the picture.
  "full-screen-api.transition-duration.enter": "0 0",
  "full-screen-api.transition-duration.leave": "0 0",
  "full-screen-api.warning.timeout": 0,
};

// Puppeteer's BiDi keyboard knows the space bar by its character, not by its name.
const keyName = (key) => (key === "Space" ? " " : key);

async function launch({profile}) {
  if (!process.env.DISPLAY) throw new Error("Firefox needs an X server: DISPLAY is not set");
  const browser = await puppeteer.launch({
    browser: "firefox", protocol: "webDriverBiDi", executablePath: "/usr/bin/firefox-esr", headless: false,
    userDataDir: profile, defaultViewport: VIEWPORT, extraPrefsFirefox: PREFERENCES,
  });
  const page = await browser.newPage();
  const complaints = [];
  // WebGL's and WebAssembly's warnings reach Firefox's standard error alone, not WebDriver BiDi.
  // Those of the page's scripts come from the web or from no file; Firefox's own come from its
  // resource: and chrome: files.
  let said = "";
  browser.process().stderr.on("data", (chunk) => {
    const lines = (said + chunk).split("\n");
    said = lines.pop();
    for (const line of lines) {
      const found = /^JavaScript (?:warning|error): (.*?), line \d+: (.*)$/.exec(line);
      if (found && (found[1] === "" || /^https?:/.test(found[1]))) complaints.push(found[2]);
    }
  });
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warn") complaints.push(message.text());
  });
  page.on("pageerror", (error) => complaints.push(error.message));
  return {
    name: "firefox",
    touch: true,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    keyDown: (key) => page.keyboard.down(keyName(key)),
    keyUp: (key) => page.keyboard.up(keyName(key)),
    press: (key) => page.keyboard.press(keyName(key)),
    // The finger stays down for two of the page's frames, so that the game's step sees it held.
    async touchTap(x, y) {
      const finger = await page.touchscreen.touchStart(x, y);
      await animationFrames(page, 2);
      await finger.end();
    },
    click: (selector) => page.click(selector),
    screenshot: async () => Buffer.from(await page.screenshot({clip: {x: 0, y: 0, ...VIEWPORT}})),
    complaints: () => complaints.slice(),
    close: () => browser.close(),
  };
}

module.exports = {launch};
