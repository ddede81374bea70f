// The browser build's session check: headless Chromium (WebGL 2 on
// SwiftShader) plays the page as a player would and the frames are looked at.
//   title     the logo and START are drawn
//   mouse     LEVEL opens the level panel, +1000 raises the level (a save),
//             BACK returns to the title
//   touch     a tap on START begins a run
//   play      the keys and device motion steer; the frame rate is measured
//   the end   the run ends on a laser: the score, RESTART and TITLE are drawn
//   portrait  a phone held upright: the canvas follows, the HUD stays on it
//   saves     after a reload the raised level is still in IndexedDB
// Speed and size are measured and reported, not passed or failed.
//
//   node web/tools/check.mjs [--site DIR] [--out DIR] [--cpus auto|all|0,1]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { Browser, sleep } from './cdp.mjs';
import { readPng, share } from './png.mjs';
import { startServer } from './serve.mjs';

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const site = path.resolve(opt('--site', 'build-web/site'));
const out = path.resolve(opt('--out', 'build-web/check'));
const cpusOpt = opt('--cpus', 'auto');
fs.mkdirSync(out, { recursive: true });

// The two least busy cores over a second: on a shared machine, two cores
// that other work already fills would measure that work, not the page.
async function idlestCores(n) {
  const idle = () => fs.readFileSync('/proc/stat', 'utf8').split('\n')
    .filter((l) => /^cpu\d/.test(l)).map((l) => Number(l.split(/\s+/)[4]));
  const a = idle();
  await sleep(1000);
  const b = idle();
  return a.map((v, i) => ({ cpu: i, idle: b[i] - v })).sort((x, y) => y.idle - x.idle).slice(0, n).map((c) => String(c.cpu));
}

