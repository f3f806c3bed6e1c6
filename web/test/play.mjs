// Plays the web build in headless Chromium at a phone's size, with touch:
// the menu draws and its play button opens a level; on the course (opened
// by its address), taps start the run and turn the line into the wall, and
// the records the run stored reach IndexedDB when the page is hidden (while
// an earlier write-back still runs) and come back after a reload; records
// that cannot be read back are never written over. Talks to Chromium over its DevTools pipe
// (no other packages) and serves the site itself on the loopback address.
//
//   node web/test/play.mjs SITE_FOLDER [--test-content FOLDER] [--chromium PATH] [--shots FOLDER]
//
// Prints one line per check and "N passed, N failed" at the end; exits 1 on a failure.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const site = args[0] ? path.resolve(args[0]) : '';
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const chromiumPath = option('--chromium', '/usr/bin/chromium');
const shots = option('--shots', '');
const testContent = option('--test-content', '') && path.resolve(option('--test-content', ''));
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node web/test/play.mjs SITE_FOLDER [--test-content FOLDER] [--chromium PATH] [--shots FOLDER]');
  process.exit(2);
}
const phone = {width: 390, height: 844};

// ------------------------------------------------------------ the site, served as a host should
// Two servers of web/serve.py on the loopback address: the players' site as
// it is built (the first load, installing, the offline start, the menu), and
// the same site with the test's content package, which has the test scenes,
// in place of the players' one (the course). Two addresses are two origins:
// each keeps its own store, service worker and cache.
const here = path.dirname(new URL(import.meta.url).pathname);
const serve = async (...extra) => {
  const child = spawn('/usr/bin/python3', [path.join(here, '..', 'serve.py'), site, '--port', '0', '--bind', '127.0.0.1',
    ...extra], {stdio: ['ignore', 'pipe', 'inherit']});
  const port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving on (\d+)/);
      if (m) resolve(Number(m[1]));
    });
    child.once('exit', (code) => reject(new Error(`web/serve.py ended (${code}) before serving`)));
  });
  return {child, url: `http://127.0.0.1:${port}/`};
};
const players = await serve();
const testing = await serve(...(testContent ? ['--first', testContent] : []));
const url = testing.url;

