// The browser test: the served build in Debian's headless Chromium, played through touch
// events at phone sizes, and the scenario scripts run in the page.
//
//   node browser_test.mjs --page DIR --scenarios DIR --out DIR [--server BIN] [--only a,b]
//                         [--skip-play]
//
// With --server, the second phone plays on the page as videopoker-server --web serves it.
//
// Prints the figures it measures; exits 1 with the first failure.

import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { wholeScreen } from './whole_screen.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function fail(why) {
  console.error('browser test: ' + why);
  process.exit(1);
}

function option(name, def) {
  const i = process.argv.indexOf('--' + name);
  if (i < 0) return def;
  return process.argv[i + 1];
}

const pageDir = path.resolve(option('page', path.join(here, '../../build/web/page')));
const scenarioDir = path.resolve(option('scenarios', path.join(here, '../scenarios')));
const outDir = path.resolve(option('out', path.join(here, '../../build/asan/screenshots')));
const only = option('only', '');
const skipPlay = process.argv.includes('--skip-play');
const serverBin = option('server', '');

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir || '.', name);
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return p;
    } catch (_) {}
  }
  return null;
}

const chromiumPath = process.env.VP_CHROMIUM || onPath('chromium');
if (!chromiumPath)
  fail('Chromium is missing: install the Debian package "chromium" (scripts/setup-deps does)');
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch (e) {
  fail('the Node package "playwright-core" is missing: run scripts/setup-deps ' +
       '(npm ci in tests/web)');
}
if (!fs.existsSync(path.join(pageDir, 'videopoker.wasm')))
  fail(pageDir + ' holds no build: run make web');
fs.mkdirSync(outDir, { recursive: true });

// The site: the page, and the scripts it may be given.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vp-browser-test-'));
const site = path.join(scratch, 'site');
fs.mkdirSync(site);
for (const f of fs.readdirSync(pageDir)) fs.symlinkSync(path.join(pageDir, f), path.join(site, f));
fs.symlinkSync(scenarioDir, path.join(site, 'scenarios'));
fs.symlinkSync(here, path.join(site, 'qa'));

// Starts a server of the site and returns its origin once it listens.
const servers = [];
async function serve(command, args, portLine, log = null) {
  const server = spawn(command, args, { stdio: ['ignore', 'pipe', log ? 'pipe' : 'ignore'] });
  servers.push(server);
  if (log) {
    let rest = '';
    server.stderr.on('data', (d) => {
      const lines = (rest + d).split('\n');
      rest = lines.pop();
      log.push(...lines);
    });
  }
  const port = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      const m = portLine.exec(String(d));
      if (m) resolve(m[1]);
    });
    server.on('exit', () => reject(new Error(command + ' ended before it listened')));
    setTimeout(() => reject(new Error(command + ' did not start')), 10000);
  }).catch((e) => fail(e.message));
  return `http://127.0.0.1:${port}`;
}
// The same static server as `make serve`; its log says what each answer sent.
const served = [];
let origin = await serve('python3', ['-u', path.join(here, '../../src/platform/web/serve.py'),
                                     '--port', '0', '--directory', site], /port (\d+)/, served);
const staticOrigin = origin;  // what `make serve` serves

const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
function cleanup() {
  for (const s of servers) s.kill();
  try {
    fs.rmSync(scratch, { recursive: true, force: true, maxRetries: 3 });
  } catch (_) {}
}
process.on('exit', cleanup);

const figures = { firstFrame: [] };

// Closes `panel` by its `button` if it is up (a first visit's gift, the day's offer), and
// waits until it is gone.
async function dismiss(page, panel, button, what) {
  if ((await shown(page, panel)) !== 1) return false;
  await touch(page, `${panel}/${button}`);
  await until(page, `${what} stays up`, async () => (await shown(page, panel)) !== 1);
  return true;
}

// A phone's page. An installed app needs a profile of its own (not an incognito one).
async function phone(width, height, scale, profile = false) {
  return pageWith({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true,
                    isMobile: true }, profile);
}

// A touch screen the size of the game's own canvas, one device pixel a CSS pixel, for frame
// times at the size the benchmarks use.
function fullCanvas() {
  return pageWith({ viewport: { width: 1080, height: 1920 }, deviceScaleFactor: 1,
                    hasTouch: true });
}

// A page in a context of these options, its errors and console lines collected.
async function pageWith(options, profile = false) {
  let context;
  if (profile) {
    const dir = fs.mkdtempSync(path.join(scratch, 'profile-'));
    context = await chromium.launchPersistentContext(dir, { ...options, executablePath: chromiumPath,
                                                           args: ['--no-sandbox'] });
  } else {
    context = await browser.newContext(options);
  }
  const page = context.pages()[0] || await context.newPage();
  page.vpErrors = [];
  page.on('pageerror', (e) => page.vpErrors.push(e.message));
  page.vpConsole = [];
  page.on('console', (m) => {
    page.vpConsole.push(m.text());
    if (m.type() === 'error') page.vpErrors.push(m.text());
  });
  return { context, page };
}

async function load(page, query = '', from = origin) {
  await page.goto(from + '/index.html' + query);
  await page.waitForFunction(() => window.Module && Module.vpPage && Module.vpPage.firstFrame >= 0,
                             null, { timeout: 30000 });
  return page.evaluate(() => Module.vpPage.firstFrame);
}