const failures = [];
function expect(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// Colour tests for the screenshots (8-bit channels).
const cyanish = (r, g, b) => g > r + 60 && b > r + 60;
const greenish = (r, g, b) => g > r + 60 && g > b + 30;
const light = (r, g, b) => r > 170 && g > 170 && b > 170;
// Small white captions, softened when the page draws fewer pixels.
const caption = (r, g, b) => r > 150 && g > 150 && b > 150;
// The score is drawn translucent over the tunnel.
const pale = (r, g, b) => r > 130 && g > 130 && b > 130;
const reddish = (r, g, b) => r > 150 && g < 90 && b < 90;

async function locate(b, name) {
  const found = await b.eval(`Module.ccall('nt_web_locate', 'number', ['string'], [${JSON.stringify(name)}])`);
  if (!found) throw new Error(`no ${name} on the page's canvas`);
  return { x: await b.eval('Module._nt_web_located(0)'), y: await b.eval('Module._nt_web_located(1)') };
}

async function shot(b, name) {
  const bytes = await b.screenshot(path.join(out, `${name}.png`));
  return readPng(bytes);
}

// A box of w x h CSS pixels around a point, in screenshot pixels.
function around(p, w, h, scale = 1) {
  return { x: (p.x - w / 2) * scale, y: (p.y - h / 2) * scale, w: w * scale, h: h * scale };
}

async function click(b, p) {
  for (const type of ['mousePressed', 'mouseReleased']) {
    await b.send('Input.dispatchMouseEvent', { type, x: p.x, y: p.y, button: 'left', clickCount: 1 });
  }
}

async function tap(b, p) {
  await b.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await sleep(50);
  await b.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function key(b, type, code, keyName, keyCode) {
  await b.send('Input.dispatchKeyEvent', { type, code, key: keyName, windowsVirtualKeyCode: keyCode });
}

const scene = (b) => b.eval('Module.ntStatus && Module.ntStatus.scene');
const frames = (b) => b.eval('Module._nt_web_frames()');

function pageSize() {
  const files = fs.readdirSync(site).filter((f) => fs.statSync(path.join(site, f)).isFile());
  const size = { files: {}, raw: 0, gzip: 0, brotli: 0 };
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(site, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    const br = zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length;
    size.files[f] = { raw: bytes.length, gzip: gz, brotli: br };
    size.raw += bytes.length;
    size.gzip += gz;
    size.brotli += br;
  }
  return size;
}

// A phone's landscape page (844 x 390 CSS pixels) on two cores: frames over
// ten seconds of a run, after the dynamic resolution has had a few seconds
// to find its size.
async function measureSpeed(url, cpus, report) {
  const b = await Browser.launch({ width: 844, height: 390, cpus });
  try {
    await b.send('Page.navigate', { url });
    await b.waitFor('Module.ntStatus && Module.ntStatus.scene == "Title"', 90000, 'the title scene');
    await sleep(1500);
    await tap(b, await locate(b, 'buttonStart'));
    await b.waitFor('Module.ntStatus.scene == "InGameTest"', 20000, 'the run');
    await sleep(4000);
    const f0 = await frames(b);
    const t0 = Date.now();
    await sleep(10000);
    const seconds = (Date.now() - t0) / 1000;
    report.fpsInPlay = Math.round(((await frames(b)) - f0) / seconds * 10) / 10;
    report.fpsSeconds = seconds;
    report.fpsRunStillOn = (await b.eval('Module.ntStatus.runs')) === 0;
    report.fpsScale = await b.eval('Module.ntScale');
    report.fpsCanvas = await b.eval('[Module.canvas.width, Module.canvas.height]');
    await shot(b, 'speed');
  } finally {
    await b.close();
  }
}

async function main() {
  const { server, url } = await startServer(site, 8700);
  const page = `${url}?seed=1`;
  const cpus = cpusOpt === 'all' ? null : cpusOpt === 'auto' ? await idlestCores(2) : cpusOpt.split(',');
  const report = { url: page, cpus: cpus ? cpus.join(',') : 'all' };
  const started = Date.now();
  const b = await Browser.launch({ width: 1280, height: 720, cpus });
  const pageErrors = [];
  const logLines = [];
  b.on('Runtime.exceptionThrown', (p) => pageErrors.push(p.exceptionDetails.exception?.description || p.exceptionDetails.text));
  b.on('Runtime.consoleAPICalled', (p) => {
    const text = p.args.map((a) => a.value ?? a.description).join(' ');
    logLines.push(text);
    if (text.startsWith('[error]')) pageErrors.push(text);
  });
  try {
    await b.send('Page.navigate', { url: page });
    await b.waitFor('Module.ntStatus && Module.ntStatus.scene == "Title"', 90000, 'the title scene');
    report.secondsToTitle = (Date.now() - started) / 1000;
    report.renderer = await b.eval('(() => { const gl = document.createElement("canvas").getContext("webgl2"); const i = gl && gl.getExtension("WEBGL_debug_renderer_info"); return i ? gl.getParameter(i.UNMASKED_RENDERER_WEBGL) : "unknown"; })()');
    await sleep(1500);  // the opening curtain

    let img = await shot(b, 'title');
    const start = await locate(b, 'buttonStart');
    expect(share(img, around(start, 300, 80), cyanish) > 0.5, 'title: the START button is drawn');
    expect(share(img, around(start, 140, 40), light) > 0.05, 'title: START has its caption');
    const logo = await locate(b, 'TitleLogo');
    expect(share(img, around(logo, 700, 120), cyanish) > 0.08, 'title: the logo is drawn');

    // The mouse: the level panel, a level raised and saved, back. The first
    // click is also the gesture the browser wants before sound plays.
    const audioBefore = await b.eval('window.ntAudioStates()');
    await click(b, await locate(b, 'buttonLevel'));
    await sleep(700);
    img = await shot(b, 'level-panel');
    const addExp = await locate(b, 'buttonAddExp');
    expect(share(img, around(addExp, 160, 50), greenish) > 0.5, 'mouse: LEVEL opens the level panel (+1000 shown)');
    const savesBefore = await b.eval('Module.ntSaves ? Module.ntSaves.done : 0');
    const audioAfter = await b.eval('window.ntAudioStates()');
    // Headless Chromium may let audio start without a gesture; what must
    // hold is that it runs once there was one.
    expect(audioAfter.length > 0 && audioAfter.every((st) => st === 'running'),
      `audio: plays after the first gesture (${audioBefore.join(',')} before it)`);
    await click(b, addExp);
    await b.waitFor(`Module.ntSaves && Module.ntSaves.done > ${savesBefore}`, 10000, 'the save copied to IndexedDB')
      .then(() => expect(true, 'saves: +1000 commits and the folder is copied to IndexedDB'),
        (e) => expect(false, `saves: ${e.message}`));
    await click(b, await locate(b, 'buttonTitle'));
    await sleep(700);
    img = await shot(b, 'title-again');
    expect(share(img, around(start, 300, 80), cyanish) > 0.5, 'mouse: BACK returns to the title');

    // Touch: START.
    await tap(b, start);
    await b.waitFor('Module.ntStatus.scene == "InGameTest"', 20000, 'the run scene after tapping START')
      .then(() => expect(true, 'touch: a tap on START begins a run'), (e) => expect(false, `touch: ${e.message}`));
    await sleep(2500);  // the run's opening fade

    // Play: frames over a stretch of steering by keys and by tilting.
    const f0 = await frames(b);
    const t0 = Date.now();
    await key(b, 'keyDown', 'ArrowRight', 'ArrowRight', 39);
    await sleep(1200);
    await key(b, 'keyUp', 'ArrowRight', 'ArrowRight', 39);
    // A phone held tipped towards the player, then steered left and back:
    // the held position reads as flat, the sideways tilt as steering.
    const motion = (x, y, z) => b.eval(`window.dispatchEvent(new DeviceMotionEvent('devicemotion',
      { accelerationIncludingGravity: { x: ${x}, y: ${y}, z: ${z} }, interval: 16 }))`);
    await sleep(400);  // the keys' tilt ramps back to level
    await motion(0, 6.9, 6.9);
    await motion(3.5, 6.9, 6.9);
    await sleep(150);
    const acc = [];
    for (let axis = 0; axis < 3; axis++) acc.push(await b.eval(`Module._nt_web_acceleration(${axis})`));
    expect(Math.abs(acc[0] + 3.5 / 9.80665) < 0.01 && Math.abs(acc[1]) < 0.01 && Math.abs(acc[2] + 0.995) < 0.01,
      `motion: a held phone's sideways tilt reaches the game (${acc.map((v) => v.toFixed(3)).join(', ')})`);
    await b.eval(`(() => {
      const at = (x, y, z) => window.dispatchEvent(new DeviceMotionEvent('devicemotion',
        { accelerationIncludingGravity: { x, y, z }, interval: 16 }));
      let n = 0;
      window.ntTilt = setInterval(() => {
        const left = n > 10 && n < 70 ? 3.5 : 0;
        at(left, 6.9, 6.9);
        if (++n > 90) clearInterval(window.ntTilt);
      }, 16);
    })()`);
    await sleep(1800);
    await key(b, 'keyDown', 'ArrowLeft', 'ArrowLeft', 37);
    await sleep(800);
    await key(b, 'keyUp', 'ArrowLeft', 'ArrowLeft', 37);
    await sleep(4000);
    const played = (Date.now() - t0) / 1000;
    report.fpsInPlay1280 = Math.round(((await frames(b)) - f0) / played * 10) / 10;
    report.fpsScale1280 = await b.eval('Module.ntScale');
    // A laser met early is no fault, only a shorter stretch of play measured.
    report.runStillOn1280 = (await b.eval('Module.ntStatus.runs')) === 0;
    img = await shot(b, 'play');
    expect(share(img, { x: 0, y: 0, w: img.width, h: img.height }, cyanish) > 0.03, 'play: the tunnel is drawn');

    // The back gesture asks for a pause and leaves the player in the game.
    await b.eval('history.back()');
    await sleep(500);
    expect(logLines.some((l) => l.includes('Pause asked: back gesture')) && (await scene(b)) === 'InGameTest'
      && (await b.eval('location.search')) === '?seed=1', 'back gesture: asks for a pause and stays in the game');

    // The end on a laser. A sphere that runs straight meets one soon; should
    // it keep slipping past, a change of lane now and then helps it along.
    let ended = false;
    for (let tries = 0; tries < 8 && !ended; tries++) {
      ended = await b.waitFor('Module.ntStatus.runs >= 1', 20000, 'the run to end').then(() => true, () => false);
      if (!ended) {
        await key(b, 'keyDown', 'ArrowLeft', 'ArrowLeft', 37);
        await sleep(400);
        await key(b, 'keyUp', 'ArrowLeft', 'ArrowLeft', 37);
      }
    }
    expect(ended, 'the end: the run ends on a laser');
    report.score = await b.eval('Module.ntStatus.lastScore');
    await sleep(1200);
    img = await shot(b, 'end');
    const restart = await locate(b, 'buttonInGameRestart');
    const title = await locate(b, 'buttonInGameTitle');
    const score = await locate(b, 'ScoreCenter');
    // The buttons are translucent over whatever the tunnel shows behind
    // them: their white captions are what must be there.
    expect(share(img, around(restart, 110, 26), caption) > 0.04, 'the end: RESTART is drawn');
    expect(share(img, around(title, 80, 26), caption) > 0.04, 'the end: TITLE is drawn');
    expect(share(img, around(score, 500, 120), pale) > 0.04, 'the end: the score is drawn');
    expect(share(img, { x: 0, y: 0, w: img.width, h: img.height }, reddish) > 0.01, 'the end: the laser is in view');

    // Portrait: a phone held upright.
    await b.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await sleep(1000);
    img = await shot(b, 'portrait');
    const canvas = await b.eval('[Module.canvas.width, Module.canvas.height]');
    report.portraitCanvas = canvas;
    expect(Math.abs(canvas[0] / canvas[1] - 390 / 844) < 0.01 && canvas[0] * canvas[1] <= 1920 * 1080 * 1.01,
      `portrait: the canvas follows the page (${canvas.join('x')} pixels)`);
    const r2 = await locate(b, 'buttonInGameRestart');
    const t2 = await locate(b, 'buttonInGameTitle');
    const inside = (p) => p.x > 0 && p.x < 390 && p.y > 0 && p.y < 844;
    expect(inside(r2) && inside(t2), 'portrait: RESTART and TITLE are on the screen');
    // The button is about 51 x 15 CSS pixels here: look inside it.
    expect(share(img, around(r2, 36, 8, 3), cyanish) > 0.5, 'portrait: RESTART is drawn');
    await b.send('Emulation.clearDeviceMetricsOverride');

    // Saves: the level raised with the mouse is there after a reload.
    await b.waitFor('Module.ntSaves && !Module.ntSaves.busy', 10000, 'the last copy to IndexedDB');
    const saved = await b.eval('new TextDecoder().decode(FS.readFile("/saves/prefs.json"))');
    await b.send('Page.reload', { ignoreCache: true });
    await b.waitFor('Module.ntStatus && Module.ntStatus.scene == "Title"', 90000, 'the title after a reload');
    const file = await b.eval('new TextDecoder().decode(FS.readFile("/saves/prefs.json"))');
    const level = JSON.parse(file).entries.playerLevel?.value;
    expect(file === saved && level > 1, `saves: the raised level (${level}) is read back after a reload`);

    expect(pageErrors.length === 0, `the page logged no errors${pageErrors.length ? ': ' + pageErrors.join(' | ') : ''}`);
  } catch (e) {
    expect(false, `the session: ${e.message}`);
    await b.screenshot(path.join(out, 'failure.png')).catch(() => {});
  } finally {
    await b.close();
  }
  try {
    await measureSpeed(`${url}?seed=2`, cpus, report);
  } catch (e) {
    expect(false, `speed: ${e.message}`);
  }
  server.close();

  report.size = pageSize();
  report.secondsTotal = (Date.now() - started) / 1000;
  fs.writeFileSync(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
  const mb = (n) => (n / 1e6).toFixed(2);
  console.log(`page: ${mb(report.size.raw)} MB, ${mb(report.size.gzip)} MB gzip, ${mb(report.size.brotli)} MB brotli`);
  console.log(`frame rate in play, 844x390 page: ${report.fpsInPlay} fps over ${report.fpsSeconds?.toFixed(1)} s, `
    + `drawing ${report.fpsCanvas?.join('x')} (${Math.round((report.fpsScale || 0) * 100)}% each way)`);
  console.log(`frame rate in play, 1280x720 page: ${report.fpsInPlay1280} fps (${Math.round((report.fpsScale1280 || 0) * 100)}% each way)`);
  console.log(`on cores ${report.cpus}, ${report.renderer}`);
  console.log(`screenshots and report.json in ${out}`);
  for (const f of failures) console.log(`failed: ${f}`);
  console.log(`${failures.length ? 'FAILED' : 'passed'}: ${failures.length} of the checks failed`);
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
