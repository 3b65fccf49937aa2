// Driving the web build in Debian's headless chromium: a static server for the site, a
// browser with a profile of its own, and the page's test hook (test builds only), which says
// where a button or a linkable pair is, in CSS pixels where a mouse clicks.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const chromium = process.env.MORVEK_CHROMIUM || '/usr/bin/chromium';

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

function tempProfile(profiles) {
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

async function openGame(p, base) {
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

// The state once a linkable pair is clicked and gone; null when the board has none left and
// the round is lost (its dialog shown).
async function linkOnePair(p) {
  const before = await state(p);
  const text = await until('a linkable pair', async () =>
    (await hook(p, 'morvek_test_pair')) || ((await nodeAt(p, 'button_retry')) ? 'lost' : null));
  if (text === 'lost') return null;
  const [x1, y1, x2, y2] = text.split(' ').map(Number);
  await p.mouse.click(x1, y1);
  await p.mouse.click(x2, y2);
  return until('the pair to go', async () => {
    const s = await state(p);
    return s && (s.symbols <= before.symbols - 2 || s.level !== before.level) ? s : null;
  });
}

// Links pairs until `left` symbols are left. The hint's order can leave a board with no
// linkable pair, which loses the round: then home, and the mode anew on a new board.
async function clearBoard(p, left = 0) {
  let s = await state(p);
  while (s.symbols > left) {
    const next = await linkOnePair(p);
    if (next) {
      s = next;
      continue;
    }
    await click(p, 'button_home');
    s = await startLevel(p);
  }
  return s;
}

module.exports = {
  serve, launch, tempProfile, watch, hook, state, until, nodeAt, settledNode, click, openGame,
  startLevel, linkOnePair, clearBoard,
};
