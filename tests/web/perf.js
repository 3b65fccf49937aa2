// Figures of the web build in headless chromium, printed as JSON (scripts/web perf writes
// them into docs/performance.md): the size of each part of the download, the time from the
// page's start to the playable menu (in a new browser, and in one whose WebGL has started),
// the script time of each frame over 600 frames of the busiest scene (the last pair of a
// level linked: its effects and the fireworks), and the wasm heap. MORVEK_WEB_SITE names a site built with the test hook.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {
  serve, launch, tempProfile, until, settledNode, startLevel, linkOnePair, clearBoard,
} = require('./game_page');

// The playable menu as the desktop's launch benchmark has it: the first mode button shown,
// timed from the page's start (navigation), checked at every animation frame; also when the
// parts arrived, the program started (its main() ran) and the game's clock first moved.
async function timeToMenu(page, base) {
  await page.evaluateOnNewDocument(() => {
    window.morvekTimes = {};
    const check = () => {
      const M = window.Module;
      const t = window.morvekTimes;
      if (M && M.calledRun && M._morvek_test_node) {
        if (t.program === undefined) t.program = performance.now();
        const s = JSON.parse(M.ccall('morvek_test_state', 'string', [], []));
        if (t.game === undefined && s.clock > 0) t.game = performance.now();
        if (M.ccall('morvek_test_node', 'string', ['string'], ['button_play1'])) {
          t.menu = performance.now();
          return;
        }
      }
      requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
  await page.goto(base + '/morvek.html', { waitUntil: 'load' });
  await settledNode(page, 'button_play2', 30);
  return page.evaluate(() => {
    const arrived = (name) => {
      const e = performance.getEntriesByName(location.origin + '/' + name)[0];
      return e ? e.responseEnd : null;
    };
    return { ...window.morvekTimes, js: arrived('morvek.js'), wasm: arrived('morvek.wasm'),
             data: arrived('morvek.data') };
  });
}

async function main() {
  const site = path.resolve(process.env.MORVEK_WEB_SITE || '');
  const parts = {};
  for (const name of ['morvek.html', 'morvek.js', 'morvek.wasm', 'morvek.data']) {
    const bytes = fs.readFileSync(path.join(site, name));
    parts[name] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  const server = await serve(site);
  const base = 'http://127.0.0.1:' + server.address().port;
  const profiles = [];
  // The first page of a new browser also waits for the browser's GPU process and its
  // WebGL (SwiftShader here) to start, which no page of ours can change: that start is
  // timed, then the figures are taken in a browser whose WebGL has already started once.
  const cold = await launch(tempProfile(profiles));
  let coldTimes;
  try {
    coldTimes = await timeToMenu(await cold.newPage(), base);
  } finally {
    await cold.close();
  }
  const browser = await launch(tempProfile(profiles));
  try {
    const warm = await browser.newPage();
    await warm.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
    await warm.close();
    const page = await browser.newPage();
    const version = await browser.version();
    const times = await timeToMenu(page, base);
    // The same board every run (the desktop's picture is of this seed).
    await page.evaluate(() => Module.ccall('morvek_test_seed', null, ['number'], [3]));
    await startLevel(page);
    // Down to the last pair, then its link and what follows, frame by frame.
    await clearBoard(page, 2);
    await page.evaluate(() => Module.ccall('morvek_web_frame_stats', 'string', ['number'], [1]));
    await linkOnePair(page);
    const frames = await until('600 frames', async () => {
      const text = await page.evaluate(
          () => Module.ccall('morvek_web_frame_stats', 'string', ['number'], [0]));
      const f = JSON.parse(text);
      return f.frames >= 600 ? f : null;
    }, 60);
    const heap = await page.evaluate(() => Module.HEAP8.length);
    const renderer = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl');
      if (!gl) return 'no WebGL';
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
    });
    console.log(JSON.stringify({ browser: version, renderer, parts, times, coldTimes,
                                 frames, heapBytes: heap }, null, 1));
  } finally {
    await browser.close();
    server.close();
    for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
