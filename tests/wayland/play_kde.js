// The assistant plays the practice table in Chromium running on Wayland
// (--ozone-platform=wayland) in a KWin session, through the KWin backend the
// player chooses at start (no TALLOWIN_PLATFORM, no X display): DEALS deals
// from SEED at speed 2, then the page's title shows the wins and losses of
// the simulation (tallowin-solve --play) and no misclick, and the player
// says that no press left the game window. First, a copy of the player that
// no desktop entry names (ungranted/ beside it) is refused by KWin: forced
// to KWin's backend it ends saying what the desktop entry must grant, and
// left to choose it says why KWin's backend did not start. Another browser
// window is then opened in front, moved over the table's bottom right corner
// (as a terminal the player is started from might be), so that the player
// must bring the table to the front before it clicks. Then the window,
// tallowin, put over the table, must move itself beside it. Runs inside kde_session.sh's
// session (WAYLAND_DISPLAY, the session bus, KWIN_LOG: KWin's output, where
// this test's own KWin scripts print the window's title).
//   node play_kde.js REPOSITORY TALLOWIN_PLAY TALLOWIN_SOLVE [DEALS] [SEED]
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { sleep, startPlayer, simulate, waitForDeals, checkDeals } = require('../support/live_play.js');

const [repo, player, solver, dealsText = '2', seedText = '20'] = process.argv.slice(2);
const deals = Number(dealsText);
const seed = Number(seedText);
const kwinLog = process.env.KWIN_LOG;

function fail(message) {
  console.error(`play_kde: ${message}`);
  process.exitCode = 1;
}

function dbus(...args) {
  return execFileSync('dbus-send', ['--session', '--print-reply', '--dest=org.kde.KWin', ...args], {
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'pipe'],
  });
}

// Runs a KWin script and gives what it printed (lines of KWin's log that
// carry the script's own mark); none when KWin did not run it.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'play-kde-'));
let scripts = 0;
function kwinScript(body) {
  const mark = `play-kde-${process.pid}-${++scripts}`;
  const file = path.join(scratch, `${mark}.js`);
  fs.writeFileSync(file, `function say(t) { print("${mark} " + t); }\n${body}\nsay("end");\n`);
  const before = fs.statSync(kwinLog).size;
  try {
    const loaded = dbus('/Scripting', 'org.kde.kwin.Scripting.loadScript', `string:${file}`, `string:${mark}`);
    const id = /int32 (-?\d+)/.exec(loaded);
    if (id && Number(id[1]) >= 0) dbus(`/${id[1]}`, "org.kde.kwin.Script.run");  // KWin 5.27
  } catch (e) {
    if (!kwinScript.said) console.error(`play_kde: KWin ran no script: ${e.message}`);
    kwinScript.said = true;
    return [];
  } finally {
    try {
      dbus('/Scripting', 'org.kde.kwin.Scripting.unloadScript', `string:${mark}`);
    } catch (e) {
      // not loaded
    }
    fs.rmSync(file, { force: true });
  }
  const lines = [];
  for (let i = 0; i < 20; i++) {
    const text = fs.readFileSync(kwinLog, 'utf8').slice(before);
    lines.length = 0;
    for (const line of text.split('\n')) {
      const at = line.indexOf(`${mark} `);
      if (at >= 0) lines.push(line.slice(at + mark.length + 1));
    }
    if (lines.includes('end')) break;
    execFileSync('sleep', ['0.05']);
  }
  return lines.filter((l) => l !== 'end');
}

// The caption of the active window; '' when none is.
function activeCaption() {
  const lines = kwinScript(`if (workspace.activeClient) say("active " + workspace.activeClient.caption);`);
  const line = lines.find((l) => l.startsWith('active '));
  return line ? line.slice(7) : '';
}

// The title of the table's window; '' when there is none.
function tableTitle() {
  const lines = kwinScript(`
var all = workspace.clientList();
for (var i = 0; i < all.length; ++i)
  if (String(all[i].caption).indexOf("TriPeaks practice |") === 0) say("title " + all[i].caption);`);
  const line = lines.find((l) => l.startsWith('title '));
  return line ? line.slice(6) : '';
}

// The ungranted copy's start: its status and what it said.
function startUngranted(env) {
  const ungranted = path.join(path.dirname(player), 'ungranted', path.basename(player));
  try {
    const out = execFileSync(ungranted, [], { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], timeout: 20000 });
    return { status: 0, text: out };
  } catch (e) {
    return { status: e.status, text: `${e.stdout || ''}${e.stderr || ''}` };
  }
}

function checkRefusal(env) {
  const forced = startUngranted({ ...env, TALLOWIN_PLATFORM: 'kwin' });
  if (forced.status !== 1) fail(`an ungranted player forced to KWin ended with ${forced.status}: ${forced.text}`);
  if (!/TALLOWIN_PLATFORM=kwin, but the KWin backend cannot start: KWin refuses screenshots/.test(forced.text) ||
      !/X-KDE-DBUS-Restricted-Interfaces=org\.kde\.KWin\.ScreenShot2/.test(forced.text))
    fail(`an ungranted player forced to KWin said: ${forced.text}`);
  console.log(`play_kde: ungranted: ${forced.text.trim().split('\n')[0]}`);
  const chosen = startUngranted({ ...env, TALLOWIN_PLATFORM: '' });
  if (chosen.status !== 1 || !/the KWin backend cannot start: KWin refuses screenshots/.test(chosen.text))
    fail(`an ungranted player left to choose ended with ${chosen.status}: ${chosen.text}`);
}