// Where a finger touches to press the element, in CSS pixels; null when nothing reaches it.
function touchPoint(page, element) {
  return page.evaluate((p) => {
    const buf = Module._malloc(24);  // the point, then the canvas's size and safe edges
    const ok = Module.ccall('vp_qa_point', 'number', ['string', 'number'], [p, buf]);
    const x = Module.HEAPF32[buf >> 2], y = Module.HEAPF32[(buf >> 2) + 1];
    Module.ccall('vp_qa_canvas', null, ['number'], [buf]);
    const cw = Module.HEAPF32[buf >> 2], ch = Module.HEAPF32[(buf >> 2) + 1];
    Module._free(buf);
    if (!ok) return null;
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + (x + cw / 2) / cw * r.width, y: r.top + (ch / 2 - y) / ch * r.height };
  }, element);
}

// The element's bounds in canvas pixels.
function bounds(page, element) {
  return page.evaluate((p) => {
    const buf = Module._malloc(24);
    const ok = Module.ccall('vp_qa_rect', 'number', ['string', 'number'], [p, buf]);
    const v = Array.from(Module.HEAPF32.subarray(buf >> 2, (buf >> 2) + 4));
    Module.ccall('vp_qa_canvas', null, ['number'], [buf]);
    const cw = Module.HEAPF32[buf >> 2], ch = Module.HEAPF32[(buf >> 2) + 1];
    Module._free(buf);
    if (!ok) return null;
    const w = Module.canvas.width, h = Module.canvas.height;
    return { left: (v[0] + cw / 2) / cw * w, top: (ch / 2 - v[1]) / ch * h,
             right: (v[2] + cw / 2) / cw * w, bottom: (ch / 2 - v[3]) / ch * h };
  }, element);
}

const shown = (page, element) =>
  page.evaluate((p) => Module.ccall('vp_qa_shown', 'number', ['string'], [p]), element);
const text = (page, element) =>
  page.evaluate((p) => Module.ccall('vp_qa_text', 'string', ['string'], [p]), element);

async function until(page, what, test, seconds = 15) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await test()) return;
    if (Date.now() > end) {
      await page.screenshot({ path: path.join(outDir, 'web-failure.png') }).catch(() => {});
      fail(what + ' (' + page.url() + '; the page is in web-failure.png)' +
           (page.vpErrors.length ? ': ' + page.vpErrors.join('; ') : ''));
    }
    await page.waitForTimeout(50);
  }
}

// A finger touches the element once it can be pressed and has come to rest.
async function touch(page, element) {
  let at = null;
  await until(page, element + ' cannot be touched', async () => {
    const a = await touchPoint(page, element);
    if (!a) return false;
    await page.waitForTimeout(150);
    at = await touchPoint(page, element);
    return at && Math.abs(at.x - a.x) < 0.5 && Math.abs(at.y - a.y) < 0.5;
  });
  await page.touchscreen.tap(at.x, at.y);
}

// The canvas's pixels in a box (canvas pixels), as RGBA bytes.
function pixels(page, x, y, w, h) {
  return page.evaluate(([x, y, w, h]) => {
    const c = document.createElement('canvas');
    c.width = w; c.height = h;
    const g = c.getContext('2d');
    g.drawImage(Module.canvas, x, y, w, h, 0, 0, w, h);
    return Array.from(g.getImageData(0, 0, w, h).data);
  }, [Math.round(x), Math.round(y), Math.round(w), Math.round(h)]);
}

// The table is drawn: the whole canvas is painted, in many colours, not a blank fill.
async function expectTableDrawn(page) {
  const [dark, samples, colours] = await page.evaluate(() => {
    const c = Module.canvas;
    const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let dark = 0, samples = 0;
    const colours = new Set();
    for (let i = 0; i < px.length; i += 4 * 97, samples++) {
      if (px[i] + px[i + 1] + px[i + 2] < 12) dark++;
      colours.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
    }
    return [dark, samples, colours.size];
  });
  if (dark > samples * 0.2) fail(`the canvas is mostly black (${dark} of ${samples} samples)`);
  if (colours < 40) fail(`the canvas shows only ${colours} colours: no table drawn`);
}

// The top edge of a card (canvas pixel row): the first light row down its middle column.
async function cardTop(page, element) {
  const b = await bounds(page, element);
  const h = b.bottom - b.top;
  const from = Math.max(0, b.top - h * 0.3);
  const col = await pixels(page, (b.left + b.right) / 2, from, 1, h * 0.8);
  for (let i = 0; i < col.length; i += 4)
    if (col[i] > 225 && col[i + 1] > 225 && col[i + 2] > 225) return { row: from + i / 4, h };
  fail(element + ': no card face found on the canvas');
}

// The credentials the page keeps for its cloud, from its data directory.
async function cloudCredentials(page) {
  const doc = JSON.parse(await page.evaluate(() =>
    new TextDecoder().decode(Module.FS.readFile('/data/cloud.json'))));
  const mine = doc.servers[origin];
  if (!mine || !mine.uid || !mine.token) fail('the page keeps no credentials for ' + origin);
  return mine;
}