// ------------------------------------------------------------ Chromium over its DevTools pipe
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vornex-web-test-'));
// Chromium refuses to start as root with its sandbox on; a user's run keeps it.
const asRoot = process.getuid?.() === 0;
const browser = spawn(chromiumPath, [
  '--headless=new', ...(asRoot ? ['--no-sandbox'] : []), '--no-first-run', '--no-default-browser-check', '--disable-extensions',
  '--disable-background-networking', '--no-proxy-server', '--disable-sync', '--mute-audio',
  // WebGL 2 on the CPU: there is no GPU on a CI machine.
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  `--window-size=${phone.width},${phone.height}`, `--user-data-dir=${profile}`, '--remote-debugging-pipe',
  'about:blank'], {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true});
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog = (browserLog + d).slice(-4000); });
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];
let nextId = 1;
const waiting = new Map();
const listeners = [];
let pending = Buffer.alloc(0);
fromBrowser.on('data', (chunk) => {
  pending = Buffer.concat([pending, chunk]);
  for (let end; (end = pending.indexOf(0)) >= 0;) {
    const message = JSON.parse(pending.subarray(0, end).toString('utf8'));
    pending = pending.subarray(end + 1);
    if (message.id && waiting.has(message.id)) {
      const {resolve, reject} = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(`${message.error.message} (${message.error.code})`));
      else resolve(message.result);
    } else if (message.method) {
      for (const l of listeners) l(message);
    }
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  const message = {id, method, params};
  if (sessionId) message.sessionId = sessionId;
  toBrowser.write(JSON.stringify(message) + '\0');
  return new Promise((resolve, reject) => {
    waiting.set(id, {resolve, reject});
    setTimeout(() => {
      if (waiting.delete(id)) reject(new Error(`${method}: no answer from Chromium`));
    }, 30000);
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const console_ = [];
let results = {passed: 0, failed: 0};
function check(ok, what, detail = '') {
  if (ok) results.passed++;
  else results.failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}

// A minimal PNG reader for Chromium's screenshots (8-bit RGB or RGBA, not interlaced).
function decodePng(buffer) {
  let pos = 8;
  let width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString('ascii', pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG layout');
      type = data[9];
    } else if (kind === 'IDAT') idat.push(data);
    pos += 12 + length;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!channels) throw new Error(`unexpected PNG colour type ${type}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = (v + p) & 255;
    }
  }
  return {width, height, channels, pixels: out};
}

// How much of a picture is something: the share of pixels away from its most
// common colour (the sky or the background) and how many colours it has. A
// blank or single-colour canvas has none of either.
function picture(png) {
  const counts = new Map();
  const n = png.width * png.height;
  for (let i = 0; i < n; i++) {
    const o = i * png.channels;
    const key = (png.pixels[o] >> 3) << 10 | (png.pixels[o + 1] >> 3) << 5 | png.pixels[o + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const top = Math.max(...counts.values());
  return {colours: counts.size, drawn: 1 - top / n};
}

let failure = null;
try {
  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  const page = (method, params) => send(method, params, sessionId);
  listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled')
      console_.push(`${m.params.type}: ${m.params.args.map((a) => a.value ?? a.description ?? '').join(' ')}`);
    if (m.method === 'Runtime.exceptionThrown') console_.push(`exception: ${m.params.exceptionDetails.text} ${
      m.params.exceptionDetails.exception?.description ?? ''}`);
  });
  await page('Runtime.enable');
  await page('Page.enable');
  await page('Emulation.setDeviceMetricsOverride',
             {width: phone.width, height: phone.height, deviceScaleFactor: 1, mobile: true});
  await page('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});

  const evaluate = async (expression) => {
    const r = await page('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  };
  const state = async () => {
    const text = await evaluate(
        `typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('vx_web_state', 'string', [], []) : '{}'`);
    return JSON.parse(text || '{}');
  };
  const waitFor = async (what, test, seconds) => {
    const until = Date.now() + seconds * 1000;
    let s = {};
    while (Date.now() < until) {
      s = await state();
      if (test(s)) return s;
      await sleep(200);
    }
    const status = await evaluate(`(document.getElementById('status') || {}).textContent + ' @ ' + location.href`);
    throw new Error(`${what} within ${seconds} s (last state ${JSON.stringify(s)}, page: ${status})`);
  };
  const screenshot = async (name) => {
    const {data} = await page('Page.captureScreenshot', {format: 'png'});
    const png = Buffer.from(data, 'base64');
    if (shots) fs.writeFileSync(path.join(shots, name), png);
    return decodePng(png);
  };
  const tap = async (x, y) => {
    await page('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
    await sleep(60);
    await page('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  };
  if (shots) fs.mkdirSync(shots, {recursive: true});

  // The menu can be tapped: the game draws and the loading bar is gone.
  const tappable = (s) => s.running && s.frame > 0;
  const barGone = `(document.getElementById('loading') || {style: {}}).style.display === 'none'`;
  const waitTappable = async (what, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (tappable(await state()) && await evaluate(barGone)) return;
      await sleep(50);
    }
    throw new Error(`${what} within ${seconds} s`);
  };

  // 1. The players' site loads on a slow phone link with the cache off, as a
  // first visit does: what it downloads, how long until the menu can be
  // tapped, and that each file comes compressed.
  const responses = new Map();
  listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Network.responseReceived')
      responses.set(m.params.requestId, {url: m.params.response.url, status: m.params.response.status, bytes: 0,
        encoding: (m.params.response.headers['Content-Encoding'] || m.params.response.headers['content-encoding'] || '')});
    if (m.method === 'Network.loadingFinished' && responses.has(m.params.requestId))
      responses.get(m.params.requestId).bytes = m.params.encodedDataLength;
  });
  await page('Network.enable');
  await page('Network.setCacheDisabled', {cacheDisabled: true});
  const slow4g = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8};
  await page('Network.emulateNetworkConditions', slow4g);
  // The loading bar as it stood, every 50 ms from the page's start.
  const {identifier: barWatch} = await page('Page.addScriptToEvaluateOnNewDocument', {source: `
    window.vornexBar = [];
    const watch = setInterval(() => {
      const fill = document.getElementById('fill');
      if (!fill) return;
      window.vornexBar.push({at: performance.now(), width: parseFloat(fill.style.width) || 0});
      if (document.getElementById('loading').style.display === 'none') clearInterval(watch);
    }, 50);`});
  const loadStart = Date.now();
  const navigated = await page('Page.navigate', {url: players.url});
  if (navigated.errorText) throw new Error(`cannot open ${players.url}: ${navigated.errorText}`);
  await waitTappable('the menu can be tapped on the slow link', 90);
  const firstLoad = (Date.now() - loadStart) / 1000;
  const loaded = [...responses.values()];
  const firstBytes = loaded.reduce((n, r) => n + r.bytes, 0);
  const kb = (n) => `${Math.round(n / 1024)} KB`;
  console.log(`note: first load on the slow link: ${kb(firstBytes)} in ${firstLoad.toFixed(1)} s (${loaded.map((r) =>
    `${r.url.slice(players.url.length) || '/'} ${kb(r.bytes)}${r.encoding ? ' ' + r.encoding : ''}`).join(', ')})`);
  // The bar covers all of the start-up: it moves on while the wasm comes in
  // and is full only once the wasm is all there.
  await page('Page.removeScriptToEvaluateOnNewDocument', {identifier: barWatch});
  const bar = await evaluate(`({samples: window.vornexBar,
    wasmEnd: performance.getEntriesByType('resource').find((e) => e.name.endsWith('/vornex.wasm')).responseEnd})`);
  const full = bar.samples.find((b) => b.width >= 100);
  const steps = new Set(bar.samples.filter((b) => b.at < bar.wasmEnd).map((b) => Math.round(b.width))).size;
  check(full && full.at >= bar.wasmEnd - 100 && steps >= 10,
        'the loading bar covers all of the start-up, the wasm\'s download included',
        `${steps} different widths while the wasm came in (until ${(bar.wasmEnd / 1000).toFixed(1)} s), full at ` +
            `${full ? (full.at / 1000).toFixed(1) + ' s' : 'never'}`);
  const big = loaded.filter((r) => /\.(wasm|data|js)$/.test(r.url));
  check(big.length >= 4 && big.every((r) => r.encoding === 'br'), 'the game\'s files come brotli-compressed',
        big.map((r) => `${path.basename(r.url)}: ${r.encoding || 'none'}`).join(', '));
  const first = await waitFor('the game starts', (s) => s.running && s.frame > 30, 60);
  check(true, 'the game starts', `frame ${first.frame} after ${((Date.now() - loadStart) / 1000).toFixed(1)} s`);
  check(first.quality === 2, 'a phone starts at the Medium quality level', `level ${first.quality}`);
  await page('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await page('Network.setCacheDisabled', {cacheDisabled: false});

  // Installable: the service worker keeps the site, and Chromium finds nothing missing.
  const worker = await evaluate(`Promise.race([navigator.serviceWorker.ready.then((r) => r.active.state),
    new Promise((r) => setTimeout(() => r('no service worker within 60 s'), 60000))])`);
  check(worker === 'activated', 'the service worker keeps the site', worker);
  const {installabilityErrors} = await page('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, 'Chromium reports the page installable',
        JSON.stringify(installabilityErrors));
  const missing = [...responses.values()].filter((r) => r.status >= 400);
  check(missing.length === 0, 'every file the page asks for is there (icons, manifest)',
        missing.map((r) => `${r.url} ${r.status}`).join(', '));

  // 1b. The server gone, the game starts again from the service worker's cache.
  players.child.kill();
  await new Promise((r) => players.child.once('exit', r));
  const offlineStart = Date.now();
  const offline = await page('Page.navigate', {url: players.url});
  if (offline.errorText) throw new Error(`cannot open ${players.url} offline: ${offline.errorText}`);
  await waitTappable('the menu can be tapped offline', 60);
  check(true, 'the game starts offline, from the cache',
        `the menu could be tapped after ${((Date.now() - offlineStart) / 1000).toFixed(2)} s`);
  const size = await evaluate(`[document.getElementById('canvas').width, document.getElementById('canvas').height]`);
  check(size[0] === phone.width && size[1] === phone.height, 'the canvas fills the phone screen',
        `${size[0]}x${size[1]}`);
  const before = picture(await screenshot('1-first-scene.png'));
  check(before.drawn > 0.05 && before.colours > 8, `the first scene (${first.scene}) draws`,
        `${(100 * before.drawn).toFixed(0)}% drawn, ${before.colours} colours`);

  // Browsers keep audio suspended until the user touches the page; the page resumes it on the first touch.
  const audioStates = () => evaluate(`typeof AL === 'undefined' ? [] : Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state)`);
  const audioBefore = await audioStates();
  check(audioBefore.length > 0, 'the game opens its audio', JSON.stringify(audioBefore));

  // Frames per second at this size, over two seconds of wall time.
  const f0 = (await state()).frame;
  await sleep(2000);
  const fps = ((await state()).frame - f0) / 2;
  check(fps >= 5, 'the game keeps drawing', `${fps.toFixed(1)} fps at ${phone.width}x${phone.height}`);

  // Two turns after the start, tapped by a script in the page as the line
  // reaches each corner of the first course (where the runner's course-lose
  // script turns it), take the line into the wall. The script looks one
  // frame ahead (the game reads a touch in its next frame), so the turn falls
  // near the corner's middle at any frame rate.
  const armTurns = () => evaluate(`(() => {
    const canvas = document.getElementById('canvas');
    const corners = [{axis: 0, at: 10.3}, {axis: 2, at: 10.3}];
    window.vornexTurns = [];
    let before = null;
    const touch = (type) => {
      const r = canvas.getBoundingClientRect();
      const t = new Touch({identifier: 7, target: canvas, clientX: r.left + r.width / 2, clientY: r.top + r.height / 2});
      const list = type === 'touchend' ? [] : [t];
      canvas.dispatchEvent(new TouchEvent(type, {touches: list, targetTouches: list, changedTouches: [t],
                                                 bubbles: true, cancelable: true}));
    };
    // Early in the first leg the test sends the page to the background, as
    // when the player switches apps, and brings it back five seconds later.
    window.vornexHidden = null;
    const hideAt = 4;
    const step = () => {
      const s = JSON.parse(Module.ccall('vx_web_state', 'string', [], []));
      if (!window.vornexHidden && s.started && s.position && s.position[0] >= hideAt) window.vornexHidden = s;
      const next = corners[window.vornexTurns.length];
      if (next && s.started && s.position && before) {
        const ahead = s.position[next.axis] + Math.max(0, s.position[next.axis] - before[next.axis]);
        if (ahead >= next.at) {
          touch('touchstart');
          touch('touchend');
          window.vornexTurns.push(s.position.map((v) => +v.toFixed(2)));
        }
      }
      before = s.position || null;
      if (window.vornexTurns.length < corners.length) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
    return true;
  })()`);
  const tapButton = async (name) => {
    const s = await state();
    const at = s.buttons && s.buttons[name];
    if (!at) throw new Error(`no button "${name}" on the screen (buttons: ${Object.keys(s.buttons || {}).join(', ')})`);
    await tap(at[0] * phone.width, at[1] * phone.height);
  };

  // 2. The menu's play button opens its level.
  if (first.scene === 'menu') {
    let level = null;
    for (let i = 0; i < 3 && !level; i++) {
      await tapButton('Play Button');
      if (i === 0) {
        await sleep(300);
        const audioAfter = await audioStates();
        check(audioAfter.length > 0 && audioAfter.every((a) => a === 'running'), 'the first touch starts the audio',
              `${JSON.stringify(audioBefore)} before, ${JSON.stringify(audioAfter)} after`);
      }
      try {
        level = await waitFor('the play button opens a level', (s) => s.scene && s.scene !== 'menu', 8);
      } catch (e) {
        if (i === 2) throw e;
      }
    }
    await sleep(1500);
    const shown = picture(await screenshot('2-level.png'));
    check(shown.drawn > 0.01 && shown.colours > 8, 'the menu\'s play button opens a level',
          `${level.scene}, ${(100 * shown.drawn).toFixed(0)}% drawn, ${shown.colours} colours`);
  }

  // One try at the course, opened by its address: null when the line missed a corner and fell.
  const playCourse = async (attempt) => {
    const course = await waitFor('the course is ready', (s) => s.scene === 'course' && s.started === false, 30);
    await screenshot('3-course.png');
    // The next write-back never reports back, as one still running when the page is
    // hidden or closed: what the run stores must reach IndexedDB all the same.
    await evaluate(`(() => {
      const writeBack = Module.vornexWriteBack;
      let hold = true;
      Module.vornexWriteBack = (done) => writeBack((err) => { if (hold) hold = false; else done(err); });
      return true;
    })()`);

    // 3. Taps start the run: the first lowers the start platform, the next sets the line off.
    if (attempt === 1) check(course.started === false, 'the line waits for a tap');
    await armTurns();
    let started = null;
    for (let taps = 1; taps <= 6 && !started; taps++) {
      await tap(phone.width / 2, phone.height / 2);
      try {
        started = await waitFor('the run starts', (s) => s.started === true, 1.5);
        check(true, 'a tap starts the run', `after ${taps} tap(s), at frame ${started.frame}`);
      } catch (e) {
        if (taps === 6) throw new Error(`six taps did not start the run: ${e.message}`);
      }
    }
    // Hidden for five seconds behind another tab (the frames stop, as in a
    // phone's background): the run waits on the pause screen, its song
    // stopped where it was, and goes on when the player resumes, through the count.
    const early = await evaluate('new Promise((r) => { const i = setInterval(() => { if (window.vornexHidden) {' +
        ' clearInterval(i); r(true); } }, 10); setTimeout(() => r(false), 20000); })');
    if (!early) throw new Error('the line never reached the place the page is hidden at');
    const other = await send('Target.createTarget', {url: 'about:blank'});
    await send('Target.activateTarget', {targetId: other.targetId});
    const hidden = await waitFor('hidden behind another tab, the run pauses', (s) => s.paused === true, 10);
    const hiddenFor = Date.now();
    check(await evaluate('document.visibilityState') === 'hidden', 'behind another tab the page is hidden');
    await sleep(5000);
    const asleep = await state();
    await send('Target.activateTarget', {targetId});
    await send('Target.closeTarget', {targetId: other.targetId});
    await waitFor('the page comes back', () => true, 1);
    await sleep(500);
    const back = await state();
    const moved = Math.hypot(...back.position.map((v, i) => v - hidden.position[i]));
    if (attempt === 1) {
      check(back.paused === true && back.songPlaying === false && moved < 1e-3 &&
                Math.abs(back.songTime - hidden.songTime) < 0.05,
            `hidden mid-run for ${((Date.now() - hiddenFor) / 1000).toFixed(1)} s, the run waits on the pause screen, song stopped`,
            `paused ${back.paused}, song playing ${back.songPlaying}, song at ${hidden.songTime.toFixed(2)} s then ` +
                `${back.songTime.toFixed(2)} s, line moved ${moved.toFixed(4)}, frames ${hidden.frame} hidden, ` +
                `${asleep.frame} 5 s on, ${back.frame} back`);
      await screenshot('4-paused.png');
    }
    await tapButton('Resume Button');
    await waitFor('the count after resuming', (s) => s.countingDown === true || s.paused === false, 5);
    const resumed = await waitFor('the run goes on after the count', (s) => s.paused === false &&
        s.countingDown === false && s.songPlaying === true, 10);
    if (attempt === 1)
      check(resumed.songTime >= hidden.songTime - 0.02, 'resumed, the run goes on after the count, the song from where it stopped',
            `song stopped at ${hidden.songTime.toFixed(2)} s, plays on at ${resumed.songTime.toFixed(2)} s`);
    await sleep(300);
    const running = picture(await screenshot('4-running.png'));
    // Upright, the course's camera keeps its 16:9 width: the course is a few
    // per cent of the screen, the rest its sky.
    check(running.drawn > 0.01 && running.colours > 8, 'the run draws',
          `${(100 * running.drawn).toFixed(0)}% drawn, ${running.colours} colours`);
    await loseContext(attempt);

    // 4. The run ends at the wall and stores its records.
    const end = await waitFor('the run ends or the line falls',
                              (s) => (s.over === true && s.records && Object.keys(s.records).length > 0) ||
                                  (s.position && s.position[1] < -30), 60);
    const turns = JSON.stringify(await evaluate('vornexTurns'));
    if (end.over !== true) {
      console.log(`note: try ${attempt}: the line missed a corner (turned at ${turns}) and fell; trying again`);
      return null;
    }
    check(true, 'two turns take the line into the wall', `turned at ${turns}`);
    return end;
  };

  // A phone's browser drops a backgrounded page's WebGL context: forced here
  // mid-run (WEBGL_lose_context), the run waits on the pause screen, the
  // context comes back, the game draws again (not black) and goes on from
  // the pause screen, the line where it was.
  const loseContext = async (attempt) => {
    await evaluate(`(() => {
      window.vornexLoseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
      window.vornexLoseContext.loseContext();
      return true;
    })()`);
    const lost = await waitFor('the WebGL context is lost and the run pauses',
                               (s) => s.contextLost === true && s.paused === true, 10);
    await sleep(500);
    await evaluate('window.vornexLoseContext.restoreContext(), true');
    await waitFor('the WebGL context comes back', (s) => s.contextLost === false && s.contextRestores >= 1, 10);
    await sleep(500);
    const back = await state();
    const shown = picture(await screenshot('4-context-restored.png'));
    const moved = Math.hypot(...back.position.map((v, i) => v - lost.position[i]));
    if (attempt === 1)
      check(back.paused === true && back.over === false && moved < 1e-3 && shown.drawn > 0.05 && shown.colours > 8,
            'a lost WebGL context comes back: the run waits on the pause screen, drawn again',
            `paused ${back.paused}, over ${back.over}, line moved ${moved.toFixed(4)}, ` +
                `${(100 * shown.drawn).toFixed(0)}% drawn, ${shown.colours} colours`);
    await tapButton('Resume Button');
    await waitFor('the run goes on after the lost context', (s) => s.paused === false && s.countingDown === false &&
        s.songPlaying === true, 10);
    await sleep(300);
    const after = picture(await screenshot('4-running-restored.png'));
    if (attempt === 1)
      check(after.colours > 8, 'after the lost context the run goes on, drawn', `${after.colours} colours`);
  };

  let over = null;
  for (let attempt = 1; attempt <= 3 && !over; attempt++) {
    const opened = await page('Page.navigate', {url: url + '?scene=course'});
    if (opened.errorText) throw new Error(`cannot open the course: ${opened.errorText}`);
    await sleep(500);
    over = await playCourse(attempt);
  }
  if (!over) throw new Error('three tries at the course all missed a corner');
  check(true, 'the run ends and stores its records', JSON.stringify(over.records));
  // Waits up to `seconds` for a write-back to complete after this call; true when one did.
  const writtenBack = (seconds) => evaluate('new Promise((r) => { const t = Module.vornexSyncs;' +
      ' const i = setInterval(() => { if (Module.vornexSyncs > t) { clearInterval(i); r(true); } }, 100);' +
      ` setTimeout(() => { clearInterval(i); r(false); }, ${seconds * 1000}); })`);
  const hidden = writtenBack(10);
  await sleep(300);
  await evaluate(`window.dispatchEvent(new PageTransitionEvent('pagehide')), true`);
  check(await hidden, 'hiding the page writes the store back to IndexedDB, though a write-back still runs');

  // 5. A reload keeps the records.
  await page('Page.reload', {ignoreCache: true});
  await sleep(500);
  const reloaded = await waitFor('the game starts again after a reload', (s) => s.running && s.frame > 5, 90);
  check(JSON.stringify(reloaded.records) === JSON.stringify(over.records), 'a reload keeps the stored records',
        JSON.stringify(reloaded.records));
  await screenshot('5-after-reload.png');

  // 6. Saved records that cannot be read back are never written over: the first
  // IndexedDB open fails (as it can in private browsing, or with a damaged profile).
  const {identifier} = await page('Page.addScriptToEvaluateOnNewDocument', {source: `(() => {
    const real = window.indexedDB;
    let failed = false;
    Object.defineProperty(window, 'indexedDB', {configurable: true, get: () => failed ? real : {
      open: () => { failed = true; throw new Error('IndexedDB is not available'); },
    }});
  })()`});
  await page('Page.reload', {ignoreCache: true});
  await sleep(500);
  const unread = await waitFor('the game starts though its records cannot be read', (s) => s.running && s.frame > 5,
                               90);
  const line = await evaluate(`(() => { const l = document.getElementById('store-line');
    return l && l.style.display !== 'none' ? l.textContent : ''; })()`);
  check(line.includes('could not be read'), 'a line on the screen says the records could not be read', line);
  check(Object.keys(unread.records || {}).length === 0, 'the game plays on an empty store',
        JSON.stringify(unread.records));
  await evaluate(`window.dispatchEvent(new PageTransitionEvent('pagehide')), true`);
  await sleep(4500);  // two periodic write-backs' time, and the one on hiding
  await screenshot('6-records-unread.png');
  await page('Page.removeScriptToEvaluateOnNewDocument', {identifier});
  await page('Page.reload', {ignoreCache: true});
  await sleep(500);
  const kept = await waitFor('the game starts again', (s) => s.running && s.frame > 5, 90);
  check(JSON.stringify(kept.records) === JSON.stringify(over.records),
        'records that could not be read back are not written over', JSON.stringify(kept.records));

  // The settings offer no quit on the web: a page cannot close itself.
  await page('Page.navigate', {url});
  await waitFor('the menu is back', (s) => s.scene === 'menu' && s.buttons && s.buttons['Setting Tab'], 30);
  await tapButton('Setting Tab');
  const settings = await waitFor('the settings open', (s) => s.buttons && s.buttons['Quality Button'], 10);
  check(!('Quit Button' in settings.buttons), 'the settings have no quit button on the web',
        Object.keys(settings.buttons).join(', '));

  // Every button of every screen (the menu's and its settings', a level's
  // pause, revival and end screens, shown or not yet) is big enough for a
  // finger and clear of the screen's edges.
  const buttonsFit = async (scene) => {
    const s = await waitFor(`${scene} is ready`, (t) => t.scene === scene && t.buttonRects, 30);
    const minSide = 44;
    // Making a level from a dropped song is the desktop's (the web has no
    // builder yet): its choice and its remove button never show on a phone.
    const desktopOnly = new Set(['Style Button', 'Density Button', 'Theme Button', 'Remove Button']);
    const margin = 8;
    const misfits = [];
    for (const {name, rect} of s.buttonRects) {
      const [l, t, r, b] = [rect[0] * phone.width, rect[1] * phone.height, rect[2] * phone.width, rect[3] * phone.height];
      const edge = Math.min(l, t, phone.width - r, phone.height - b);
      // A surface that takes a tap anywhere (the calibration's) has no edge to find.
      const wholeScreen = l <= 0 && t <= 0 && r >= phone.width && b >= phone.height;
      if (wholeScreen || desktopOnly.has(name)) continue;
      if (r - l < minSide || b - t < minSide || edge < margin)
        misfits.push(`${name} ${(r - l).toFixed(0)}x${(b - t).toFixed(0)} px, ${edge.toFixed(0)} px from an edge`);
    }
    return {count: s.buttonRects.length, misfits};
  };
  for (const scene of ['menu', 'morning-light', 'paper-lanterns', 'red-engine']) {
    await page('Page.navigate', {url: scene === 'menu' ? url : `${url}?scene=${scene}`});
    const {count, misfits} = await buttonsFit(scene);
    check(count > 0 && misfits.length === 0,
          `at ${phone.width}x${phone.height} every button of ${scene} is at least 44 px and 8 px clear of the edges`,
          misfits.length ? misfits.join('; ') : `${count} buttons`);
  }

  // Frame times of a level waiting for its start tap, the CPU slowed four
  // times, at pixel ratios 1, 2 and 3: the canvas has the screen's every
  // pixel (the interface is drawn at it), the 3D pass at most a ratio of 2's.
  const frameTimes = (seconds) => evaluate(`new Promise((r) => {
    const t = [];
    let last = 0;
    const end = performance.now() + ${seconds * 1000};
    const step = (now) => {
      if (last) t.push(now - last);
      last = now;
      if (now < end) return requestAnimationFrame(step);
      t.sort((a, b) => a - b);
      r({median: t[Math.floor(t.length / 2)], p99: t[Math.min(t.length - 1, Math.floor(t.length * 0.99))], frames: t.length});
    };
    requestAnimationFrame(step);
  })`);
  for (const ratio of [1, 2, 3]) {
    await page('Emulation.setDeviceMetricsOverride', {width: phone.width, height: phone.height, deviceScaleFactor: ratio,
      mobile: true});
    await page('Page.navigate', {url: url + '?scene=morning-light'});
    await waitFor('the level is ready', (s) => s.scene === 'morning-light' && s.started === false, 30);
    await page('Emulation.setCPUThrottlingRate', {rate: 4});
    await sleep(6000);  // the render scale settles
    const times = await frameTimes(4);
    const s = await state();
    const canvas = await evaluate(`[document.getElementById('canvas').width, document.getElementById('canvas').height]`);
    console.log(`note: pixel ratio ${ratio}, CPU slowed 4x: canvas ${canvas[0]}x${canvas[1]}, 3D pass at ` +
                `${(100 * s.sceneScale).toFixed(0)}%: median frame ${times.median.toFixed(1)} ms, p99 ` +
                `${times.p99.toFixed(1)} ms over ${times.frames} frames`);
    // The floor under that: a bare WebGL 2 canvas of the same size, cleared
    // and shown each frame, on the same software renderer and slowed CPU.
    await page('Page.navigate', {url: 'about:blank'});
    await sleep(300);
    await evaluate(`(() => {
      const c = document.createElement('canvas');
      c.style.cssText = 'position:fixed;inset:0;width:100%;height:100%';
      c.width = innerWidth * devicePixelRatio;
      c.height = innerHeight * devicePixelRatio;
      document.body.appendChild(c);
      const gl = c.getContext('webgl2', {antialias: false});
      const draw = (t) => { gl.clearColor((t / 1000) % 1, 0.3, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(draw); };
      requestAnimationFrame(draw);
      return true;
    })()`);
    await sleep(1000);
    const bare = await frameTimes(3);
    console.log(`note: pixel ratio ${ratio}, CPU slowed 4x: a bare WebGL canvas of that size, cleared each frame: ` +
                `median frame ${bare.median.toFixed(1)} ms, p99 ${bare.p99.toFixed(1)} ms`);
    if (ratio === 3)
      check(canvas[0] === 3 * phone.width && s.sceneScale <= 2 / 3 + 1e-3,
            'at a pixel ratio of 3 the canvas has every screen pixel and the 3D pass at most a ratio of 2\'s',
            `canvas ${canvas[0]}x${canvas[1]}, 3D pass at ${(100 * s.sceneScale).toFixed(0)}%`);
    await page('Emulation.setCPUThrottlingRate', {rate: 1});
  }
  await page('Emulation.setDeviceMetricsOverride', {width: phone.width, height: phone.height, deviceScaleFactor: 1,
    mobile: true});

  // A notch and a home bar: the level's corner button keeps clear of them by the insets.
  await page('Page.navigate', {url: url + '?scene=morning-light'});
  const plain = await waitFor('the level is ready', (s) => s.scene === 'morning-light' && s.started === false &&
      s.buttons && s.buttons['Pause Button'], 30);
  const notch = {top: 47, right: 30, bottom: 34, left: 0};
  await page('Emulation.setSafeAreaInsetsOverride', {insets: {top: notch.top, topMax: notch.top, right: notch.right,
    rightMax: notch.right, bottom: notch.bottom, bottomMax: notch.bottom, left: 0, leftMax: 0}});
  const was = plain.buttons['Pause Button'];
  const inset = await waitFor('the corner button moves clear of the notch', (s) => s.buttons && s.buttons['Pause Button'] &&
      Math.abs(s.buttons['Pause Button'][1] - was[1]) > 1e-4, 10).catch(() => null);
  const now = inset ? inset.buttons['Pause Button'] : was;
  const moved = [(was[0] - now[0]) * phone.width, (now[1] - was[1]) * phone.height];
  check(Math.abs(moved[0] - notch.right) < 1 && Math.abs(moved[1] - notch.top) < 1,
        'with safe-area insets the corner button keeps clear of the notch',
        `moved ${moved[0].toFixed(1)} px left, ${moved[1].toFixed(1)} px down for insets of ${notch.right} and ${notch.top}`);
  await screenshot('7-insets.png');
  await page('Emulation.setSafeAreaInsetsOverride', {insets: {}});

  await page('Page.navigate', {url});
  await waitFor('the game starts again', (s) => s.running && s.frame > 5, 60);

  // 7. Turned to landscape, the game follows the screen.
  await page('Emulation.setDeviceMetricsOverride', {width: phone.height, height: phone.width, deviceScaleFactor: 1,
    mobile: true, screenOrientation: {type: 'landscapePrimary', angle: 90}});
  const canvasSize = () => evaluate(`[document.getElementById('canvas').width, document.getElementById('canvas').height]`);
  let turned = await canvasSize();
  for (let i = 0; i < 20 && turned[0] !== phone.height; i++) {
    await sleep(100);
    turned = await canvasSize();
  }
  await sleep(500);
  const landscape = picture(await screenshot('8-landscape.png'));
  check(turned[0] === phone.height && turned[1] === phone.width && landscape.drawn > 0.01 && landscape.colours > 8,
        'turned to landscape, the game fills the screen', `${turned[0]}x${turned[1]}, ${(100 * landscape.drawn).toFixed(0)}% drawn`);
} catch (e) {
  failure = e;
  check(false, 'the browser test', e.message);
} finally {
  const errors = console_.filter((l) => /^(error|exception)|cannot|Aborted/i.test(l));
  if (errors.length || failure) {
    console.log('page console (last lines):');
    for (const l of console_.slice(-25)) console.log('  ' + l);
  }
  if (failure && browserLog) console.log('chromium said:\n' + browserLog.split('\n').slice(-10).join('\n'));
  // The browser's helper processes go on writing to the profile for a while
  // after the main one is told to quit: stop its whole process group, and only
  // then remove the profile. A profile that still cannot be removed is left in
  // the temporary folder, not counted as a failed check.
  const exited = new Promise((r) => browser.once('exit', r));
  const stop = (signal) => { try { process.kill(-browser.pid, signal); } catch { /* already gone */ } };
  stop('SIGTERM');
  if (await Promise.race([exited.then(() => true), sleep(5000).then(() => false)]) === false) stop('SIGKILL');
  await Promise.race([exited, sleep(2000)]);
  stop('SIGKILL');
  for (const server of [players, testing]) server.child.kill();
  try {
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
  } catch (e) {
    console.log(`note: the browser profile ${profile} was left behind: ${e.message}`);
  }
}
console.log(`${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed > 0 ? 1 : 0);