// The frame of the first window that `test` (JavaScript on a window `c`)
// picks, as KWin has it; null when none.
function frameWhere(test) {
  const lines = kwinScript(`
var all = workspace.clientList();
for (var i = 0; i < all.length; ++i) {
  var c = all[i];
  if (${test}) {
    var f = c.frameGeometry;
    say("frame " + JSON.stringify({id: String(c.internalId), x: f.x, y: f.y, width: f.width, height: f.height}));
    break;
  }
}`);
  const line = lines.find((l) => l.startsWith('frame '));
  return line ? JSON.parse(line.slice(6)) : null;
}

function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The window, tallowin, on KWin's backend: known in KWin's list by its pid,
// it moves itself beside the table when it is put over it.
async function windowBeside(app, env) {
  const { launch, waitFor } = require('../support/live_play.js');
  const home = path.join(scratch, 'window');
  fs.mkdirSync(path.join(home, 'config'), { recursive: true });
  // Room beside the table for the window.
  kwinScript(`
var all = workspace.clientList();
for (var i = 0; i < all.length; ++i)
  if (String(all[i].caption).indexOf("TriPeaks practice |") === 0)
    all[i].frameGeometry = {x: 0, y: 0, width: 900, height: 1000};`);
  const run = launch(app, [], { ...env, GDK_BACKEND: 'wayland', XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_STATE_HOME: path.join(home, 'state') });
  try {
    const own = () => frameWhere(`Number(c.pid) === ${run.child.pid}`);
    const table = () => frameWhere('String(c.caption).indexOf("TriPeaks practice |") === 0');
    if (!(await waitFor(own, 30000))) return fail(`window: tallowin's window did not appear: ${run.text}`);
    const t = table();
    const at = { x: t.x + 200, y: t.y + 200 };
    kwinScript(`
var all = workspace.clientList();
for (var i = 0; i < all.length; ++i)
  if (Number(all[i].pid) === ${run.child.pid}) {
    var f = all[i].frameGeometry;
    all[i].frameGeometry = {x: ${at.x}, y: ${at.y}, width: f.width, height: f.height};
  }`);
    console.log(`play_kde: window: put over the table at ${JSON.stringify(own())}; the table ${JSON.stringify(t)}`);
    const put = Date.now();
    if (!(await waitFor(() => { const w = own(); return w && !overlap(w, table()); }, 30000)))
      return fail(`window: still over the table: ${JSON.stringify(own())}; tallowin said: ${run.text}`);
    console.log(`play_kde: window: moved beside the table in ${Date.now() - put} ms: ${JSON.stringify(own())}`);
    if (!/tallowin: KWin Wayland backend/.test(run.text)) fail(`window: not on the KWin backend: ${run.text}`);
  } finally {
    run.child.kill('SIGTERM');
    await run.exited;
  }
}

async function main() {
  const want = simulate(solver, deals, seed);
  const env = { ...process.env };
  delete env.DISPLAY;
  checkRefusal(env);
  const flags = [
    '--ozone-platform=wayland',
    `--app=file://${path.join(repo, 'table/index.html')}?seed=${seed}&screen=table`,
    '--test-type',
    '--force-device-scale-factor=1',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--no-default-browser-check',
    '--password-store=basic',
    `--user-data-dir=${path.join(scratch, 'profile')}`,
    '--no-sandbox',
  ];
  const browser = spawn('chromium', flags, { stdio: 'ignore', env, detached: true });
  let cover = null;
  let run = null;
  try {
    for (let i = 0; i < 300 && !tableTitle(); i++) await sleep(100);
    if (!tableTitle()) return fail('the browser window did not appear');
    const coverFlags = flags.map((f) =>
      f.startsWith('--app=') ? '--app=data:text/html,<title>tallowin-cover</title>cover'
        : f.startsWith('--user-data-dir=') ? `--user-data-dir=${path.join(scratch, 'cover')}` : f);
    cover = spawn('chromium', coverFlags, { stdio: 'ignore', env, detached: true });
    for (let i = 0; i < 300 && activeCaption() !== 'tallowin-cover'; i++) await sleep(100);
    if (activeCaption() !== 'tallowin-cover') return fail('the covering window did not come in front');
    kwinScript(`
var all = workspace.clientList();
for (var i = 0; i < all.length; ++i)
  if (String(all[i].caption) === "tallowin-cover")
    all[i].frameGeometry = {x: 860, y: 760, width: 400, height: 240};`);
    const playerEnv = { ...env };
    delete playerEnv.TALLOWIN_PLATFORM;
    run = startPlayer(player, { env: playerEnv, name: 'play-kde' });
    const score = await waitForDeals(tableTitle, deals, run);
    const code = await run.stop();
    const title = tableTitle();
    checkDeals({ run, code, title, score, want, deals, fail });
    if (!activeCaption().startsWith('TriPeaks practice |')) fail('the table was not brought to the front');
    if (process.exitCode) console.error(`play_kde: the player said:\n${run.text}`);
    if (!/tallowin-play: KWin Wayland backend/.test(run.text)) fail('the player did not choose the KWin backend');
    const app = path.join(path.dirname(player), 'tallowin');
    if (fs.existsSync(app)) await windowBeside(app, env);
  } finally {
    if (run) {
      if (run.running()) run.child.kill('SIGKILL');
      run.remove();
    }
    for (const child of [browser, cover]) {
      try {
        if (child) process.kill(-child.pid, 'SIGTERM');
      } catch (e) {
        // already gone
      }
    }
    await sleep(500);
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main();