// With `cloud`, the page plays on the server that serves it.
async function playStackedRound(width, height, scale, profile = false, cloud = false) {
  const name = `web-${width}x${height}`;
  const started = Date.now();
  const { context, page } = await phone(width, height, scale, profile);
  const on = cloud ? '&cloud=same-origin' : '';
  figures.firstFrame.push(await load(page, '?seed=7&script=qa/stacked_round.vps' + on));
  await until(page, 'the set-up script did not end', () =>
    page.evaluate(() => Module.vpPage.scriptResult !== null));
  const rc = await page.evaluate(() => Module.vpPage.scriptResult);
  if (rc !== 0) fail('the set-up script failed: ' + (await page.evaluate(() => Module.vpErr.join('\n'))));

  await dismiss(page, 'Canvas/NewPlayerBonus', 'Image/Take', 'the welcome gift');
  await page.waitForTimeout(1200);
  await expectTableDrawn(page);
  await page.screenshot({ path: path.join(outDir, name + '-table.png') });
  const before = await text(page, 'Canvas/TopUI/Chips');

  await touch(page, 'Canvas/Deal');
  await until(page, 'the deal did not turn the Deal button into Draw', async () =>
    (await text(page, 'Canvas/Deal/Text')) === 'Draw');
  await page.waitForTimeout(300);
  const down = await cardTop(page, 'Canvas/Deck/#1');
  await touch(page, 'Canvas/Deck/#1');
  await until(page, 'the touched card is not held', async () =>
    (await shown(page, 'Canvas/Deck/#1/Lock')) === 1);
  await page.waitForTimeout(500);
  const up = await cardTop(page, 'Canvas/Deck/#1');
  if (down.row - up.row < down.h * 0.03)
    fail(`the held card is not raised on the canvas (top row ${down.row} before, ${up.row} after)`);
  await page.screenshot({ path: path.join(outDir, name + '-held.png') });

  // The ace of hearts held, four hearts drawn: a flush, collected.
  await touch(page, 'Canvas/Deal');
  await until(page, 'no win pop-up after the draw', async () =>
    (await shown(page, 'Canvas/WinPopUp1/Image/Collect')) === 1, 20);
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(outDir, name + '-win.png') });
  await touch(page, 'Canvas/WinPopUp1/Image/Collect');
  await until(page, 'the win pop-up stays up', async () =>
    (await shown(page, 'Canvas/WinPopUp1')) !== 1);
  let balance = null;
  await until(page, 'the balance never settles', async () => {
    const a = await text(page, 'Canvas/TopUI/Chips');
    await page.waitForTimeout(1500);
    const b = await text(page, 'Canvas/TopUI/Chips');
    balance = b;
    return a === b;
  }, 30);
  if (balance === before) fail(`the round changed nothing: the balance stayed ${balance}`);
  // The first touch let the page sound, and the clips are made while it plays.
  await until(page, 'the page has no sound after a touch', () =>
    page.evaluate(() => Module.vpAudio.running() && Module.vpAudio.clips() >= 10));
  // Kept across a reload: the data directory is stored after every save.
  await until(page, 'the data directory is never stored', () =>
    page.evaluate(() => Module.vpPage.stored > 0));
  await page.waitForTimeout(300);
  const player = cloud ? await cloudCredentials(page) : null;
  await load(page, '?seed=7' + on);
  let again = null;
  await until(page, `the balance was ${balance} before the reload, not after`, async () =>
    (again = await text(page, 'Canvas/TopUI/Chips')) === balance);
  if (cloud) await expectCloudRecord(page, player, balance);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(outDir, name + '-menu.png') });
  console.log(`browser test: ${name}: stacked round played by touch, balance ${before} -> ` +
              `${balance}, kept across a reload (${Date.now() - started} ms)`);
  return { context, page };
}

// The same player after the reload, and the server's record holds the balance shown; the
// token is never written to the page's console.
async function expectCloudRecord(page, player, balance) {
  const now = await cloudCredentials(page);
  if (now.uid !== player.uid) fail(`the reload made a new cloud player (${player.uid} -> ${now.uid})`);
  const shownValue = Number(balance.replace(/[^0-9]/g, ''));
  let record = null;
  await until(page, `the server's record never reached the balance ${balance}`, async () => {
    const r = await fetch(`${origin}/v1/db/users/${player.uid}/credits`,
                          { headers: { Authorization: 'Bearer ' + player.token } });
    record = r.ok ? (await r.json()).value : `HTTP ${r.status}`;
    return record === shownValue;
  });
  const said = page.vpConsole.join('\n') + (await page.evaluate(() => Module.FS.readdir('/data')
    .filter((f) => f.startsWith('videopoker.log')).map((f) => Module.FS.readFile('/data/' + f, { encoding: 'utf8' }))
    .join('\n')));
  if (said.includes(player.token)) fail('the page logged the cloud token');
  if (process.env.VP_DEBUG_CLOUD) console.log(said);
  console.log(`browser test: the page plays on the cloud: the server's record holds ${record}`);
}

