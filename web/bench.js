// The home frame and a busy frame (a lipstick drawn across her lips in the make-up salon) in headless
// Chromium, against the native game's frames of the same run:
//   node web/bench.js BUILD_WEB_SRC NATIVE_PLUMAGE NATIVE_CONTENT
// In the page, the script time of each frame the game ran (its requestAnimationFrame callbacks, upload
// to the canvas included); natively, the headless runner's time for the same frames, less a run without them.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [pageDir, nativeGame, nativeContent] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'plumage-bench-'));
const kScreen = {width: 576, height: 1024};
const kSeconds = 4;  // of each measured stretch
const kLipstick = 'Canvas/MakeUpSalon/ScrollHolder/SelectionScrollView/Viewport/Content/LipstickChoice2';
const kDrag = [-232, -2];
const pause = (s) => new Promise((r) => setTimeout(r, s * 1000));

// The way into each stretch, as script lines; `locate` says where the page must tap.
const tapLine = (target, wait) => [`locate ${target}`, `tap ${target}`, `wait ${wait}`];
const kToHome = ['until-scene HomeScene 5', 'wait 1',
  ...tapLine('Canvas/PopUps/PopUpGift/AnimationHolder/Body/GiftsHolder/Gift1', 0.6),
  ...tapLine('Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk', 1)];
const kToLipsticks = [...tapLine('Canvas/Salons/MakeUpButton', 0), 'until-scene MakeUpSalon 5', 'wait 1',
  ...tapLine('Canvas/MakeUpSalon/ScrollHolder/CategoryScrollView/Viewport/Content/LipstickCategory', 0.6),
  ...tapLine(kLipstick, 0.6), `locate ${kLipstick}/LipstickBody`];

function native(lines) {
  const script = path.join(work, 'bench.txt');
  fs.writeFileSync(script, lines.join('\n') + '\n');
  const data = fs.mkdtempSync(path.join(work, 'data-'));
  const start = process.hrtime.bigint();
  const out = childProcess.execFileSync(nativeGame, ['--headless', '--script', script, '--data-dir', data,
    '--content', nativeContent, '--seed', '1'], {stdio: ['ignore', 'pipe', 'inherit']}).toString();
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const points = out.split('\n').filter((l) => l.startsWith('{"path"')).map((l) => JSON.parse(l));
  return {seconds, points};
}

// Milliseconds a frame natively: the run with the stretch less the run without it, each the best of
// three (a still home frame costs less than the start's spread: it is timed over more frames).
function nativeFrame(before, stretch, frames) {
  let base = Infinity, whole = Infinity;
  for (let i = 0; i < 3; ++i) {
    base = Math.min(base, native(before).seconds);
    whole = Math.min(whole, native([...before, ...stretch]).seconds);
  }
  return ((whole - base) * 1000) / frames;
}

function serve() {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(pageDir, name);
    if (!file.startsWith(pageDir)) return res.writeHead(403).end();
    fs.readFile(file, (err, data) => {
      if (err) return res.writeHead(404).end();
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Every animation frame callback timed; the game runs on some and returns at once on the others.
function timeFrames() {
  window.plumageFrames = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    if (window.plumageTiming) window.plumageFrames.push(performance.now() - start);
  });
}

async function pageStretch(page, during) {
  await page.evaluate(() => {
    window.plumageFrames = [];
    window.plumageTiming = true;
  });
  const start = Date.now();
  await during();
  const elapsed = (Date.now() - start) / 1000;
  const frames = await page.evaluate(() => {
    window.plumageTiming = false;
    return window.plumageFrames;
  });
  // A frame the game skipped costs a clock read.
  const ran = frames.filter((ms) => ms > 0.05).sort((a, b) => a - b);
  const mean = ran.reduce((a, b) => a + b, 0) / Math.max(1, ran.length);
  return {mean, median: ran[Math.floor(ran.length / 2)] || 0, fps: ran.length / elapsed,
          callbacks: frames.length / elapsed};
}

async function main() {
  const home = native(kToHome).points;
  const salon = native([...kToHome, ...kToLipsticks]).points;
  const body = salon[salon.length - 1];
  const frames = kSeconds * 60;
  const nativeHome = nativeFrame(kToHome, [`frames ${frames * 15}`], frames * 15);
  const nativeBusy = nativeFrame([...kToHome, ...kToLipsticks],
    [`drag ${kLipstick}/LipstickBody ${kDrag[0]} ${kDrag[1]} ${kSeconds}`], frames + 2);

  const server = await serve();
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: false, args,
                                          userDataDir: path.join(work, 'profile')});
  try {
    const page = await browser.newPage();
    await page.emulate({viewport: {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1},
                        userAgent: ''});
    await page.evaluateOnNewDocument(timeFrames);
    await page.goto(`http://127.0.0.1:${server.address().port}/plumage.html`);
    const box = async () => (await page.$('#canvas')).boundingBox();
    const at = async ({x, y}) => {
      const b = await box();
      return [b.x + (x / kScreen.width) * b.width, b.y + (1 - y / kScreen.height) * b.height];
    };
    const tap = async (point, wait) => {
      await page.touchscreen.tap(...(await at(point)));
      await pause(wait);
    };
    const log = () => page.evaluate(() => {
      try {
        return FS.readFile('/data/log.txt', {encoding: 'utf8'});
      } catch (e) {
        return '';
      }
    });
    const untilScene = async (scene) => {
      for (let i = 0; i < 300 && !(await log()).includes('Scene loaded: ' + scene); ++i) await pause(0.1);
    };
    await untilScene('HomeScene');
    await pause(1);
    await tap(home[0], 0.6);
    await tap(home[1], 1);
    const webHome = await pageStretch(page, () => pause(kSeconds));
    await tap(salon[2], 0);
    await untilScene('MakeUpSalon');
    await pause(1);
    await tap(salon[3], 0.6);
    await tap(salon[4], 0.6);
    const [x0, y0] = await at(body);
    const webBusy = await pageStretch(page, async () => {
      await page.touchscreen.touchStart(x0, y0);
      const steps = kSeconds * 60;
      const b = await box();
      for (let i = 1; i <= steps; ++i) {
        const f = i / steps;
        await page.touchscreen.touchMove(x0 + (kDrag[0] / kScreen.width) * b.width * f,
                                         y0 - (kDrag[1] / kScreen.height) * b.height * f);
        await pause(1 / 60);
      }
      await page.touchscreen.touchEnd();
    });
    const row = (name, web, nat) => console.log(
      `${name}: Chromium ${web.mean.toFixed(2)} ms a frame (median ${web.median.toFixed(2)}), ` +
      `${web.fps.toFixed(1)} game frames/s of ${web.callbacks.toFixed(1)} callbacks/s; native ${nat.toFixed(2)} ms ` +
      `a frame; ratio ${(web.mean / nat).toFixed(2)}`);
    row('home frame', webHome, nativeHome);
    row('busy frame (a lipstick across her lips)', webBusy, nativeBusy);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch((e) => {
  console.log(e.stack || String(e));
  process.exit(1);
});
