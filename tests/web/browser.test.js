// The web build in Debian's headless chromium, played the way a person plays it: clicks on
// the canvas where the page's test hook says a button or a linkable pair is.
// MORVEK_WEB_SITE names the built site (scripts/web test builds it with the hook).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  serve, launch, tempProfile, watch, state, until, nodeAt, click, openGame: open, startLevel,
  linkOnePair, clearBoard,
} = require('./game_page');

const site = process.env.MORVEK_WEB_SITE;
const shotDir = process.env.MORVEK_WEB_SHOTS || '';

let server;
let base;
let browser;
let page;
const profiles = [];
const problems = [];  // console errors and page errors of the main page
const openGame = (p) => open(p, base);

before(async () => {
  assert.ok(site && fs.existsSync(path.join(site, 'morvek.html')),
            'MORVEK_WEB_SITE must name a built site (scripts/web test)');
  server = await serve(path.resolve(site));
  base = 'http://127.0.0.1:' + server.address().port;
  browser = await launch(tempProfile(profiles));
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
  // The level as a player sees it (MORVEK_WEB_SHOTS: docs/art/web_level.png was taken so).
  if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web_level.png') });
});

test('a reload resumes the saved game with its level and score', async () => {
  // Clear the level; the next one starts with the score the first one ended with.
  const cleared = await clearBoard(page);
  const level = await until('the next level to play', async () => {
    const now = await state(page);
    if (now.playing && now.level === cleared.level + 1) return now;
    if (await nodeAt(page, 'button_play')) await click(page, 'button_play');
    return null;
  }, 30);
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
  const bare = await launch(tempProfile(profiles), ['--disable-3d-apis']);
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

// A copy of the site whose packed FILE is noise of the same length (the pack's offsets stay),
// on a server of its own: another origin, with storage and a lock of its own.
async function damagedSite(file) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'morvek-web-damaged-'));
  profiles.push(dir);
  for (const name of fs.readdirSync(site)) {
    fs.copyFileSync(path.join(site, name), path.join(dir, name));
  }
  const js = fs.readFileSync(path.join(dir, 'morvek.js'), 'utf8');
  const quoted = ('/resources/' + file).replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
  const entry = new RegExp('"filename":"' + quoted + '","start":(\\d+),"end":(\\d+)').exec(js);
  assert.ok(entry, file + ' is in the pack');
  const data = fs.readFileSync(path.join(dir, 'morvek.data'));
  let noise = 20;
  for (let i = Number(entry[1]); i < Number(entry[2]); ++i) {
    noise = (Math.imul(noise, 1103515245) + 12345) >>> 0;
    data[i] = noise >>> 24;
  }
  fs.writeFileSync(path.join(dir, 'morvek.data'), data);
  const s = await serve(dir);
  return { server: s, base: 'http://127.0.0.1:' + s.address().port };
}

// As on the desktop: a layout the game cannot run without stops it at start, naming the file,
// with nothing stored; a decorative one is warned about and the game plays on. Neither aborts
// the program (the reader's rejection is an exception caught inside it).
test('a damaged layout is rejected as on the desktop', async () => {
  for (const c of [{ file: 'csb_ui1/panel_menu.csb', required: true },
                   { file: 'csb_ui1/word/effect_word_readygo.csb', required: false }]) {
    const { server: damaged, base: at } = await damagedSite(c.file);
    const p = await browser.newPage();
    const seen = [];
    const warnings = [];
    watch(p, seen);
    p.on('console', (m) => { if (/^warn/.test(m.type())) warnings.push(m.text()); });
    try {
      if (c.required) {
        await p.goto(at + '/morvek.html', { waitUntil: 'load' });
        const text = await until('the message', () =>
          p.$eval('#message', (e) => (e.hidden ? '' : e.textContent)), 30);
        assert.equal(text, 'Morvek cannot run: its layout ' + c.file +
                           ' is missing or damaged. Reload the page.');
        assert.deepEqual(await p.evaluate(() => indexedDB.databases()), [], 'nothing stored');
      } else {
        await open(p, at);
        const s = await startLevel(p);
        const after1 = await linkOnePair(p);
        assert.equal(after1.symbols, s.symbols - 2);
        assert.ok(warnings.some((w) => w.includes('[warning] layout: ' + c.file)), c.file);
      }
      assert.deepEqual(seen, [], c.file);
    } finally {
      await p.close();
      damaged.close();
    }
  }
});