async function installsAndRunsOffline(context, page) {
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length)
    fail('Chromium does not accept the page as an app: ' +
         installabilityErrors.map((e) => e.errorId).join(', '));
  const manifest = await cdp.send('Page.getAppManifest');
  if (manifest.errors && manifest.errors.length)
    fail('manifest: ' + manifest.errors.map((e) => e.message).join('; '));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until(page, 'the service worker has not cached the game', () => page.evaluate(async () => {
    const keys = await caches.keys();
    for (const k of keys) if (await (await caches.open(k)).match('videopoker.wasm')) return true;
    return false;
  }));
  // The cache holds the compressed copy, unpacked as the page is served it.
  const kept = await page.evaluate(async () => {
    for (const k of await caches.keys()) {
      const hit = await (await caches.open(k)).match('videopoker.wasm');
      if (hit) return [hit.headers.get('X-Videopoker-Packed'), (await hit.blob()).size];
    }
  });
  const wasm = fs.statSync(path.join(site, 'videopoker.wasm')).size;
  if (kept[0] !== 'gzip' || !(kept[1] < wasm / 2))
    fail(`the service worker keeps the wasm as ${kept[0]} in ${kept[1]} bytes, not compressed (${wasm})`);
  await context.setOffline(true);
  await load(page);
  await expectTableDrawn(page);
  await context.setOffline(false);

  // A new build: its service worker replaces the cached copy with the new one.
  const old = /const VERSION = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1];
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').replace(old, old + 'f00d');
  fs.unlinkSync(path.join(site, 'sw.js'));
  fs.writeFileSync(path.join(site, 'sw.js'), worker);
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await until(page, 'a new build is not taken up by the service worker', () =>
    page.evaluate(async (v) => {
      const keys = await caches.keys();
      return keys.includes('videopoker-' + v + 'f00d') && !keys.includes('videopoker-' + v);
    }, old));
  console.log('browser test: the page installs (manifest and service worker accepted), ' +
              'starts offline and takes up a new build');
}

function median(a) {
  const s = [...a].sort((x, y) => x - y);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}

// The renderer processes of this browser: resident memory of the largest, in MB.
async function rendererMB() {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  let most = 0;
  for (const p of processInfo.filter((p) => p.type === 'renderer')) {
    try {
      const status = fs.readFileSync(`/proc/${p.id}/status`, 'utf8');
      most = Math.max(most, Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024);
    } catch (_) {}
  }
  return most;
}

// A round at 1080 x 1920: the frame times the page measured (game step, compositing, colour
// swap, blit) while the cards move.
async function frameFigures() {
  const { context, page } = await fullCanvas();
  await load(page, '?seed=7&mode=JACKS_OR_BETTER');
  // A first visit: the welcome gift comes up first.
  await touch(page, 'Canvas/NewPlayerBonus/Image/Take');
  await until(page, 'the welcome gift stays up', async () =>
    (await shown(page, 'Canvas/NewPlayerBonus')) !== 1);
  await page.waitForTimeout(1500);
  await page.evaluate(() => { Module.vpPage.frameTimes.length = 0; });
  for (let i = 0; i < 3; i++) {
    await touch(page, 'Canvas/Deal');  // deal
    await until(page, 'no draw', async () => (await text(page, 'Canvas/Deal/Text')) === 'Draw');
    await touch(page, 'Canvas/Deal');  // draw
    await page.waitForTimeout(3000);
    if ((await shown(page, '**/Image/Collect')) === 1) await touch(page, '**/Image/Collect');
    await page.waitForTimeout(1500);
  }
  const times = await page.evaluate(() => Module.vpPage.frameTimes.slice());
  const clipMs = await page.evaluate(() => Module.vpAudio.longestClipMs());
  console.log(`browser test: the longest clip took ${clipMs.toFixed(1)} ms to make ` +
              `(${await page.evaluate(() => Module.vpAudio.clips())} clips, in a worker beside the page)`);
  const mb = await rendererMB();
  await context.close();
  return { frame: median(times), frames: times.length, mb };
}

// Table frames with a hundred hands on screen at 1080 x 1920: the table set to 100 hands by a
// QA script, then rounds played by touch (deal, all five held, draw, collect); the frame
// times the page measured (game step, compositing, colour swap, blit) of the frames that
// drew something: while the hundred hands draw, and all of them from the first draw on.
async function hundredHandFrameFigures() {
  fs.writeFileSync(path.join(site, 'hundred_hands.vps'), ['frames 1', 'scene GamePlayVideoPoker',
    'tap Canvas/NewPlayerBonus/Image/Take', 'wait 1', 'scene Splash', 'mode JACKS_OR_BETTER',
    'hands 100', 'scene GamePlayVideoPoker', 'expect Canvas/Hands/Amount 100'].join('\n') + '\n');
  const { context, page } = await fullCanvas();
  await load(page, '?seed=7&script=hundred_hands.vps');
  await scriptPassed(page, 'the hundred-hand set-up');
  // The page keeps its last 600.
  const take = () => page.evaluate(() => Module.vpPage.frameTimes.splice(0));
  let times = [], drawing = [];
  for (let i = 0; i < 3; i++) {
    await touch(page, 'Canvas/Deal');  // deal
    await until(page, 'no draw', async () => (await text(page, 'Canvas/Deal/Text')) === 'Draw');
    for (let c = 1; c <= 5; c++) await touch(page, `Canvas/Deck/#${c}`);
    times = times.concat(i === 0 ? [] : await take());
    if (i === 0) await take();
    await touch(page, 'Canvas/Deal');  // draw: the hundred hands turn their cards for about 2 s
    await page.waitForTimeout(2000);
    const turning = await take();
    drawing = drawing.concat(turning);
    times = times.concat(turning);
    await page.waitForTimeout(2000);
    if ((await shown(page, '**/Image/Collect')) === 1) await touch(page, '**/Image/Collect');
    await page.waitForTimeout(1500);
    times = times.concat(await take());
  }
  const hands = await page.evaluate(() => Module.ccall('vp_qa_shown', 'number', ['string'],
                                                       ['Canvas/ExtraHands/Hand99']));
  await context.close();
  if (hands !== 1) fail('the table does not show a hundred hands');
  const sorted = [...times].sort((a, b) => a - b);
  return { median: median(times), p90: sorted[Math.floor(sorted.length * 0.9)], frames: times.length,
           drawing: median(drawing), drawingFrames: drawing.length };
}

