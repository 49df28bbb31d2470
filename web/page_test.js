// The page test: the browser build in Debian's headless Chromium, driven as a player on a phone would.
//   node web/page_test.js BUILD_WEB_SRC NATIVE_PLUMAGE NATIVE_CONTENT
// Loads the page, taps through the settings (music off) to a salon, compares the salon with the native
// game's picture of it, reloads and finds the setting kept; plays every scene by taps, the back key as
// Esc and as the browser's back; then the pages for a browser without WebAssembly SIMD or tail calls,
// and for storage that is denied or full.
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {kScreen, types, until, pause, tap} = require('./test_support');

const [pageDir, nativeGame, nativeContent] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'plumage-page-'));
// Logical points (origin bottom-left) of what the test taps, where the native game places them (read
// from its `locate` lines by nativePicture): the first day's gift box and its message's button, the
// settings, the music switch, the panel's close button and the make-up card.
let kGift, kGiftOk, kSettings, kMusic, kClose, kMakeUp;

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = name === 'native.png' ? path.join(work, 'native.png') : path.join(pageDir, name);
    if (!file.startsWith(pageDir) && name !== 'native.png') return res.writeHead(403).end();
    fs.readFile(file, (err, data) => {
      if (err) return res.writeHead(404).end();
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const readLog = (page) => page.evaluate(() => {
  try {
    return FS.readFile('/data/log.txt', {encoding: 'utf8'});
  } catch (e) {
    return '';
  }
});

// Scene loads counted in the log, so a reload's own "HomeScene" is told from the first one.
async function untilScene(page, scene, count = 1) {
  await until('scene ' + scene, async () =>
    (await readLog(page)).split('\n').filter((l) => l.endsWith('Scene loaded: ' + scene)).length >= count);
}

// A tap with a finger at a logical point of the game's screen.

// Each page in a context of its own, so that no check sees the saves (and logs) of another; a
// reload stays in its page's context.
async function open(browser, url, prepare, ...args) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once('close', () => context.close().catch(() => {}));
  await page.emulate({viewport: {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1},
                      userAgent: ''});
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.on('console', (m) => m.text().startsWith('plumage:') && console.log('     page says: ' + m.text()));
  if (prepare) await page.evaluateOnNewDocument(prepare, ...args);
  await page.goto(url);
  return page;
}

// From the splash through every scene by taps, and back by Esc and by the browser's back button: a
// step taps an object (where the native game says it is), waits for a scene, or presses back.
const P = 'Canvas/AnimationHolder/BottomUI/';
const kRoute = [
  {scene: 'HomeScene'}, {tap: 'Canvas/PopUps/PopUpGift/AnimationHolder/Body/GiftsHolder/Gift1', wait: 0.6},
  {tap: 'Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk', wait: 0.6},
  {tap: 'Canvas/Salons/MakeUpButton'}, {scene: 'MakeUpSalon'}, {tap: 'Canvas/NextButton'}, {scene: 'HairSalon'},
  {tap: 'Canvas/NextButton'}, {scene: 'DressUp'}, {tap: 'Canvas/StylistButton'}, {scene: 'HireStylist'},
  {tap: 'Canvas/Bag'}, {scene: 'LikeDislikeFashionStylistChoice'}, {tap: 'Canvas/Like'}, {scene: 'MakeUpSalon'},
  {tap: 'Canvas/NextButton'}, {scene: 'HairSalon'}, {tap: 'Canvas/NextButton'}, {scene: 'DressUp'},
  {tap: 'Canvas/NextButton'}, {scene: 'ChoosePhotoshootingLocation'}, {back: 'Escape'}, {scene: 'DressUp'},
  {tap: 'Canvas/NextButton'}, {scene: 'ChoosePhotoshootingLocation'}, {back: 'history'}, {scene: 'DressUp'},
  {tap: 'Canvas/NextButton'}, {scene: 'ChoosePhotoshootingLocation'}, {tap: 'Canvas/ChooseButton'},
  {scene: 'PhotoShootingScene'}, {tap: P + 'Shutter', wait: 0.5}, {tap: P + 'Shutter', wait: 0.5},
  {tap: P + 'Shutter', wait: 0.5}, {tap: P + 'Shutter', wait: 1.5},
  {tap: 'Canvas/AnimationHolder/Pictures/Picture1', wait: 1}, {tap: P + 'NextButton', wait: 0.6},
  {tap: P + 'NextButton', wait: 0.6}, {tap: P + 'NextButton'}, {scene: 'Contest'},
];

// Where each tap of the route lands, as the native game plays the same route (its `locate` lines).
function routePoints() {
  const lines = [];
  for (const step of kRoute) {
    if (step.scene) lines.push(`until-scene ${step.scene} 8`, 'wait 1');
    if (step.tap) lines.push(`locate ${step.tap}`, `tap ${step.tap}`, `wait ${step.wait || 0}`);
    if (step.back) lines.push('key back');
  }
  const script = path.join(work, 'route.txt');
  fs.writeFileSync(script, lines.join('\n') + '\n');
  const out = childProcess.execFileSync(nativeGame, ['--headless', '--script', script, '--data-dir',
    path.join(work, 'native-route'), '--content', nativeContent, '--seed', '1'], {stdio: ['ignore', 'pipe', 'inherit']});
  const points = out.toString().split('\n').filter((l) => l.startsWith('{"path"')).map((l) => JSON.parse(l));
  assert.strictEqual(points.length, kRoute.filter((s) => s.tap).length, 'the native game did not play the route');
  return points;
}

// The native game's picture of the same moment, for the comparison.
function nativePicture() {
  const script = path.join(work, 'salon.txt');
  const tapThere = (target, wait) => [`locate ${target}`, `tap ${target}`, `wait ${wait}`];
  fs.writeFileSync(script, ['until-scene HomeScene 5', 'wait 1',
    ...tapThere('Canvas/PopUps/PopUpGift/AnimationHolder/Body/GiftsHolder/Gift1', 0.6),
    ...tapThere('Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk', 0.6),
    ...tapThere('Canvas/SettingsButton', 0.6), ...tapThere('Canvas/SettingsPanel/AnimationHolder/Body/MusicButton', 0.3),
    ...tapThere('Canvas/SettingsPanel/AnimationHolder/Body/ButtonClose', 0.6),
    ...tapThere('Canvas/Salons/MakeUpButton', 0), 'until-scene MakeUpSalon 5', 'wait 1.5',
    `screenshot ${path.join(work, 'native.png')}`, ''].join('\n'));
  const out = childProcess.execFileSync(nativeGame, ['--headless', '--script', script, '--data-dir',
    path.join(work, 'native'), '--content', nativeContent, '--seed', '1'], {stdio: ['ignore', 'pipe', 'inherit']});
  const points = out.toString().split('\n').filter((l) => l.startsWith('{"path"')).map((l) => {
    const p = JSON.parse(l);
    return [p.x, p.y];
  });
  assert.strictEqual(points.length, 6, 'the native game did not locate what the test taps');
  [kGift, kGiftOk, kSettings, kMusic, kClose, kMakeUp] = points;
}

// The first day's gift, taken as a player does before anything else on the home screen.
async function takeGift(page) {
  await tap(page, kGift);
  await pause(0.6);
  await tap(page, kGiftOk);
  await pause(0.6);
}

// Mean difference (0..255 a channel) between the canvas and the native picture scaled to it.
const compare = (page) => page.evaluate(async () => {
  const canvas = document.getElementById('canvas');
  const w = canvas.width, h = canvas.height;
  const img = new Image();
  img.src = '/native.png';
  await img.decode();
  const draw = (source) => {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const g = c.getContext('2d');
    g.drawImage(source, 0, 0, w, h);
    return g.getImageData(0, 0, w, h).data;
  };
  const a = draw(canvas), b = draw(img);
  let sum = 0, far = 0;
  for (let i = 0; i < a.length; i += 4) {
    const d = (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2])) / 3;
    sum += d;
    if (d > 64) ++far;
  }
  return {mean: sum / (w * h), far: far / (w * h), width: w, height: h};
});

