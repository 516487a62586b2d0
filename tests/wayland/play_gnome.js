// The assistant plays the practice table in a GNOME session on Wayland
// (gnome_session.sh) through the desktop portal backend that the player
// chooses itself, with the windows from Tallowin's Shell extension: DEALS
// deals from SEED in each BROWSER (chromium on Wayland, firefox-esr with
// MOZ_ENABLE_WAYLAND=1), each with the wins and losses of tallowin-solve
// --play, no misclick and no press outside the game window. The portals'
// dialogs are answered as a user would, by clicks of the session's test
// extension. The runs share one state folder: a run after the first that
// the portal let keep its grant must start with no dialog.
//   node play_gnome.js WORK TALLOWIN_PLAY TALLOWIN_SOLVE DEALS SEED BROWSER...
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { sleep, startPlayer, simulate, waitForDeals, checkDeals } = require('../support/live_play.js');

const [work, player, solver, dealsText, seedText, ...browsers] = process.argv.slice(2);
const deals = Number(dealsText);
const seed = Number(seedText);

function fail(message) {
  console.error(`play_gnome: ${message}`);
  process.exitCode = 1;
}

function gdbus(dest, objectPath, method, ...args) {
  return execFileSync('gdbus', ['call', '--session', '--dest', dest, '--object-path', objectPath, '--method',
    method, '--', ...args], { encoding: 'utf8' });
}