// What a QA script run in the page printed as `balance: N`, in order.
async function balances(page) {
  return (await page.evaluate(() => Module.vpOut.join('\n')))
    .split('\n').filter((l) => l.startsWith('balance: ')).map((l) => Number(l.slice(9)));
}

async function scriptPassed(page, what) {
  await until(page, what + ' did not end', () =>
    page.evaluate(() => window.Module && Module.vpPage && Module.vpPage.scriptResult !== null), 60);
  if ((await page.evaluate(() => Module.vpPage.scriptResult)) !== 0)
    fail(what + ' failed: ' + (await page.evaluate(() => Module.vpErr.join('\n'))));
}

// Two tabs of one browser: the second waits while the first has the game, takes it over by
// touch, and the first stops writing and says so. Each plays a round; after a reload the
// ledger holds both tabs' bets and adds up to the balance the second tab left.
async function twoTabs() {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const first = await context.newPage();
  first.vpErrors = [];
  await load(first, '?seed=7&script=qa/tab_first.vps');
  await scriptPassed(first, 'the first tab\'s round');
  const [firstStart, firstEnd] = await balances(first);
  if (!(firstEnd < firstStart)) fail(`the first tab's bet took nothing (${firstStart} -> ${firstEnd})`);

  const second = await context.newPage();
  second.vpErrors = [];
  await second.goto(origin + '/index.html?seed=8&script=qa/tab_round.vps');
  await until(second, 'the second tab does not say the game is open in another tab', async () =>
    (await second.evaluate(() => getComputedStyle(document.getElementById('elsewhere')).display)) === 'flex' &&
    (await second.textContent('#elsewhere-text')) === 'The game is open in another tab');
  if (await second.evaluate(() => window.Module.vpPage && Module.vpPage.firstFrame >= 0))
    fail('the second tab started the game while the first had it');
  await second.tap('#elsewhere-button');
  await until(first, 'the first tab does not say the game went to another tab', async () =>
    (await first.evaluate(() => getComputedStyle(document.getElementById('elsewhere')).display)) === 'flex' &&
    (await first.evaluate(() => Module.vpPage.stopped)));
  await scriptPassed(second, 'the second tab\'s round');
  const [secondStart, secondEnd] = await balances(second);
  if (secondStart !== firstEnd)
    fail(`the second tab started on ${secondStart}, not on the first tab's ${firstEnd}`);

  // The first tab writes nothing more: not when hidden, and its game no longer runs.
  const stored = await first.evaluate(() => Module.vpPage.stored);
  const frames = await first.evaluate(() => Module.vpPage.frames);
  await first.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await first.evaluate(() => window.dispatchEvent(new Event('pagehide')));
  await first.waitForTimeout(500);
  if ((await first.evaluate(() => Module.vpPage.stored)) !== stored) fail('the stopped tab stored its data');
  if ((await first.evaluate(() => Module.vpPage.frames)) !== frames) fail('the stopped tab runs frames');
  await first.close({ runBeforeUnload: true });

  await until(second, 'the second tab never stored its round', () =>
    second.evaluate(() => Module.vpPage.stored > 0));
  await second.waitForTimeout(300);
  await load(second, '?seed=9&script=qa/ledger_check.vps');
  await scriptPassed(second, 'the ledger after both tabs');
  const out = await second.evaluate(() => Module.vpOut.join('\n'));
  const [after] = await balances(second);
  const bets = out.split('\n').filter((l) => / bet -/.test(l)).length;
  if (after !== secondEnd || bets !== 2)
    fail(`after the reload the balance is ${after} (the second tab left ${secondEnd}) with ` +
         `${bets} bets on the ledger, not 2:\n${out}`);
  await context.close();
  console.log(`browser test: two tabs: the second took the game over by touch, the first ` +
              `stopped; balance ${firstStart} -> ${firstEnd} -> ${secondEnd}, both bets on the ` +
              `ledger, which adds up after a reload`);
}

// The renderer's main-thread task time, in seconds, over `seconds` of the page left alone.
async function taskSeconds(context, page, seconds) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const frames0 = await page.evaluate(() => Module.vpPage.frames);
  const t0 = Date.now(), b0 = await busy();
  await page.waitForTimeout(seconds * 1000);
  const share = (await busy() - b0) / ((Date.now() - t0) / 1000);
  const frames = (await page.evaluate(() => Module.vpPage.frames) - frames0) / seconds;
  await cdp.detach();
  return { share, frames };
}

