// The browser build's session check: headless Chromium (WebGL 2 on
// SwiftShader) plays the whole loop of the page as a player would, and the
// frames are looked at where the game says its objects are.
//   title     the round START (the power button) with its caption, the logo,
//             LEVEL, ADD SCORE, the settings gear, the floor under the sphere
//   mouse     LEVEL opens the level panel, +1000 raises the level (a save
//             copied to IndexedDB), BACK returns to the title
//   touch     a tap on START runs the start sequence, then the run begins
//   play      the keys and device motion steer; the frame rate is measured
//   pause     the back gesture pauses the run (the curtain with RESUME, the
//             game's time stands still); RESUME sets it going again
//   the end   a laser ends the run: REVIVE and SKIP are offered; REVIVE
//             charges and the run goes on; its next end shows the results
//             (HOME, RANK, TAP TO RESTART, the score)
//   portrait  a phone held upright: the canvas follows, HOME and RANK stay on it
//   saves     after a reload the raised level is still in IndexedDB
//   errors    the page logged none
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
// Chosen among the cores this process may run on, so that a caller's
// `taskset` (cores kept quiet for other measurements) is honoured.
function allowedCores() {
  const m = /Cpus_allowed_list:\s*(\S+)/.exec(fs.readFileSync('/proc/self/status', 'utf8'));
  const cores = new Set();
  for (const part of (m ? m[1] : '').split(',').filter(Boolean)) {
    const [lo, hi] = part.split('-').map(Number);
    for (let c = lo; c <= (hi ?? lo); c++) cores.add(c);
  }
  return cores;
}

async function idlestCores(n) {
  const idle = () => {
    const m = new Map();
    for (const l of fs.readFileSync('/proc/stat', 'utf8').split('\n')) {
      const f = /^cpu(\d+)\s/.exec(l);
      if (f) m.set(Number(f[1]), Number(l.split(/\s+/)[4]));
    }
    return m;
  };
  const allowed = allowedCores();
  const a = idle();
  await sleep(1000);
  const b = idle();
  return [...a].filter(([cpu]) => allowed.size === 0 || allowed.has(cpu))
    .map(([cpu, v]) => ({ cpu, idle: b.get(cpu) - v }))
    .sort((x, y) => y.idle - x.idle).slice(0, n).map((c) => String(c.cpu));
}

