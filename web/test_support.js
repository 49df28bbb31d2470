// What the page tests share: the game's logical screen, the served file types, waiting and tapping.
'use strict';

const kScreen = {width: 576, height: 1024};

const types = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Polls `test` every 100 ms until it gives something, or fails after `seconds`.
async function until(what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const pause = (s) => new Promise((r) => setTimeout(r, s * 1000));

// A finger on the canvas at a logical point (origin bottom-left), wherever the page placed the canvas.
async function tap(page, [x, y]) {
  const box = await (await page.$('#canvas')).boundingBox();
  await page.touchscreen.tap(box.x + (x / kScreen.width) * box.width,
                             box.y + (1 - y / kScreen.height) * box.height);
}

module.exports = {kScreen, types, until, pause, tap};