// The page as a player leaves it: on the menu with the bottom reward OPEN (its rays and
// sparks), and at the table. Its endless animations rest a few seconds after the last touch.
async function restFigures() {
  const rest = {};
  for (const [where, query] of [['menu', '?seed=7'], ['table', '?seed=7&mode=JACKS_OR_BETTER']]) {
    const { context, page } = await phone(390, 844, 3);
    await load(page, query);
    if (where === 'menu') {
      await until(page, 'the menu never shows its bottom reward OPEN', async () =>
        (await text(page, 'Canvas/BottomUI/BottomReward/bottomTimer')) === 'OPEN');
      await page.waitForTimeout(1500);
      if ((await shown(page, 'Canvas/dailyBonusPopUp')) === 1)
        await touch(page, 'Canvas/dailyBonusPopUp/Image/Close');
      if ((await shown(page, 'Canvas/BottomUI/bottomSunRays')) !== 1)
        fail('the bottom reward shows no rays while it is OPEN');
    } else {
      await touch(page, 'Canvas/NewPlayerBonus/Image/Take');
    }
    await page.waitForTimeout(8000);
    rest[where] = await taskSeconds(context, page, 10);
    await context.close();
  }
  return rest;
}

// A round of a hundred hands on a stacked flush held whole (a flush on every hand), collected;
// the table goes back to one hand.
function hundredHandRound() {
  return ['scene Splash', 'hands 100', 'next-cards 4d 6d 7d 8d Qd', 'scene GamePlayVideoPoker',
          'tap Canvas/Deal', 'wait 2.5', ...[1, 2, 3, 4, 5].map((i) => `tap Canvas/Deck/#${i}`),
          'tap Canvas/Deal', 'wait 4', 'tap Canvas/WinPopUp1/Image/Collect', 'wait 3',
          'scene Splash', 'hands 1'];
}

// A long session as a QA script: 200 hands at the table (stacked: a loss, then a flush
// collected, in turn), and every 20 hands the menu with its slot bonus, the spin wheel and
// the other variants' tables, and a round of a hundred hands. The script runs on the virtual
// clock as fast as the page can.
function longSession(hands) {
  // Half an hour between the menu's visits, for its slot bonus, all in one day: the day's
  // bonus comes only on the first visit (the wheel's free spin too).
  const lines = ['clock 2026-12-24T06:00:00', 'frames 1', 'scene GamePlayVideoPoker',
                 'tap Canvas/NewPlayerBonus/Image/Take', 'wait 1'];
  const variants = ['JACKS_OR_BETTER', 'DEUCES_WILD', 'TEN_OR_BETTER', 'JOKER_POKER'];
  for (let h = 0; h < hands; h++) {
    if (h % 20 === 10) {
      lines.push('clock +1800', 'next-spin 80', 'scene SpinWheel', 'wait 7',
                 'scene VideoPokerMainMenu', 'wait 1.2');
      if (h === 10) lines.push('tap Canvas/dailyBonusPopUp/Image/Close', 'wait 0.5');
      lines.push('next-slot-row 3', 'tap Canvas/BottomUI/BottomReward', 'wait 8',
                 `mode ${variants[(h / 20 | 0) % 4]}`);
    }
    if (h % 20 === 15) lines.push(...hundredHandRound());
    const win = h % 2 === 1;
    lines.push('scene Splash',
               win ? 'next-cards 4d 6s 7h 8d Qc 3d 5d 9d 10d Kd' : 'next-cards 2h 7s 9c Jd 4c 3h 8s Kd 5c Qd',
               'scene GamePlayVideoPoker', 'tap Canvas/Deal', 'wait 2.5', 'tap Canvas/Deal', 'wait 3');
    if (win) lines.push('tap Canvas/WinPopUp1/Image/Collect', 'wait 3');
  }
  lines.push('expect-ledger', 'balance');
  return lines.join('\n') + '\n';
}

// The memory of a page after the long session: the wasm heap and the renderer process.
async function memoryFigures(hands) {
  fs.writeFileSync(path.join(site, 'long_session.vps'), longSession(hands));
  const { context, page } = await phone(390, 844, 3);
  await load(page, '?seed=7&script=long_session.vps');
  // Sound as after a first touch: every clip is made and kept.
  await page.evaluate(() => Module.vpAudio.unlock());
  await until(page, 'the long session did not end', () =>
    page.evaluate(() => Module.vpPage.scriptResult !== null), 600);
  if ((await page.evaluate(() => Module.vpPage.scriptResult)) !== 0)
    fail('the long session failed: ' + (await page.evaluate(() => Module.vpErr.join('\n'))));
  await page.waitForTimeout(2000);
  // The file system's name table names only the files there are (the directory itself is in
  // it too): it kept every file a rename replaced (a settings backup on every save), with its
  // contents.
  const named = await page.evaluate(() => {
    const dir = FS.lookupPath('/data').node;
    let nodes = 0;
    for (const head of FS.nameTable)
      for (let n = head; n; n = n.name_next) if (n.parent === dir && n !== dir) ++nodes;
    return { nodes, files: FS.readdir('/data').length - 2 };
  });
  if (named.nodes !== named.files)
    fail(`the data directory's name table holds ${named.nodes} nodes for ${named.files} files`);
  const heap = await page.evaluate(() => Module.HEAPU8.length / 1048576);
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const js = (await cdp.send('Runtime.getHeapUsage')).totalSize / 1048576;
  const mb = await rendererMB();
  await context.close();
  return { heap, js, mb };
}

