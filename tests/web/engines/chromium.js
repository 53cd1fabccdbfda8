// Debian's headless Chromium driven by playwright-core, with the switches of the page's other
// tests and a profile in the scratch folder given. Touch goes through Chromium's DevTools
// protocol, which makes real touch events.
"use strict";
const {launchWithProfile, watchConsole, animationFrames} = require("../page_lib");

const VIEWPORT = {width: 800, height: 600};

async function launch({profile}) {
  const context = await launchWithProfile(profile, {viewport: VIEWPORT});
  const page = context.pages()[0] || await context.newPage();
  const complaints = [];
  watchConsole(page, complaints);
  const devTools = await context.newCDPSession(page);
  const touch = (type, points) => devTools.send("Input.dispatchTouchEvent", {type, touchPoints: points});
  return {
    name: "chromium",
    touch: true,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    keyDown: (key) => page.keyboard.down(key),
    keyUp: (key) => page.keyboard.up(key),
    press: (key) => page.keyboard.press(key),
    // The finger stays down for two of the page's frames, so that the game's step sees it held.
    async touchTap(x, y) {
      await touch("touchStart", [{x, y, id: 1}]);
      await animationFrames(page, 2);
      await touch("touchEnd", []);
    },
    click: (selector) => page.click(selector),
    screenshot: () => page.screenshot({clip: {x: 0, y: 0, ...VIEWPORT}}),
    complaints: () => complaints.slice(),
    close: () => context.close(),
  };
}

module.exports = {launch};