const failures = [];
function expect(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// Colour tests for the screenshots (8-bit channels).
const cyanish = (r, g, b) => g > r + 60 && b > r + 60;
// White and near-white captions (softened when the page draws fewer pixels).
const light = (r, g, b) => r > 150 && g > 150 && b > 150;
// Anything clearly lit against the title's near-black background.
const lit = (r, g, b) => r + g + b > 240;
// The title floor's dim circuits.
const teal = (r, g, b) => g > r + 25 && b > r + 25;
const orange = (r, g, b) => r > 150 && g > 60 && g < r - 40 && b < 90;
const violet = (r, g, b) => b > 150 && r > 100 && g < r - 30 && g < b - 50;
const golden = (r, g, b) => r > 150 && g > 110 && b < g - 40;

// Where the game draws the named object: the centre of its UI rectangle in
// CSS pixels from the canvas's top left.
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

// The share of the box's pixels that pass the test, for the check's line.
const pct = (v) => `${Math.round(v * 100)}%`;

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
const arrows = { left: ['ArrowLeft', 37], right: ['ArrowRight', 39] };
async function hold(b, side, ms) {
  const [code, keyCode] = arrows[side];
  await key(b, 'keyDown', code, code, keyCode);
  await sleep(ms);
  await key(b, 'keyUp', code, code, keyCode);
}

const status = (b) => b.eval('Module.ntStatus');
const frames = (b) => b.eval('Module._nt_web_frames()');
const gameSeconds = (b) => b.eval('Module._nt_web_game_seconds()');
// The run's camera rig's turn about the tunnel axis, in degrees.
// (+ 0: the protocol returns no value for minus zero, the upright rig's turn.)
const turn = (b) => b.eval(`Module.ccall('nt_web_turn', 'number', ['string'], ['CameraAndPlayer']) + 0`);
const turned = (from, to) => ((to - from + 540) % 360) - 180;

// Waits for the game's clock to move on by that many seconds: the game's
// fades and sequences take game time, which a loaded machine stretches.
async function settle(b, seconds) {
  const until = (await gameSeconds(b)) + seconds;
  await b.waitFor(`Module._nt_web_game_seconds() >= ${until}`, 30000 + seconds * 20000, `${seconds} s of game time`);
}

// Waits until the named object is on the canvas (a panel shown).
async function shown(b, name, ms = 5000) {
  const js = `Module.ccall('nt_web_locate', 'number', ['string'], [${JSON.stringify(name)}])`;
  return b.waitFor(js, ms, name).then(() => true, () => false);
}

// Waits for a run end (the status's run count reaching `runs`). A sphere
// that runs straight meets a laser soon; should it keep slipping past, a
// change of lane now and then helps it along.
async function runEnd(b, runs) {
  for (let tries = 0; tries < 8; tries++) {
    const ended = await b.waitFor(`Module.ntStatus.runs >= ${runs}`, 20000, 'the run to end').then(() => true, () => false);
    if (ended) return true;
    await hold(b, tries % 2 ? 'right' : 'left', 400);
  }
  return false;
}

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

// Frames over ten seconds of a run on a page of that size, after the
// dynamic resolution has had a few seconds to find its size.
async function measureSpeed(url, cpus, width, height) {
  const b = await Browser.launch({ width, height, cpus });
  const log = [];
  b.on('Runtime.consoleAPICalled', (p) => log.push(p.args.map((a) => a.value ?? a.description).join(' ')));
  try {
    await b.send('Page.navigate', { url });
    await b.waitFor('Module.ntStatus && Module.ntStatus.scene == "Title"', 90000, 'the title scene');
    await settle(b, 1.5);
    // START, tapped again should the title not have taken it (the game logs
    // the press) within two seconds of game time.
    const start = await locate(b, 'buttonStart');
    const pressed = () => log.some((l) => l.includes('buttonStart clicked'));
    for (let tries = 0; tries < 3 && !pressed(); tries++) {
      await tap(b, start);
      const until = (await gameSeconds(b)) + 2, wallUntil = Date.now() + 30000;
      while (!pressed() && (await gameSeconds(b)) < until && Date.now() < wallUntil) await sleep(100);
    }
    if (!pressed()) throw new Error(`START was not taken after three taps (${JSON.stringify(await status(b))})`);
    // A machine that other work fills may take long over the sequence.
    await b.waitFor('Module.ntStatus.scene == "InGameTest"', 120000, 'the run')
      .catch(async (e) => {
        await shot(b, `speed-${width}x${height}-failure`).catch(() => {});
        throw new Error(`${e.message} (${JSON.stringify(await status(b))}, ${(await gameSeconds(b)).toFixed(1)} game s)`);
      });
    await sleep(4000);
    const f0 = await frames(b);
    const t0 = Date.now();
    await sleep(10000);
    const seconds = (Date.now() - t0) / 1000;
    const m = {
      fps: Math.round(((await frames(b)) - f0) / seconds * 10) / 10,
      seconds,
      runStillOn: (await status(b)).runs === 0,
      scale: await b.eval('Module.ntScale'),
      canvas: await b.eval('[Module.canvas.width, Module.canvas.height]'),
    };
    await shot(b, `speed-${width}x${height}`);
    return m;
  } finally {
    await b.close();
  }
}

// The title as it first shows: everything of it is drawn, the 3D part below
// the sphere (the floor, the power button) as much as the logo above it.
async function checkTitle(b, img, report) {
  const start = await locate(b, 'buttonStart');
  // The power button's rim is grey on the near-black floor; a title drawn
  // only above its horizon shows the caption alone there.
  const button = share(img, around(start, 150, 150), lit);
  expect(button > 0.15, `title: the round START (the power button) is drawn (${pct(button)} lit)`);
  const caption = share(img, around(start, 150, 40), light);
  expect(caption > 0.08, `title: START has its caption (${pct(caption)})`);
  const logo = share(img, around(await locate(b, 'TitleLogo'), 900, 100), light);
  expect(logo > 0.15, `title: the logo NEON TUNNEL is drawn (${pct(logo)})`);
  const level = await locate(b, 'buttonLevel');
  const levelFrame = share(img, around(level, 200, 60), violet);
  const levelCaption = share(img, around(level, 90, 30), light);
  expect(levelFrame > 0.01 && levelCaption > 0.04,
    `title: LEVEL is drawn (${pct(levelFrame)} frame, ${pct(levelCaption)} caption)`);
  const addScore = share(img, around(await locate(b, 'buttonAddScore'), 180, 80), golden);
  expect(addScore > 0.06, `title: ADD SCORE is drawn (${pct(addScore)})`);
  const gear = share(img, around(await locate(b, 'buttonSettingMenu'), 50, 50), light);
  expect(gear > 0.2, `title: the settings gear is drawn (${pct(gear)})`);
  // The floor's circuits along the bottom of the screen.
  const floor = share(img, { x: 0, y: 0.68 * img.height, w: img.width, h: 0.32 * img.height }, teal);
  expect(floor > 0.06, `title: the floor is drawn under the sphere (${pct(floor)} of its circuits)`);
  report.titleShares = { button, caption, logo, levelFrame, levelCaption, addScore, gear, floor };
  return start;
}

async function main() {
  const { server, url } = await startServer(site, 8700);
  // Every pixel drawn (no dynamic resolution): the pictures are looked at as
  // the game draws them, whatever else loads the machine; the frame rate is
  // measured in runs of their own, with the dynamic resolution.
  const search = '?seed=1&scale=1';
  const page = `${url}${search}`;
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
    await settle(b, 1.5);  // the opening curtain

    const start = await checkTitle(b, await shot(b, 'title'), report);

    // The mouse: the level panel, a level raised and saved, back. The first
    // click is also the gesture the browser wants before sound plays.
    const audioBefore = await b.eval('window.ntAudioStates()');
    // A click the title is not ready for yet is tried again.
    const levelButton = await locate(b, 'buttonLevel');
    for (let tries = 0; tries < 3; tries++) {
      await click(b, levelButton);
      if (await shown(b, 'buttonAddExp')) break;
    }
    await settle(b, 0.5);
    let img = await shot(b, 'level-panel');
    const addExp = await locate(b, 'buttonAddExp');
    // "+1000" in pale green, in a green frame.
    const plus = share(img, around(addExp, 100, 30), (r, g, bl) => g > 110 && g > r + 40 && g > bl + 20);
    expect(plus > 0.1, `mouse: LEVEL opens the level panel (+1000 shown, ${pct(plus)})`);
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
    await shown(b, 'buttonStart');
    await settle(b, 0.5);
    img = await shot(b, 'title-again');
    const again = share(img, around(start, 150, 150), lit);
    expect(again > 0.15, `mouse: BACK returns to the title (START drawn, ${pct(again)} lit)`);

    // Touch: START, then the start sequence (the power button lights cyan,
    // the backgrounds light up, the logo flickers and the screen fades) and
    // the run: the title is still there a second of game time after the tap.
    const tapped = Date.now();
    await tap(b, start);
    await settle(b, 1);
    img = await shot(b, 'start-sequence');
    const powered = share(img, around(start, 190, 190), cyanish);
    expect((await status(b)).scene === 'Title' && powered > 0.05,
      `touch: a tap on START runs the start sequence (the power button lit, ${pct(powered)} cyan)`);
    await b.waitFor('Module.ntStatus.scene == "InGameTest"', 120000, 'the run scene after the start sequence')
      .then(() => expect(true, 'touch: the run begins after the start sequence'), (e) => expect(false, `touch: ${e.message}`));
    report.startSequenceSeconds = (Date.now() - tapped) / 1000;
    await settle(b, 1.5);  // the run's opening fade

    // Play: frames over a stretch of steering by keys and by tilting.
    const f0 = await frames(b);
    const t0 = Date.now();
    const rigBeforeKey = await turn(b);
    await key(b, 'keyDown', 'ArrowRight', 'ArrowRight', 39);
    await sleep(600);
    const keyTilt = await b.eval('Module._nt_web_acceleration(0)');
    await sleep(600);
    await key(b, 'keyUp', 'ArrowRight', 'ArrowRight', 39);
    const keyTurn = turned(rigBeforeKey, await turn(b));
    expect(keyTilt > 0.2 && Math.abs(keyTurn) > 5,
      `keys: the right arrow tilts the sphere right (${keyTilt.toFixed(2)} g) and turns the camera (${keyTurn.toFixed(0)} degrees)`);
    // A phone held tipped towards the player, then steered left and back:
    // the held position reads as flat, the sideways tilt as steering.
    const motion = (x, y, z) => b.eval(`window.dispatchEvent(new DeviceMotionEvent('devicemotion',
      { accelerationIncludingGravity: { x: ${x}, y: ${y}, z: ${z} }, interval: 16 }))`);
    await sleep(400);  // the keys' tilt ramps back to level
    await motion(0, 6.9, 6.9);
    // Held level, the camera stays (the control for the tilt's turn below).
    const rigLevel = await turn(b);
    await sleep(500);
    await motion(0, 6.9, 6.9);
    const levelTurn = turned(rigLevel, await turn(b));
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
        if (++n > 90) { clearInterval(window.ntTilt); window.ntTiltDone = true; }
      }, 16);
    })()`);
    // The tilt alone (no key held) turns the camera.
    const rigBeforeTilt = await turn(b);
    await b.waitFor('window.ntTiltDone', 10000, 'the tilt to pass').catch(() => {});
    const tiltTurn = turned(rigBeforeTilt, await turn(b));
    // (Which way a lean turns the rig depends on the run's speed, a game
    // rule: the check asks only that the lean turns it and level does not.)
    expect(Math.abs(tiltTurn) > 5 && Math.abs(levelTurn) < 1,
      `motion: tilting the phone turns the camera (${tiltTurn.toFixed(0)} degrees; held level, ${levelTurn.toFixed(1)})`);
    await hold(b, 'left', 800);
    await sleep(3000);
    const played = (Date.now() - t0) / 1000;
    report.fpsInPlay1280 = Math.round(((await frames(b)) - f0) / played * 10) / 10;
    report.fpsScale1280 = await b.eval('Module.ntScale');
    // A laser met early is no fault, only a shorter stretch of play measured.
    report.runStillOn1280 = (await status(b)).runs === 0;
    img = await shot(b, 'play');
    const tunnel = share(img, { x: 0, y: 0, w: img.width, h: img.height }, cyanish);
    expect(tunnel > 0.03, `play: the tunnel is drawn (${pct(tunnel)} cyan)`);

    // The back gesture pauses the run and leaves the player on the page; the
    // game's time stands still under the curtain until RESUME.
    if ((await status(b)).state === 0) {
      await b.eval('history.back()');
      const paused = await b.waitFor('Module.ntStatus.state == 1000', 5000, 'the pause').then(() => true, () => false);
      await sleep(500);
      img = await shot(b, 'paused');
      const resume = await locate(b, 'buttonPlay');
      const button = share(img, around(resume, 240, 70), cyanish);
      const word = share(img, around(resume, 150, 30), light);
      expect(paused && (await status(b)).scene === 'InGameTest' && (await b.eval('location.search')) === search
        && logLines.some((l) => l.includes('Pause asked: back gesture')),
        'back gesture: pauses the run and stays on the page');
      expect(button > 0.4 && word > 0.05, `pause: the curtain shows RESUME (${pct(button)} button, ${pct(word)} caption)`);
      const s0 = await gameSeconds(b);
      await sleep(1000);
      const s1 = await gameSeconds(b);
      expect(s1 === s0, `pause: the run stands still (${(s1 - s0).toFixed(3)} game seconds in a second)`);
      await tap(b, resume);
      const resumed = await b.waitFor('Module.ntStatus.state == 0', 5000, 'the run again').then(() => true, () => false);
      await sleep(500);
      const s2 = await gameSeconds(b);
      expect(resumed && s2 > s1, `pause: RESUME sets the run going again (${(s2 - s1).toFixed(2)} game seconds in half a second)`);
    } else {
      expect(false, `pause: the run ended before the back gesture could pause it (state ${(await status(b)).state})`);
    }

    // The end on a laser: the revive offer, taken; the revived run's end
    // then goes straight to the results.
    let ended = await runEnd(b, 1);
    let st = await status(b);
    expect(ended && st.hud === 'runOver', `the end: a laser ends the run and the revive is offered (${st.hud})`);
    report.score = st.lastScore;
    if (ended) {
      await settle(b, 0.6);  // the offer's buttons fade in
      img = await shot(b, 'revive');
      const revive = await locate(b, 'buttonRevive');
      const skip = await locate(b, 'buttonReviveSkip');
      const reviveWord = share(img, around(await locate(b, 'buttonReviveCaption'), 150, 34), light);
      const countdown = share(img, around(revive, 250, 250), orange);
      expect(reviveWord > 0.1 && countdown > 0.03,
        `the end: REVIVE is drawn (${pct(reviveWord)} caption, ${pct(countdown)} countdown rim)`);
      const skipWord = share(img, around(skip, 80, 28), light);
      expect(skipWord > 0.03, `the end: SKIP is drawn (${pct(skipWord)})`);
      await click(b, revive);
      const revived = await b.waitFor('Module.ntStatus.state == 0', 10000, 'the revived run').then(() => true, () => false);
      st = await status(b);
      expect(revived && st.runs === 1, `revive: REVIVE charges and the run goes on (state ${st.state})`);
      ended = revived && await runEnd(b, 2);
      st = await status(b);
      expect(ended && st.hud === 'results', `the end: the revived run's end shows the results (${st.hud})`);
      report.scoreRevived = st.lastScore;
    }
    await settle(b, 1.5);  // the results fade in
    img = await shot(b, 'results');
    const home = await locate(b, 'buttonGoHome');
    const rank = await locate(b, 'buttonShowLeaderboard');
    const homeDisc = share(img, around(home, 90, 90), cyanish);
    const rankDisc = share(img, around(rank, 90, 90), cyanish);
    const homeWord = share(img, around(home, 70, 24), light);
    const rankWord = share(img, around(rank, 70, 24), light);
    expect(homeDisc > 0.3 && homeWord > 0.05, `the results: HOME is drawn (${pct(homeDisc)} disc, ${pct(homeWord)} caption)`);
    expect(rankDisc > 0.3 && rankWord > 0.05, `the results: RANK is drawn (${pct(rankDisc)} disc, ${pct(rankWord)} caption)`);
    // The hint's alpha pulses (|sin| of twice the seconds): it is looked at
    // when the game says it is near its brightest, over a few pulses.
    const hintAt = await locate(b, 'restartText');
    const hintAlpha = `Module.ccall('nt_web_text_alpha', 'number', ['string'], ['restartText'])`;
    let hint = 0;
    for (let i = 0; i < 4 && hint <= 0.05; i++) {
      await b.waitFor(`${hintAlpha} > 0.85`, 20000, 'the hint at its brightest').catch(() => {});
      hint = Math.max(hint, share(await shot(b, 'results-hint'), around(hintAt, 360, 36), light));
      // Past this peak before waiting for the next.
      await b.waitFor(`${hintAlpha} < 0.5`, 20000, 'the hint fading').catch(() => {});
    }
    expect(hint > 0.05, `the results: TAP TO RESTART is drawn (${pct(hint)} at its brightest)`);
    const score = share(img, around(await locate(b, 'ScoreCenter'), 300, 60), light);
    expect(score > 0.05, `the results: the score is drawn (${pct(score)})`);

    // Portrait: a phone held upright.
    await b.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await sleep(1000);
    img = await shot(b, 'portrait');
    const canvas = await b.eval('[Module.canvas.width, Module.canvas.height]');
    report.portraitCanvas = canvas;
    expect(Math.abs(canvas[0] / canvas[1] - 390 / 844) < 0.01 && canvas[0] * canvas[1] <= 1920 * 1080 * 1.01,
      `portrait: the canvas follows the page (${canvas.join('x')} pixels)`);
    const h2 = await locate(b, 'buttonGoHome');
    const r2 = await locate(b, 'buttonShowLeaderboard');
    const inside = (p) => p.x > 0 && p.x < 390 && p.y > 0 && p.y < 844;
    expect(inside(h2) && inside(r2), 'portrait: HOME and RANK are on the screen');
    // The discs are about 54 CSS pixels across here: look inside them.
    const h2Disc = share(img, around(h2, 30, 30, 3), cyanish);
    const r2Disc = share(img, around(r2, 30, 30, 3), cyanish);
    expect(h2Disc > 0.3 && r2Disc > 0.3, `portrait: HOME and RANK are drawn (${pct(h2Disc)}, ${pct(r2Disc)})`);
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
  for (const [w, h] of [[844, 390], [1280, 720]]) {
    try {
      report[`speed${w}x${h}`] = await measureSpeed(`${url}?seed=2`, cpus, w, h);
    } catch (e) {
      expect(false, `speed ${w}x${h}: ${e.message}`);
    }
  }
  server.close();

  report.size = pageSize();
  report.secondsTotal = (Date.now() - started) / 1000;
  fs.writeFileSync(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
  const mb = (n) => (n / 1e6).toFixed(2);
  console.log(`page: ${mb(report.size.raw)} MB, ${mb(report.size.gzip)} MB gzip, ${mb(report.size.brotli)} MB brotli`);
  for (const name of ['speed844x390', 'speed1280x720']) {
    const m = report[name];
    if (!m) continue;
    console.log(`frame rate in play, ${name.slice(5)} page: ${m.fps} fps over ${m.seconds.toFixed(1)} s, `
      + `drawing ${m.canvas.join('x')} (${Math.round(m.scale * 100)}% each way)${m.runStillOn ? '' : ', the run ended meanwhile'}`);
  }
  console.log(`frame rate while steering, 1280x720 page, every pixel drawn: ${report.fpsInPlay1280} fps`);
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