// At 9:16, so that the page lays the scenes out on the 1080 x 1920 canvas the headless runner
// has and a script's canvas points (its drags) mean the same.
async function runScenario(file) {
  const { context, page } = await phone(360, 640, 3);
  const t = Date.now();
  figures.firstFrame.push(await load(page, `?seed=7&script=scenarios/${file}`));
  await until(page, file + ' did not end', () =>
    page.evaluate(() => Module.vpPage.scriptResult !== null), 120);
  const rc = await page.evaluate(() => Module.vpPage.scriptResult);
  const err = await page.evaluate(() => Module.vpErr.join('\n'));
  await context.close();
  return { ms: Date.now() - t, failed: rc !== 0 ? err : null };
}

// A finger drags the menu's lobby in the page, its moves fed to the game by the page: the last
// title comes into reach, the drags open nothing, and a tap on the title opens its table.
async function dragsTheLobby() {
  const { context, page } = await phone(412, 915, 2.625);
  await load(page, '?seed=7');
  await until(page, 'the menu did not open', async () => (await shown(page, 'Canvas/mode1')) === 1);
  await page.waitForTimeout(2000);
  await dismiss(page, 'Canvas/dailyBonusPopUp', 'Image/Close', 'the day\'s offer');
  if (await touchPoint(page, 'Canvas/mode10')) fail('the last title is in reach before a drag');
  const r = await page.evaluate(() => {
    const b = Module.canvas.getBoundingClientRect();
    const buf = Module._malloc(24);
    Module.ccall('vp_qa_canvas', null, ['number'], [buf]);
    const units = Module.HEAPF32[(buf >> 2) + 1];
    Module._free(buf);
    return { left: b.left, top: b.top, width: b.width, height: b.height, units };
  });
  const at = (y) => ({ x: r.left + r.width * 0.25,
                       y: r.top + (r.units / 2 - y) / r.units * r.height });
  // Three slow drags up over the third title's column, 600 canvas units each.
  for (let i = 0; i < 3; i++) {
    const from = at(-300), to = at(300);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let k = 1; k <= 12; k++) {
      await page.mouse.move(from.x, from.y + (to.y - from.y) * k / 12);
      await page.waitForTimeout(16);
    }
    // The list follows the moves while the button is held: the first title is scrolled away.
    if (i === 0 && await touchPoint(page, 'Canvas/mode1'))
      fail('the lobby did not follow the pointer\'s moves');
    await page.mouse.up();
  }
  await until(page, 'the drags did not bring the last title into reach', async () =>
    !!(await touchPoint(page, 'Canvas/mode10')));
  if ((await shown(page, 'Canvas/NoEnoughChipPanel')) === 1 || (await shown(page, 'Canvas/PayTable')) === 1)
    fail('a drag of the lobby entered a title');
  await touch(page, 'Canvas/mode10');
  await until(page, 'the last title did not open', async () =>
    (await text(page, 'Canvas/PayTable/Row7/Text')) === 'Four J-K');
  await context.close();
  console.log('browser test: the lobby scrolls by a drag in the page and opens its last title');
}

if (!skipPlay) {
  await dragsTheLobby();
  const first = await playStackedRound(390, 844, 3, true);
  await installsAndRunsOffline(first.context, first.page);
  await first.context.close();
  if (serverBin) {
    // The game's own server serves the page too, with the types a browser wants.
    origin = await serve(serverBin, ['--listen', '127.0.0.1:0', '--web', site,
                                     '--database', 'sqlite:' + path.join(scratch, 'server.db')],
                         /listening on [^\s]+:(\d+)/);
    for (const [file, type] of [['videopoker.wasm', 'application/wasm'],
                                ['manifest.webmanifest', 'application/manifest+json']]) {
      const got = (await fetch(origin + '/' + file)).headers.get('content-type');
      if (got !== type) fail(`videopoker-server --web serves ${file} as ${got}, not ${type}`);
    }
    // (fetch decides Accept-Encoding itself: a plain request says what a browser would.)
    const packed = await new Promise((resolve, reject) => {
      http.get(origin + '/videopoker.wasm', { headers: { 'Accept-Encoding': 'gzip, br' } }, (r) => {
        r.resume();
        resolve(r.headers);
      }).on('error', reject);
    });
    if (packed['content-encoding'] !== 'br' || packed.vary !== 'Accept-Encoding')
      fail('videopoker-server --web does not send the wasm\'s Brotli copy: Content-Encoding ' +
           packed['content-encoding'] + ', Vary ' + packed.vary);
    console.log('browser test: videopoker-server --web serves the page');
    // The page's address cannot send the player's token to another host.
    const other = await phone(412, 915, 2.625);
    await other.page.goto(origin + '/index.html?cloud=' + encodeURIComponent('http://127.0.0.2:9'));
    await until(other.page, 'the page took the cloud of another host', async () =>
      (await other.page.textContent('#problem')) === 'cloud: only same-origin');
    await other.context.close();
  }
  // Served by the game's server, the second phone plays on it.
  const second = await playStackedRound(412, 915, 2.625, false, !!serverBin);
  await second.context.close();
}

