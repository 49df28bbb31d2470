// The installable app in Debian's headless Chromium: the manifest as the browser's install check sees
// it, a game that starts and plays with the network cut after the first visit, an update that replaces
// the whole game, and a page that plays on when its offline copy cannot be made.
//   node web/pwa_test.js BUILD_WEB_SRC [WORDS]   (WORDS: only the checks whose name holds them)
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {kScreen, types, until, pause, tap} = require('./test_support');

const pageDir = path.resolve(process.argv[2]);
const only = process.argv[3];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'plumage-app-'));
// Logical points (origin bottom-left) of what the test taps: the make-up salon's button, a box of the
// first start's gift and the button that closes its message.
const kMakeUp = [98, 124], kGiftBox = [288, 456], kGiftOk = [288, 367];
const kGameFiles = ['plumage.html', 'plumage.js', 'plumage.wasm', 'plumage.data'];

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// What web/app.py wrote into a build's worker: its hash and its files' digests.
function workerTable(dir) {
  const text = fs.readFileSync(path.join(dir, 'service_worker.js'), 'utf8');
  const build = /const kBuild = "(\w+)";/.exec(text);
  const files = /const kFiles = (\{[^}]*\});/.exec(text);
  assert(build && files, 'the service worker of ' + dir + ' names no build');
  return {build: build[1], files: JSON.parse(files[1])};
}

// Serves site.dir; while site.down every connection is cut (and counted), site.missing answers 404,
// site.swapped[name] names the file whose bytes are served instead.
function serve(site) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    if (site.down) {
      site.cut.push(name);
      return req.socket.destroy();
    }
    const file = path.join(site.dir, site.swapped[name] || name);
    if (!file.startsWith(site.dir + path.sep) || name === site.missing) return res.writeHead(404).end();
    fs.readFile(file, (err, data) => {
      if (err) return res.writeHead(404).end();
      res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}


// The log of the game running in this document: what follows its start line, once main has run
// (before that the log read back from storage is the last run's).
const runLog = (page) => page.evaluate(() => {
  if (typeof Module !== 'object' || !Module.calledRun) return '';
  try {
    const log = FS.readFile('/data/log.txt', {encoding: 'utf8'});
    return log.slice(log.lastIndexOf('Content folder:'));
  } catch (e) {
    return '';
  }
}).catch(() => '');  // a page between two documents has no game to ask

const loaded = (log, scene) => log.split('\n').filter((l) => l.endsWith('Scene loaded: ' + scene)).length;

async function untilScene(page, scene) {
  await until('scene ' + scene, async () => loaded(await runLog(page), scene) > 0, 60);
}

// The home screen, then a tap into a salon.
async function plays(page) {
  await untilScene(page, 'HomeScene');
  await pause(1);
  await tap(page, kMakeUp);
  await untilScene(page, 'MakeUpSalon');
}

// A new player's first start offers a gift over the home screen until it is taken: take it.
async function firstStart(page) {
  await untilScene(page, 'HomeScene');
  await pause(1.2);
  await tap(page, kGiftBox);
  await pause(1);
  await tap(page, kGiftOk);
  await pause(0.6);
}

// The caches of the origin, each with the number of files in it.
const cacheCounts = (page) => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) out[name] = (await (await caches.open(name)).keys()).length;
  return out;
});

const workerState = (page) => page.evaluate(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return {active: !!(r && r.active && r.active.state === 'activated'), waiting: !!(r && r.waiting),
          controlled: !!navigator.serviceWorker.controller};
});

// Until the build's worker runs and its cache holds every file of the build.
async function untilKept(page, table) {
  const want = {['plumage-' + table.build]: Object.keys(table.files).length};
  await until('the offline copy of build ' + table.build, async () =>
    (await workerState(page)).active && JSON.stringify(await cacheCounts(page)) === JSON.stringify(want), 60);
}

// A browser of its own for every check (the install check refuses incognito contexts), at phone size.
async function withPage(name, url, body, prepare) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: false, args,
                                          userDataDir: path.join(work, name.replace(/\W+/g, '-'))});
  try {
    const page = (await browser.pages())[0] || await browser.newPage();
    await page.emulate({viewport: {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1},
                        userAgent: ''});
    page.said = [];
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    page.on('console', (m) => {
      if (!m.text().startsWith('plumage:')) return;
      page.said.push(m.text());
      console.log('     page says: ' + m.text());
    });
    if (prepare) await prepare(page);
    await page.goto(url);
    await body(page);
    assert.deepStrictEqual(page.errors, [], 'the page failed');
  } finally {
    await browser.close();
  }
}