// The saved game as the browser keeps it, read back with the sqlite3 tool.
async function savedPref(page, key) {
  const files = await page.evaluate(() => {
    const out = {};
    for (const name of ['prefs.sqlite', 'prefs.sqlite-wal']) {
      try {
        out[name] = Array.from(FS.readFile('/data/' + name));
      } catch (e) {}
    }
    return out;
  });
  const dir = fs.mkdtempSync(path.join(work, 'saved-'));
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes));
  if (!files['prefs.sqlite']) return null;
  return childProcess.execFileSync('sqlite3', [path.join(dir, 'prefs.sqlite'),
    `SELECT value FROM prefs WHERE key = '${key}'`]).toString().trim();
}

async function main() {
  nativePicture();
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/plumage.html`;
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: false, args,
                                          userDataDir: path.join(work, 'profile')});
  let passed = 0, failed = 0;
  async function check(name, body) {
    const start = Date.now();
    try {
      await body();
      ++passed;
      console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL ${name}: ${e.stack || e}`);
    }
  }
  try {
    await check('taps through to a salon; the setting survives a reload', async () => {
      const page = await open(browser, url);
      await untilScene(page, 'HomeScene');
      await pause(1);
      const audioBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                    Module.SDL2.audioContext.state);
      await takeGift(page);
      await tap(page, kSettings);
      await pause(0.6);
      await tap(page, kMusic);  // one tap, one toggle: two events would switch it back on
      await pause(0.3);
      await tap(page, kClose);
      await pause(0.6);
      await tap(page, kMakeUp);
      await untilScene(page, 'MakeUpSalon');
      await pause(1.5);
      const audioAfter = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                   Module.SDL2.audioContext.state);
      console.log(`     sound: ${audioBefore} before the first tap, ${audioAfter} after it`);
      assert.strictEqual(audioAfter, 'running');
      await page.screenshot({path: path.join(work, 'salon.png')});
      const diff = await compare(page);
      console.log(`     against the native picture at ${diff.width}x${diff.height}: mean difference ` +
                  `${diff.mean.toFixed(2)}, ${(diff.far * 100).toFixed(2)} % of pixels far off`);
      assert(diff.mean < 12 && diff.far < 0.05, 'the salon does not look as in the native game');
      assert.strictEqual(await savedPref(page, 'MusicOn'), '0');
      await page.reload();
      await untilScene(page, 'HomeScene', 2);
      assert.strictEqual(await savedPref(page, 'MusicOn'), '0', 'the saved setting was lost on reload');
      const log = await readLog(page);
      assert(!/moved aside|not being saved/.test(log), log);
      await page.close();
    });

    await check('plays every scene by taps; back as Esc and as the browser\'s back', async () => {
      const points = routePoints();
      const page = await open(browser, url);
      const loads = {};
      let next = 0;
      for (const step of kRoute) {
        if (step.scene) {
          loads[step.scene] = (loads[step.scene] || 0) + 1;
          await untilScene(page, step.scene, loads[step.scene]);
          await pause(1);
        }
        if (step.tap) {
          const point = points[next++];
          assert.strictEqual(point.path, step.tap);
          await tap(page, [point.x, point.y]);
          await pause(step.wait || 0);
        }
        if (step.back === 'Escape') await page.keyboard.press('Escape');
        if (step.back === 'history') await page.evaluate(() => history.back());
      }
      console.log(`     ${Object.keys(loads).length} scenes, ${next} taps: ${Object.keys(loads).join(', ')}`);
      await page.close();
    });

    for (const feature of ['SIMD', 'tail calls']) {
      await check(`a browser without WebAssembly ${feature} is told so`, async () => {
        const page = await open(browser, url, (f) => {
          const validate = WebAssembly.validate;
          // The SIMD probe's body holds opcode 0xfd, the tail call probe's 0x12 (return_call).
          WebAssembly.validate = (bytes) =>
            (f === 'SIMD' ? bytes.includes(0xfd) : bytes.length < 30 && bytes.includes(0x12))
                ? false : validate(bytes);
        }, feature);
        const text = await until('the message', () => page.$eval('#message', (m) => !m.hidden && m.textContent));
        assert(text.includes('lacks WebAssembly ' + feature), text);
        await page.close();
      });
    }

    await check('storage denied: a message, and the game plays on', async () => {
      const page = await open(browser, url, () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException('The user denied storage', 'SecurityError');
        };
      });
      await untilScene(page, 'HomeScene');
      const notice = await page.$eval('#notice', (n) => !n.hidden && n.textContent);
      assert(notice && notice.includes('does not let Plumage keep your progress'), String(notice));
      await pause(1);
      await takeGift(page);
      await tap(page, kMakeUp);
      await untilScene(page, 'MakeUpSalon');
      await page.close();
    });

    await check('storage full: a message, and the game plays on', async () => {
      const page = await open(browser, url, () => {
        // The browser refuses the write, as when the site's quota is used up.
        IDBObjectStore.prototype.put = () => {
          throw new DOMException('The quota has been exceeded', 'QuotaExceededError');
        };
      });
      await untilScene(page, 'HomeScene');
      await pause(1);
      await takeGift(page);
      await tap(page, kSettings);
      await pause(0.6);
      await tap(page, kMusic);
      const notice = await until('the notice', () => page.$eval('#notice', (n) => !n.hidden && n.textContent), 10);
      assert(notice.includes('could not be saved'), notice);
      await tap(page, kClose);
      await pause(0.6);
      await tap(page, kMakeUp);
      await untilScene(page, 'MakeUpSalon');
      await page.close();
    });
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  if (!failed) fs.rmSync(work, {recursive: true, force: true});
  else console.log('pictures and logs kept in ' + work);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(e.stack || String(e));
  process.exit(1);
});