let scenarios = fs.readdirSync(scenarioDir).filter((f) => f.endsWith('.vps')).sort();
if (only) {
  const wanted = only.split(',');
  for (const w of wanted)
    if (!scenarios.includes(w + '.vps')) fail(`no scenario ${w} in ${scenarioDir}`);
  scenarios = scenarios.filter((f) => wanted.includes(f.replace(/\.vps$/, '')));
}
// Every scenario runs; the failures are listed together at the end.
const failedScenarios = [];
for (const f of scenarios) {
  const name = f.replace(/\.vps$/, '');
  const { ms, failed } = await runScenario(f);
  if (failed) {
    failedScenarios.push(name);
    console.error(`browser test: scenario ${name} failed in the browser:\n${failed}`);
  } else {
    console.log(`browser test: scenario ${name} passed (${ms} ms)`);
  }
}

if (!skipPlay || process.argv.includes('--screens'))
  await wholeScreen({ phone, load, until, touch, touchPoint, shown, text, dismiss, fail, outDir,
                      path });

if (!skipPlay || process.argv.includes('--two-tabs')) await twoTabs();

if (!skipPlay || process.argv.includes('--memory')) {
  const hands = 200;
  const m = await memoryFigures(hands);
  console.log(`browser test: after ${hands} hands with sound, the menu, its slot bonus, the spin wheel, ` +
              `every variant and rounds of a hundred hands: wasm heap ${Math.round(m.heap)} MB, JavaScript heap ${Math.round(m.js)} MB, renderer process ` +
              `${Math.round(m.mb)} MB resident (target 250 MB)`);
}

if (!skipPlay || process.argv.includes('--rest')) {
  const rest = await restFigures();
  for (const [where, r] of Object.entries(rest))
    console.log(`browser test: at rest on the ${where}: ${(r.share * 100).toFixed(2)} % of a core ` +
                `(renderer task time), ${r.frames.toFixed(1)} frames/s (target 2 %)`);
}

if (!skipPlay) {
  const f = await frameFigures();
  console.log(`browser test: frame at 1080 x 1920: ${f.frame.toFixed(2)} ms median of ${f.frames} ` +
              `drawn frames (target 5 ms)`);
  console.log(`browser test: renderer process: ${Math.round(f.mb)} MB resident (target 300 MB)`);
}
if (!skipPlay || process.argv.includes('--hundred')) {
  const h = await hundredHandFrameFigures();
  console.log(`browser test: table frame with 100 hands at 1080 x 1920: ${h.drawing.toFixed(2)} ms ` +
              `median of ${h.drawingFrames} frames while they draw; of all ${h.frames} drawn frames ` +
              `from the first draw on ${h.median.toFixed(2)} ms median, ${h.p90.toFixed(2)} ms at ` +
              `the 90th percentile (target 8 ms)`);
}
if (!skipPlay || process.argv.includes('--visits')) {
  // A player's visit: the page alone, as `make serve` serves it, in a fresh profile each time.
  // The first one counts what went over the wire until the game is cached for offline play.
  const visits = [], tappable = [];
  for (let i = 0; i < 9; i++) {
    const { context, page } = await phone(390, 844, 3);
    const from = served.length;
    visits.push(await load(page, '', staticOrigin));
    // The start-up screen signs in, then opens the menu: a tile can be pressed.
    // (the day's bonus comes over it on a first visit; its close button then counts). Looked
    // for in the page every 10 ms.
    tappable.push(await (await page.waitForFunction(() => {
      const buf = Module._malloc(8);
      const can = (p) => Module.ccall('vp_qa_point', 'number', ['string', 'number'], [p, buf]);
      const ok = can('Canvas/mode1') || can('Canvas/dailyBonusPopUp/Image/Close');
      Module._free(buf);
      return ok ? performance.now() : 0;
    }, null, { polling: 10, timeout: 20000 })).jsonValue());
    if (i === 0) {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForTimeout(1000);
      let bytes = 0, answers = 0;
      for (const line of served.slice(from)) {
        const m = /" \d+ (\d+)$/.exec(line);
        if (m) { bytes += Number(m[1]); answers++; }
      }
      console.log(`browser test: a first visit transferred ${Math.round(bytes / 1024)} KB in ` +
                  `${answers} answers, the game cached for offline play (target 1024 KB)`);
    }
    await context.close();
  }
  console.log(`browser test: first frame ${Math.round(median(visits))} ms after the page starts ` +
              `loading, median of ${visits.length} visits at 390 x 844 x 3 (target 500 ms)`);
  console.log(`browser test: the menu tappable ${Math.round(median(tappable))} ms after the page ` +
              `starts loading on a first visit, median of ${tappable.length} (target 2500 ms)`);
}
// A QA script's load also runs the game past its start-up screen before its first frame.
console.log(`browser test: first frame with a QA script ${Math.round(median(figures.firstFrame))} ` +
            `ms, median of ${figures.firstFrame.length} loads`);
await browser.close();
if (failedScenarios.length)
  fail(`${failedScenarios.length} of ${scenarios.length} scenarios failed in the browser: ` +
       failedScenarios.join(', '));
process.exit(0);