// A PNG's width and height, from its header.
function pngSize(bytes) {
  assert.strictEqual(bytes.subarray(1, 4).toString(), 'PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// A copy of the build told apart in every game file: a meta in the page, a global in the script, a
// custom section in the module, bytes after the packed content (its loader reads by offsets). Then
// web/app.py as scripts/web runs it, for the icons, manifest and worker of that copy.
function markedBuild(mark) {
  const dir = path.join(work, 'build-' + mark);
  fs.mkdirSync(dir);
  const read = (name) => fs.readFileSync(path.join(pageDir, name));
  const html = read('plumage.html').toString();
  assert(html.includes('<title>'));
  fs.writeFileSync(path.join(dir, 'plumage.html'),
                   html.replace('<title>', `<meta name="plumage-build" content="${mark}"><title>`));
  fs.writeFileSync(path.join(dir, 'plumage.js'), read('plumage.js') + `\nvar plumageBuild = '${mark}';\n`);
  const section = Buffer.concat([Buffer.from([13]), Buffer.from('plumage-build'), Buffer.from(mark)]);
  fs.writeFileSync(path.join(dir, 'plumage.wasm'),
                   Buffer.concat([read('plumage.wasm'), Buffer.from([0, section.length]), section]));
  fs.writeFileSync(path.join(dir, 'plumage.data'), Buffer.concat([read('plumage.data'), Buffer.from(mark)]));
  childProcess.execFileSync('python3', [path.join(__dirname, 'app.py'), dir], {stdio: ['ignore', 'ignore', 'inherit']});
  return dir;
}

async function main() {
  const site = {dir: pageDir, down: false, cut: [], missing: null, swapped: {}};
  const server = await serve(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = origin + '/plumage.html';
  const table = workerTable(pageDir);
  const a = markedBuild('A'), b = markedBuild('B');
  const tableA = workerTable(a), tableB = workerTable(b);
  // Which build the page runs, from its document and its script.
  const build = (page) => page.evaluate(() => [document.querySelector('meta[name="plumage-build"]').content,
                                               window.plumageBuild].join(''));
  let passed = 0, failed = 0;
  async function check(name, body) {
    if (only && !name.includes(only)) return;
    const start = Date.now();
    Object.assign(site, {dir: pageDir, down: false, cut: [], missing: null, swapped: {}});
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
    await check('Chromium finds the page installable, with the manifest the phone needs', () =>
      withPage('installable', url, async (page) => {
        await untilScene(page, 'HomeScene');
        await untilKept(page, table);
        const cdp = await page.target().createCDPSession();
        const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
        assert.deepStrictEqual(installabilityErrors, []);
        const {url: manifestUrl, errors, data} = await cdp.send('Page.getAppManifest');
        assert.deepStrictEqual(errors, []);
        const manifest = JSON.parse(data);
        assert.strictEqual(manifest.name, 'Plumage');
        assert.strictEqual(manifest.short_name, 'Plumage');
        assert.strictEqual(manifest.display, 'standalone');
        assert.strictEqual(manifest.orientation, 'portrait');
        assert.strictEqual(new URL(manifest.start_url, manifestUrl).href, url);
        assert.strictEqual(new URL(manifest.scope, manifestUrl).href, origin + '/');
        const theme = await page.$eval('meta[name="theme-color"]', (m) => m.content);
        assert.strictEqual(manifest.theme_color, theme);
        assert.match(manifest.background_color, /^#[0-9A-F]{6}$/i);
        // Every icon is there at the size it claims: plain at 192 and 512, and one for masks.
        const icons = manifest.icons.map((icon) => {
          const bytes = fs.readFileSync(path.join(pageDir, icon.src));
          assert.strictEqual(pngSize(bytes), icon.sizes, icon.src);
          return `${icon.purpose} ${icon.sizes}`;
        });
        for (const want of ['any 192x192', 'any 512x512', 'maskable 512x512']) assert(icons.includes(want), want);
        const touchIcon = await page.$eval('link[rel="apple-touch-icon"]', (l) => l.href);
        assert(table.files[touchIcon.slice(origin.length + 1)], 'the touch icon is not kept offline: ' + touchIcon);
        assert.strictEqual(pngSize(fs.readFileSync(path.join(pageDir, new URL(touchIcon).pathname))), '180x180');
      }));

    await check('after the first visit the game starts and plays with the network cut', () =>
      withPage('offline', url, async (page) => {
        await firstStart(page);
        await untilKept(page, table);
        site.down = true;
        await page.setOfflineMode(true);
        await page.reload();
        await plays(page);
        assert((await workerState(page)).controlled, 'the page was not served by the worker');
        // The browser looks for a new worker at every start; nothing else may need the network.
        assert.deepStrictEqual(site.cut.filter((name) => name !== 'service_worker.js'), []);
      }));

    await check('an update replaces the whole game at the next start, and only then', async () => {
      assert.notStrictEqual(tableA.build, tableB.build);
      site.dir = a;
      await withPage('update', url, async (page) => {
        await firstStart(page);
        await untilKept(page, tableA);
        await page.reload();
        await untilScene(page, 'HomeScene');
        assert.strictEqual(await build(page), 'AA');

        site.dir = b;
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
        const note = await until('the word that an update is ready', () =>
          page.evaluate(() => { const n = document.getElementById('plumage-update'); return n && n.textContent; }));
        assert(note.includes('next time'), note);
        // B waits, whole, in a cache of its own, while A plays on.
        assert.deepStrictEqual(await workerState(page), {active: true, waiting: true, controlled: true});
        assert.deepStrictEqual(await cacheCounts(page), {
          ['plumage-' + tableA.build]: Object.keys(tableA.files).length,
          ['plumage-' + tableB.build]: Object.keys(tableB.files).length});
        assert.strictEqual(await build(page), 'AA');

        // What the next start loads, byte for byte.
        const loaded = new Map();
        page.on('response', (r) => {
          const name = new URL(r.url()).pathname.slice(1);
          if (kGameFiles.includes(name)) loaded.set(name, r.buffer().then(sha256, (e) => 'unread: ' + e));
        });
        await page.reload();
        await until('build B', () => build(page).catch(() => ''), 30);
        await plays(page);
        assert.strictEqual(await build(page), 'BB');
        for (const name of kGameFiles) {
          assert(loaded.has(name), name + ' was not loaded');
          assert.strictEqual(await loaded.get(name), tableB.files[name], name + ' is not build B\'s');
        }
        assert.deepStrictEqual(await cacheCounts(page), {['plumage-' + tableB.build]: Object.keys(tableB.files).length});
        assert.deepStrictEqual(await workerState(page), {active: true, waiting: false, controlled: true});
      });
    });

    await check('an update that cannot be kept leaves the running build whole', async () => {
      site.dir = a;
      await withPage('failed-update', url, async (page) => {
        await firstStart(page);
        await untilKept(page, tableA);
        Object.assign(site, {dir: b, missing: 'plumage.wasm'});
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
        await until('the word that no copy was made', () => page.said.some((t) => /plumage\.wasm: HTTP 404/.test(t)));
        assert.deepStrictEqual(await cacheCounts(page), {['plumage-' + tableA.build]: Object.keys(tableA.files).length});
        // A still starts, whole, with the network cut.
        site.down = true;
        await page.setOfflineMode(true);
        await page.reload();
        await plays(page);
        assert.strictEqual(await build(page), 'AA');
        assert.deepStrictEqual(await workerState(page), {active: true, waiting: false, controlled: true});
      });
    });

    const cannotKeep = [
      {name: 'a file of the build is missing on the server', why: /maskable-512\.png: HTTP 404/,
       prepare: () => { site.missing = 'icons/maskable-512.png'; }},
      {name: 'a file of the server is not of this build', why: /maskable-512\.png is not of this build/,
       prepare: () => { site.swapped['icons/maskable-512.png'] = 'icons/icon-512.png'; }},
      {name: 'the site\'s storage quota is too small for the game', why: /quota/i,
       prepare: async (page) => {
         const cdp = await page.target().createCDPSession();
         await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 2 * 1024 * 1024});
       }},
    ];
    for (const c of cannotKeep) {
      await check(`${c.name}: the game plays from the network and says so`, () =>
        withPage('cannot-keep', url, async (page) => {
          await firstStart(page);
          await plays(page);
          await until('the word that no copy was made', () => page.said.some((t) => c.why.test(t)));
          await until('the worker given up', async () => !(await workerState(page)).active);
          assert.deepStrictEqual(await cacheCounts(page), {}, 'a partial copy was left');
          await page.reload();
          await plays(page);
        }, c.prepare));
    }

    await check('a browser without service workers plays as before', () =>
      withPage('no-worker', url, async (page) => {
        await firstStart(page);
        await plays(page);
        assert.strictEqual(await page.evaluate(() => 'serviceWorker' in navigator), false);
      }, (page) => page.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; })));
  } finally {
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  if (!failed) fs.rmSync(work, {recursive: true, force: true});
  else console.log('builds and profiles kept in ' + work);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(e.stack || String(e));
  process.exit(1);
});