// The extension's window list; [] when it cannot be read.
function windows() {
  try {
    const reply = gdbus('org.tallowin.Shell', '/org/tallowin/Shell', 'org.tallowin.Shell1.ListWindows');
    // gdbus prints ('JSON',) with the string quoted as GVariant text.
    const m = /^\('(.*)',\)\s*$/s.exec(reply);
    return m ? JSON.parse(m[1].replace(/\\'/g, "'").replace(/\\\\/g, '\\')) : [];
  } catch (e) {
    return [];
  }
}

function click(x, y) {
  gdbus('org.tallowin.ShellTest', '/org/tallowin/ShellTest', 'org.tallowin.ShellTest.Click', String(x), String(y));
}

function tableTitle() {
  const window = windows().find((w) => w.title.startsWith('TriPeaks practice |'));
  return window ? window.title : '';
}

// Places in the portal dialogs of xdg-desktop-portal-gnome 43 (from their
// top left corner, negative x from the right, null x the middle): the first
// monitor's row (the remote desktop dialog has it chosen already), the
// switch "Allow remote interaction" (off at first) and Share.
const DIALOGS = {
  'Screen Share': { row: [null, 176], share: [-48, 23] },
  'Remote desktop': { allow: [-70, 221], share: [-48, 23] },
};

function place(id, x, y, width, height) {
  gdbus('org.tallowin.ShellTest', '/org/tallowin/ShellTest', 'org.tallowin.ShellTest.Place', String(id), String(x),
    String(y), String(width), String(height));
}

function screenshot(file) {
  gdbus('org.tallowin.ShellTest', '/org/tallowin/ShellTest', 'org.tallowin.ShellTest.Screenshot', file);
}

// The colour at X, Y of a screenshot of the whole screen.
function colourAt(x, y) {
  const file = path.join(os.tmpdir(), `play-gnome-${process.pid}.png`);
  try {
    screenshot(file);
    const script = `
import sys
from PIL import Image
print(*Image.open(sys.argv[1]).convert('RGB').getpixel((int(sys.argv[2]), int(sys.argv[3]))))`;
    return execFileSync('/usr/bin/python3', ['-c', script, file, String(x), String(y)], { encoding: 'utf8' })
      .trim().split(' ').map(Number);
  } finally {
    fs.rmSync(file, { force: true });
  }
}

// Answers each portal dialog that comes up while the player runs; counts
// them by title. A switch is clicked until the screen shows it on (blue),
// since a click the dialog took before it was ready is lost.
function dialogAnswerer() {
  const seen = {};
  // A dialog answered may stay listed for a moment while it closes: it is
  // not answered again, or the clicks would land on the window under it;
  // one still in front well after that took none of the clicks (a busy
  // machine), and is answered again.
  const answered = new Map();  // id: when
  const closing = 8000;
  let busy = false;
  const timer = setInterval(async () => {
    if (busy) return;
    // A dialog not yet given its size has not drawn its controls; one
    // under another window (a browser that came up after it) is brought
    // in front first, as a user would, so that no click goes to the window
    // over it.
    const all = windows();
    const dialog = all.find((w) => DIALOGS[w.title] && w.width >= 400 && w.height >= 200 &&
      !(Date.now() - (answered.get(w.id) ?? -Infinity) < closing));
    if (!dialog) return;
    if (all[0].id !== dialog.id) {
      try {
        gdbus('org.tallowin.Shell', '/org/tallowin/Shell', 'org.tallowin.Shell1.Activate', String(dialog.id));
      } catch (e) {
        // gone meanwhile
      }
      return;
    }
    busy = true;
    const again = answered.has(dialog.id);
    answered.set(dialog.id, Date.now());
    if (!again) seen[dialog.title] = (seen[dialog.title] || 0) + 1;
    // Each click goes where the dialog is now: the shell may still place it.
    let shown = dialog;
    const inFront = () => {
      const now = windows();
      if (now.length === 0 || now[0].id !== dialog.id) return false;
      shown = now[0];
      return true;
    };
    const places = DIALOGS[dialog.title];
    const at = ([dx, dy]) => [dx === null ? shown.x + Math.floor(shown.width / 2) : dx < 0
      ? shown.x + shown.width + dx : shown.x + dx, shown.y + dy];
    try {
      await sleep(500);  // a click before the dialog has drawn is lost
      if (places.row && seen[dialog.title] === 1 && !again && inFront()) {
        click(...at(places.row));
        await sleep(400);
      }
      if (places.allow) {
        const on = () => {
          const [r, , b] = colourAt(...at([places.allow[0] + 12, places.allow[1]]));
          return b > r + 60;
        };
        for (let i = 0; i < 5 && inFront() && !on(); i++) {
          click(...at(places.allow));
          await sleep(400);
        }
      }
      if (inFront()) click(...at(places.share));
    } catch (e) {
      // the dialog went away meanwhile
    }
    await sleep(1500);
    busy = false;
  }, 300);
  return { seen, stop: () => clearInterval(timer) };
}

// What the screen showed when a run did not finish: the windows in front
// first, and a screenshot left in the temporary folder.
function showScreen(name) {
  for (const w of windows()) console.log(`play_gnome: ${name}: window "${w.title}" ${w.width}x${w.height}+${w.x}+${w.y}`);
  const file = path.join(os.tmpdir(), `play-gnome-${name}-unfinished.png`);
  try {
    screenshot(file);
    console.log(`play_gnome: ${name}: the screen is in ${file}`);
  } catch (e) {
    // no screenshot to be had
  }
}

function openBrowser(name, scratch, page =
`file://${path.join(work, 'table/index.html')}?seed=${seed}&screen=table&interstitial=0`) {
  const env = { ...process.env };
  if (name === 'chromium') {
    return spawn('chromium', ['--ozone-platform=wayland', `--app=${page}`, '--test-type',
      '--force-device-scale-factor=1', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--no-default-browser-check', '--password-store=basic',
      `--user-data-dir=${path.join(scratch, 'profile')}`, '--no-sandbox'],
    { stdio: 'ignore', env, detached: true });
  }
  // Firefox: a fresh profile without its first-run pages and pop-ups.
  const profile = path.join(scratch, 'profile');
  fs.mkdirSync(profile);
  fs.writeFileSync(path.join(profile, 'user.js'), [
    ['browser.shell.checkDefaultBrowser', false],
    ['browser.startup.homepage_override.mstone', '"ignore"'],
    ['browser.aboutwelcome.enabled', false],
    ['datareporting.policy.dataSubmissionEnabled', false],
    ['toolkit.telemetry.reportingpolicy.firstRun', false],
    ['browser.tabs.warnOnClose', false],
    ['layout.css.devPixelsPerPx', '"1.0"'],
    ['app.update.enabled', false],
    ['browser.sessionstore.resume_from_crash', false],
  ].map(([k, v]) => `user_pref("${k}", ${v});`).join('\n') + '\n');
  return spawn('firefox-esr', ['--new-instance', '--profile', profile, page],
    { stdio: 'ignore', env: { ...env, MOZ_ENABLE_WAYLAND: '1' }, detached: true });
}

async function play(name, state, first) {
  const want = simulate(solver, deals, seed);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'play-gnome-'));
  const browser = openBrowser(name, scratch);
  let run = null;
  const answerer = dialogAnswerer();
  try {
    // A loaded machine may take a minute to bring the browser up.
    for (let i = 0; i < 1200 && !tableTitle(); i++) await sleep(100);
    if (!tableTitle()) return fail(`${name}: the table's window did not appear`);
    const table = windows().find((w) => w.title.startsWith('TriPeaks practice |'));
    if (table.xwayland) fail(`${name}: the browser runs on XWayland`);
    const env = { ...process.env };
    delete env.TALLOWIN_PLATFORM;
    run = startPlayer(player, { env, name: 'play-gnome', state });
    const score = await waitForDeals(tableTitle, deals, run);
    if (!score || score.won + score.lost < deals) showScreen(name);
    const code = await run.stop();
    checkDeals({ run, code, title: tableTitle(), score, want, deals, fail });
    if (!/tallowin-play: desktop portal backend/.test(run.text))
      fail(`${name}: the player did not choose the desktop portal backend`);
    console.log(`play_gnome: ${name}: dialogs ${JSON.stringify(answerer.seen)}`);
    const remembered = /the choice is remembered/.test(run.text);
    if (!first && remembered && answerer.seen['Screen Share'])
      fail(`${name}: the ScreenCast dialog came up again despite the kept grant`);
  } finally {
    answerer.stop();
    if (run) {
      if (run.running()) run.child.kill('SIGKILL');
      run.remove();
    }
    try {
      process.kill(-browser.pid, 'SIGTERM');
    } catch (e) {
      // already gone
    }
    await sleep(1000);
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// The share of the board's pixels, in the window's screenshot, that are not
// its empty parchment: the cards it draws once it has read the table.
function boardDrawn(file, window) {
  const script = `
import sys
from PIL import Image
x, y = int(sys.argv[2]), int(sys.argv[3])
board = Image.open(sys.argv[1]).convert('RGB').crop((x + 10, y + 75, x + 215, y + 250))
pixels = list(board.getdata())
paper = max(set(pixels), key=pixels.count)
far = sum(1 for p in pixels if sum(abs(a - b) for a, b in zip(p, paper)) > 90)
print(far / len(pixels))`;
  return Number(execFileSync('/usr/bin/python3', ['-c', script, file, String(window.x), String(window.y)],
    { encoding: 'utf8' }));
}

// The window, tallowin, started with the table: put over it, it moves itself
// beside it, and it shows the table's board (cards drawn where there was
// empty paper).
async function showBoard(state) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'window-gnome-'));
  const browser = openBrowser('chromium', scratch);
  const answerer = dialogAnswerer();
  const { launch, waitFor } = require('../support/live_play.js');
  let app = null;
  try {
    // A loaded machine may take a minute to bring the browser up.
    for (let i = 0; i < 1200 && !tableTitle(); i++) await sleep(100);
    if (!tableTitle()) return fail('window: the table did not appear');
    const table = windows().find((w) => w.title.startsWith('TriPeaks practice |'));
    place(table.id, 0, 32, 880, 980);
    fs.mkdirSync(path.join(scratch, 'config'));
    app = launch(path.join(path.dirname(player), 'tallowin'), [], { ...process.env, XDG_STATE_HOME: state,
      XDG_CONFIG_HOME: path.join(scratch, 'config') });
    const own = () => windows().find((w) => w.pid === app.child.pid && w.type === 'normal');
    if (!(await waitFor(own, 30000))) return fail(`window: tallowin's window did not appear: ${app.text}`);
    // Put over the table, the window moves itself beside it (through the
    // extension's Move: a Wayland client cannot place itself).
    if (!gdbus('org.tallowin.ShellTest', '/org/tallowin/ShellTest', 'org.tallowin.ShellTest.Place', String(own().id),
      '300', '300', '0', '0').includes('true'))
      return fail('window: could not put it over the table');
    const tableNow = () => windows().find((w) => w.id === table.id);
    const beside = () => {
      const w = own();
      const t = tableNow();
      return w && t && (w.x >= t.x + t.width || w.x + w.width <= t.x || w.y >= t.y + t.height ||
        w.y + w.height <= t.y);
    };
    const covered = Date.now();
    console.log(`play_gnome: window: put over the table at ${JSON.stringify(own())}`);
    if (!(await waitFor(beside, 30000)))
      return fail(`window: still over the table: ${JSON.stringify(own())}, the table ${JSON.stringify(tableNow())}; ` +
        `tallowin said: ${app.text}`);
    console.log(`play_gnome: window: moved beside the table in ${Date.now() - covered} ms: ${JSON.stringify(own())}`);
    const shot = path.join(scratch, 'screen.png');
    let drawn = 0;
    for (const end = Date.now() + 60000; Date.now() < end && drawn < 0.1; await sleep(1000)) {
      screenshot(shot);
      drawn = boardDrawn(shot, own());
    }
    console.log(`play_gnome: window: ${Math.round(drawn * 100)}% of the board drawn; ${JSON.stringify(own())}`);
    fs.copyFileSync(shot, '/tmp/tallowin-window.png');
    if (drawn < 0.1) fail(`window: tallowin shows no board: ${app.text}`);
    if (!/desktop portal backend/.test(app.text)) fail(`window: not on the desktop portal backend: ${app.text}`);
  } finally {
    answerer.stop();
    if (app) {
      app.child.kill('SIGTERM');
      await app.exited;
    }
    try {
      process.kill(-browser.pid, 'SIGTERM');
    } catch (e) {
      // already gone
    }
    await sleep(1000);
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// bench-desktop on the backend the player takes, against the page that
// changes colour at each press; the portal's dialogs answered as above.
async function bench(state) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-gnome-'));
  const browser = openBrowser('chromium', scratch, `file://${path.join(work, 'bench/latency.html')}`);
  const answerer = dialogAnswerer();
  const { launch } = require('../support/live_play.js');
  let run = null;
  try {
    for (let i = 0; i < 400 && !windows().some((w) => w.title.includes('tallowin-latency')); i++) await sleep(100);
    const page = windows().find((w) => w.title.includes('tallowin-latency'));
    if (!page) return fail('bench: the latency page did not appear');
    place(page.id, 100, 100, 900, 700);
    run = launch(path.join(work, 'bin/bench-desktop'), [], { ...process.env, XDG_STATE_HOME: state });
    const code = await run.exited;
    console.log(run.text);
    if (code !== 0) fail(`bench: bench-desktop ended with ${code}`);
  } finally {
    answerer.stop();
    if (run && run.child.exitCode === null) run.child.kill('SIGKILL');
    try {
      process.kill(-browser.pid, 'SIGTERM');
    } catch (e) {
      // already gone
    }
    await sleep(1000);
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

async function main() {
  const state = fs.mkdtempSync(path.join(os.tmpdir(), 'play-gnome-state-'));
  try {
    for (const [i, name] of browsers.entries()) {
      if (name === 'bench') {
        await bench(state);
        continue;
      }
      if (name === 'window') {
        await showBoard(state);
        if (process.exitCode) break;
        console.log('play_gnome: window: passed');
        continue;
      }
      await play(name, state, i === 0);
      if (process.exitCode) break;
      console.log(`play_gnome: ${name}: passed`);
    }
  } finally {
    fs.rmSync(state, { recursive: true, force: true });
  }
}

main();
