// Saves read the same on the desktop and in the browser: the desktop's
// `neon-tunnel prefs` and the browser build's store (run under Node on the
// real file system) write the same bytes for the same settings, and each
// reads what the other wrote, float entries included.
//   node web/tools/saves.mjs DESKTOP_BINARY WEB_PREFS_JS
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [desktop, webTool] = process.argv.slice(2).map((p) => path.resolve(p));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'nt-saves-'));
const failures = [];
function expect(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const sides = {
  desktop: (args) => execFileSync(desktop, args, { encoding: 'utf8' }),
  // emscripten 3.1.6 would fetch its .wasm with Node's fetch, which takes no file paths.
  web: (args) => execFileSync(process.execPath, ['--no-experimental-fetch', webTool, ...args], { encoding: 'utf8' }),
};
const file = (dir) => fs.readFileSync(path.join(dir, 'prefs.json'));

// Settings of every kind the command line writes: plain integers, encrypted
// integers, encrypted booleans and an encrypted integer kept as text.
const settings = [
  ['playerLevel', '7'],
  ['playerExp', '-2147483648'],
  ['encryptedPlayerHighScore', '4321'],
  ['encryptedPlayerSettingVibration', 'false'],
  ['encryptedPlayerColorState', '12'],
  ['gameCenterAuth', 'true'],
];

try {
  const dirs = {};
  for (const side of Object.keys(sides)) {
    dirs[side] = path.join(tmp, side);
    for (const [key, value] of settings) sides[side](['prefs', 'set', key, value, '--data-dir', dirs[side]]);
  }
  expect(file(dirs.desktop).equals(file(dirs.web)), 'the same settings give the same bytes on both sides');
  for (const [writer, reader] of [['desktop', 'web'], ['web', 'desktop']]) {
    const read = JSON.parse(sides[reader](['prefs', 'dump', '--data-dir', dirs[writer]]));
    const own = JSON.parse(sides[writer](['prefs', 'dump', '--data-dir', dirs[writer]]));
    const asSet = settings.every(([k, v]) => String(read[k]) === v);
    expect(asSet && JSON.stringify(read) === JSON.stringify(own), `a ${writer} save reads the same with the ${reader}'s store`);
  }

  // Float entries, and text the store must keep, survive a rewrite by either
  // side byte for byte.
  const mixed = {
    version: 1,
    entries: {
      a: { type: 'float', value: 0.1 },
      b: { type: 'float', value: 1e-45 },
      c: { type: 'float', value: 3.4028234663852886e38 },
      d: { type: 'float', value: 16777216 },
      e: { type: 'float', value: 0.3333333432674408 },
      f: { type: 'float', value: -2.5e-7 },
      g: { type: 'string', value: 'né ☃ "quoted"' },
      h: { type: 'int', value: 42 },
    },
  };
  for (const side of Object.keys(sides)) {
    const dir = path.join(tmp, `floats-${side}`);
    fs.mkdirSync(dir);
    fs.writeFileSync(path.join(dir, 'prefs.json'), JSON.stringify(mixed, null, 1));
    sides[side](['prefs', 'set', 'playerLevel', '3', '--data-dir', dir]);
    dirs[`floats-${side}`] = dir;
  }
  const a = file(dirs['floats-desktop']), b = file(dirs['floats-web']);
  expect(a.equals(b), 'float and text entries are rewritten to the same bytes on both sides');
  const kept = JSON.parse(a.toString()).entries;
  expect(kept.a.value === 0.1 && kept.b.value === 1e-45 && kept.g.value === mixed.entries.g.value,
    'the rewritten entries keep their values');
} catch (e) {
  expect(false, `the tools ran: ${e.message}`);
} finally {
  fs.rmSync(tmp, { recursive: true, force: true });
}
console.log(`${failures.length ? 'FAILED' : 'passed'}: ${failures.length} of the save checks failed`);
process.exit(failures.length ? 1 : 0);
