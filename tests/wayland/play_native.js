// The assistant plays the practice table in Chromium running on Wayland
// itself (--ozone-platform=wayland) through the native wlroots backend,
// taken by the player's own choice at start (no TALLOWIN_PLATFORM, no X
// display at all): DEALS deals from SEED at speed 2, then the page's title
// shows the wins and losses of the simulation (tallowin-solve --play) and
// no misclick, and the player says that no press left the game window.
// Runs inside a sway session (WAYLAND_DISPLAY, SWAYSOCK); the window's title
// is read from sway's tree. Every INTERSTITIAL-th deal (0: none) ends on a
// page of the site instead of "Play Again". WINDOWS "sway" (the default)
// gives the player sway's IPC to place the windows; "list" keeps it from
// the player, which then knows the windows from the compositor's list alone
// and finds the game by its pictures on the whole output; a terminal (foot)
// is then opened in front of the browser first, as when the player is
// started from one, so the player must activate the browser before it plays.
//   node play_native.js REPOSITORY TALLOWIN_PLAY TALLOWIN_SOLVE [DEALS] [SEED] [INTERSTITIAL]
//                       [WINDOWS]
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { sleep, startPlayer, simulate, waitForDeals, checkDeals } = require('../support/live_play.js');

const [repo, player, solver, dealsText = '2', seedText = '20', interstitial = '0', windows = 'sway'] =
  process.argv.slice(2);
const deals = Number(dealsText);
const seed = Number(seedText);

function fail(message) {
  console.error(`play_native: ${message}`);
  process.exitCode = 1;
}

// The first view of sway's tree that passes the test; null when none does.
function findView(test) {
  let tree;
  try {
    tree = JSON.parse(execFileSync('swaymsg', ['-t', 'get_tree', '-r'], { encoding: 'utf8' }));
  } catch (e) {
    return null;
  }
  const stack = [tree];
  while (stack.length) {
    const node = stack.pop();
    if (test(node)) return node;
    stack.push(...(node.nodes || []), ...(node.floating_nodes || []));
  }
  return null;
}

// The title of the table's window in sway's tree; '' when there is none.
function tableTitle() {
  const view = findView((n) => typeof n.name === 'string' && n.name.startsWith('TriPeaks practice |'));
  return view ? view.name : '';
}

function hasProgram(name) {
  try {
    execFileSync('sh', ['-c', `command -v ${name}`], { stdio: 'ignore' });
    return true;
  } catch (e) {
    return false;
  }
}

async function main() {
  const want = simulate(solver, deals, seed);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'play-native-'));
  const env = { ...process.env };
  delete env.DISPLAY;  // nothing of X11: the browser and the player are Wayland clients
  const flags = [
    '--ozone-platform=wayland',
    `--app=file://${path.join(repo, 'table/index.html')}?seed=${seed}&screen=table&interstitial=${interstitial}`,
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
  const closeBrowser = () => {
    try {
      process.kill(-browser.pid, 'SIGTERM');
    } catch (e) {
      // already gone
    }
  };
  let run = null;
  let terminal = null;
  try {
    for (let i = 0; i < 300 && !tableTitle(); i++) await sleep(100);
    if (!tableTitle()) return fail('the browser window did not appear');
    if (windows === 'list' && hasProgram('foot')) {
      // Floating in the output's corner (sway's configuration), off the game.
      terminal = spawn('foot', ['--app-id', 'tallowin-terminal', 'sleep', '600'], {
        stdio: 'ignore',
        env,
        detached: true,
      });
      const focused = () => findView((n) => n.focused === true && n.app_id === 'tallowin-terminal');
      for (let i = 0; i < 100 && !focused(); i++) await sleep(100);
      if (!focused()) return fail('the terminal did not come in front');
    } else if (windows === 'list') {
      console.log('play_native: no foot: the browser stays in front');
    }
    const playerEnv = { ...env };
    delete playerEnv.TALLOWIN_PLATFORM;
    if (windows === 'list') delete playerEnv.SWAYSOCK;
    run = startPlayer(player, { env: playerEnv, name: 'play-native' });
    const score = await waitForDeals(tableTitle, deals, run);
    const code = await run.stop();
    const title = tableTitle();
    checkDeals({ run, code, title, score, want, deals, fail });
    if (!/tallowin-play: native Wayland backend/.test(run.text))
      fail('the player did not choose the native Wayland backend');
  } finally {
    if (run) {
      if (run.running()) run.child.kill('SIGKILL');
      run.remove();
    }
    if (terminal) {
      try {
        process.kill(-terminal.pid, 'SIGTERM');
      } catch (e) {
        // already gone
      }
    }
    closeBrowser();
    await sleep(500);
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main();
