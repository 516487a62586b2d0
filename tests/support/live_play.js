// Shared by the live tests that run tallowin-play against a game on a real
// desktop: starting a program and keeping its output, the run's own empty
// settings and record of games, the simulation's results, the score in the
// table's title and the player's summary line.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(predicate, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    if (predicate()) return true;
  }
  return predicate();
}

// A running program whose output (standard output and error together) is
// kept, as a whole and as lines with their arrival times.
function launch(program, args, env = process.env) {
  const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'], env });
  const run = { child, lines: [], text: '', exited: null };
  let partial = '';
  const take = (d) => {
    run.text += d;
    partial += d;
    const parts = partial.split('\n');
    partial = parts.pop();
    for (const line of parts) run.lines.push({ at: Date.now(), line });
  };
  child.stdout.on('data', take);
  child.stderr.on('data', take);
  run.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve(code ?? signal)));
  run.running = () => child.exitCode === null && child.signalCode === null;
  run.stop = async () => {
    if (run.running()) child.kill('SIGTERM');
    return run.exited;
  };
  return run;
}

// tallowin-play auto-playing at speed 2 with every other setting at its
// default (an empty settings file) and a record of games of its own, both in
// a scratch folder that `remove` deletes. `env` is the player's whole
// environment; `args` come after the usual ones. `state`, when given, is the
// state folder instead (kept by the caller, so that a later run finds what
// this one left there).
function startPlayer(player, { args = [], env = process.env, name = 'live-play', state = '' } = {}) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), `${name}-`));
  const settings = path.join(scratch, 'empty.ini');
  fs.writeFileSync(settings, '');
  state = state || path.join(scratch, 'state');
  const run = launch(player, ['--auto', '--speed', '2', '--settings', settings, ...args], {
    ...env,
    XDG_STATE_HOME: state,
  });
  run.history = path.join(state, 'tallowin', 'history.jsonl');
  run.remove = () => fs.rmSync(scratch, { recursive: true, force: true });
  return run;
}

// What the simulation (tallowin-solve --play) makes of the deals: its text
// and the games won and lost.
function simulate(solver, deals, seed) {
  const text = execFileSync(solver, ['--play', String(deals), '--seed', String(seed)], {
    encoding: 'utf8',
  });
  return {
    text,
    won: (text.match(/: won,/g) || []).length,
    lost: (text.match(/: lost,/g) || []).length,
  };
}

// The practice table's score in its window title; null when the title has none.
function scoreOf(title) {
  const m = /won (\d+) \| lost (\d+) \| left (\d+) \| misclicks (\d+)/.exec(title);
  return m ? { won: +m[1], lost: +m[2], left: +m[3], misclicks: +m[4] } : null;
}

// The player's closing line; null when it printed none.
function summaryOf(output) {
  const m = /summary: (\d+) games counted, (\d+) clicks sent \((\d+) outside the game window\)/.exec(output);
  return m ? { games: +m[1], clicks: +m[2], outside: +m[3] } : null;
}

// Waits until the table's title (as `title` reads it) shows `deals` deals
// finished, or the time allowed is over, or the player ended; the last score.
async function waitForDeals(title, deals, run, secondsPerDeal = 90) {
  let score = null;
  for (let i = 0; i < deals * secondsPerDeal * 4; i++) {
    score = scoreOf(title());
    if (score && score.won + score.lost >= deals) break;
    if (!run.running()) break;
    await sleep(250);
  }
  return score;
}

// The checks every whole-deals run shares: all deals finished without a
// misclick, with the simulation's wins and losses; the player ended well
// and no click of its left the game window. Problems go to `fail`.
function checkDeals({ run, code, title, score, want, deals, fail }) {
  console.log(run.text.trim().split('\n').slice(-3).join('\n'));
  console.log(`title: ${title}`);
  console.log(`simulation: won ${want.won}, lost ${want.lost}`);
  if (!score || score.won + score.lost < deals) return fail(`only ${title} after the time allowed`);
  if (score.misclicks !== 0) fail(`misclicks: ${title}`);
  if (score.won !== want.won || score.lost !== want.lost) fail(`live ${title}, simulated ${JSON.stringify(want)}`);
  if (code !== 0) fail(`tallowin-play exited with ${code}`);
  const summary = summaryOf(run.text);
  if (!summary) return fail('no summary line');
  if (summary.outside !== 0) fail(`${summary.outside} clicks outside the game window`);
}

module.exports = { sleep, waitFor, launch, startPlayer, simulate, scoreOf, summaryOf, waitForDeals, checkDeals };
