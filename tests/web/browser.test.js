// The web build in Debian's headless chromium, played the way a person plays it: clicks on
// the canvas where the page's test hook says a button or a linkable pair is.
// MORVEK_WEB_SITE names the built site (scripts/web test builds it with the hook).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const site = process.env.MORVEK_WEB_SITE;
const chromium = process.env.MORVEK_CHROMIUM || '/usr/bin/chromium';
const shotDir = process.env.MORVEK_WEB_SHOTS || '';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// A static server on a free localhost port, serving the site and nothing above it.
function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    server.requests.push(name);
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  server.requests = [];
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function launch(profile, extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--window-size=480,800', ...extraArgs],
    defaultViewport: { width: 480, height: 800 },
  });
}

let server;
let base;
let browser;
let page;
let profiles = [];
const problems = [];  // console errors and page errors of the main page

function tempProfile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'morvek-web-test-'));
  profiles.push(dir);
  return dir;
}

function watch(p, into) {
  p.on('console', (m) => { if (m.type() === 'error') into.push('console: ' + m.text()); });
  p.on('pageerror', (e) => into.push('page: ' + e.message));
}

// The page's hook; null before the program runs.
async function hook(p, fn, arg) {
  return p.evaluate((name, a) => {
    const M = window.Module;
    if (!M || !M.calledRun || !M['_' + name]) return null;
    return a === undefined ? M.ccall(name, 'string', [], [])
                           : M.ccall(name, 'string', ['string'], [a]);
  }, fn, arg);
}

async function state(p) {
  const text = await hook(p, 'morvek_test_state');
  return text ? JSON.parse(text) : null;
}

async function until(what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function nodeAt(p, name) {
  const text = await hook(p, 'morvek_test_node', name);
  if (!text) return null;
  const [x, y] = text.split(' ').map(Number);
  return { x, y };
}

// Buttons fly in: a click waits until the button is on the canvas and keeps still.
async function settledNode(p, name, seconds = 20) {
  const size = p.viewport();
  let last = null;
  return until(name + ' on screen', async () => {
    const at = await nodeAt(p, name);
    const inside = at && at.x > 0 && at.y > 0 && at.x < size.width && at.y < size.height;
    const still = inside && last && last.x === at.x && last.y === at.y;
    last = at;
    return still ? at : null;
  }, seconds);
}

async function click(p, name, seconds = 20) {
  const at = await settledNode(p, name, seconds);
  await p.mouse.click(at.x, at.y);
}

async function openGame(p) {
  await p.goto(base + '/morvek.html', { waitUntil: 'load' });
  await settledNode(p, 'button_play2', 30);
}

// From the menu into a level of the Medium mode, playing.
async function startLevel(p) {
  await click(p, 'button_play2');
  await click(p, 'button_play');
  return until('the round to start', async () => {
    const s = await state(p);
    return s && s.scene === 'game' && s.playing ? s : null;
  });
}

async function linkOnePair(p) {
  const before = await state(p);
  const text = await until('a linkable pair', () => hook(p, 'morvek_test_pair'));
  const [x1, y1, x2, y2] = text.split(' ').map(Number);
  await p.mouse.click(x1, y1);
  await p.mouse.click(x2, y2);
  return until('the pair to go', async () => {
    const s = await state(p);
    return s && (s.symbols <= before.symbols - 2 || s.level !== before.level) ? s : null;
  });
}

before(async () => {
  assert.ok(site && fs.existsSync(path.join(site, 'morvek.html')),
            'MORVEK_WEB_SITE must name a built site (scripts/web test)');
  server = await serve(path.resolve(site));
  base = 'http://127.0.0.1:' + server.address().port;
  browser = await launch(tempProfile());
  page = await browser.newPage();
  watch(page, problems);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});

test('the page loads to a playable menu with no console error', async () => {
  await openGame(page);
  assert.equal(await page.$eval('#loading', (e) => e.hidden), true, 'loading cover gone');
  assert.equal(await page.$eval('#bar', (e) => e.style.width), '100%');
  const s = await state(page);
  assert.equal(s.scene, 'menu');
  assert.deepEqual(problems, []);
});

test('a mode starts a level and a clicked linkable pair goes', async () => {
  const s = await startLevel(page);
  assert.equal(s.mode, '2');
  assert.ok(s.symbols > 0);
  const after1 = await linkOnePair(page);
  assert.equal(after1.symbols, s.symbols - 2);
  assert.ok(after1.score > s.score, 'a link scores');
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-level.png') });
});

test('the pause dialog opens and closes', async () => {
  await click(page, 'button_pause');
  await until('the pause dialog', async () => {
    const s = await state(page);
    return s.dialogs === 1 && !s.playing && (await nodeAt(page, 'button_close'));
  });
  await click(page, 'button_close');
  await until('play again', async () => {
    const s = await state(page);
    return s.dialogs === 0 && s.playing;
  });
});

test('a reload resumes the saved game with its level and score', async () => {
  // Clear the level; the next one starts with the score the first one ended with.
  let s = await state(page);
  const first = s.level;
  while (s.level === first) {
    if (s.playing && s.symbols > 0) {
      s = await linkOnePair(page);
      continue;
    }
    if (await nodeAt(page, 'button_play')) await click(page, 'button_play');
    await new Promise((r) => setTimeout(r, 100));
    s = await state(page);
  }
  const level = await until('the next level to play', async () => {
    const now = await state(page);
    if (now.playing) return now;
    if (await nodeAt(page, 'button_play')) await click(page, 'button_play');
    return null;
  }, 30);
  assert.equal(level.level, first + 1);
  assert.ok(level.score > 0);
  await openGame(page);  // the reload
  const resumed = await startLevel(page);
  assert.equal(resumed.level, level.level);
  assert.equal(resumed.score, level.score);
  assert.deepEqual(problems, []);
});

test('a second tab of the game is refused and changes nothing', async () => {
  const before = server.requests.length;
  const second = await browser.newPage();
  const seen = [];
  watch(second, seen);
  await second.goto(base + '/morvek.html', { waitUntil: 'load' });
  const text = await until('the refusal', () => second.$eval('#message', (e) => (e.hidden ? '' : e.textContent)), 10);
  assert.match(text, /already open in another tab/);
  assert.deepEqual(server.requests.slice(before), ['/morvek.html'], 'nothing of the game loaded');
  await second.close();
  // The first tab plays on.
  const s = await state(page);
  assert.equal(s.scene, 'game');
  assert.deepEqual(seen, []);
});

test('without WebGL or lasting storage the game still plays, with one warning', async () => {
  const bare = await launch(tempProfile(), ['--disable-3d-apis']);
  try {
    const p = await bare.newPage();
    const seen = [];
    watch(p, seen);
    // As in a window that denies storage.
    await p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get() { return undefined; } });
    });
    await openGame(p);
    const notice = await p.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
    assert.match(notice, /progress is not kept/);
    const s = await startLevel(p);
    await linkOnePair(p);  // saves, which must not warn again
    assert.equal(await p.$eval('#notice', (e) => e.textContent), notice);
    assert.ok(s.symbols > 0);
    assert.deepEqual(seen, []);
  } finally {
    await bare.close();
  }
});
