// The assistant plays the practice table in Chromium end to end: tallowin-play
// with auto-play at speed 2 plays DEALS deals from SEED, every INTERSTITIAL-th
// of them ending on an interstitial page instead of "Play Again". Afterwards
// the page's title shows the deals finished without a misclick, the wins and
// losses are those of the simulation (tallowin-solve --play), the player was
// stopped by SIGTERM and says that no click left the game window. Its record
// of games holds each deal that ended on "Play Again" as the simulation played
// it: won or lost, the cards left and the clicks (a deal that ended on an
// interstitial page runs on into the next one, as the count does).
//   node play_live.js REPOSITORY TALLOWIN_PLAY TALLOWIN_SOLVE [DEALS] [SEED] [INTERSTITIAL]
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { sleep, windowTitle, openTable } = require('./driver.js');

const [repo, player, solver, dealsText = '4', seedText = '10', interstitialText = '3'] =
  process.argv.slice(2);
const deals = Number(dealsText);
const seed = Number(seedText);
const SECONDS_PER_DEAL = 90;

function fail(message) {
  console.error(`play_live: ${message}`);
  process.exitCode = 1;
}

function finished(title) {
  const m = /won (\d+) \| lost (\d+) \| left \d+ \| misclicks (\d+)/.exec(title);
  return m ? { won: Number(m[1]), lost: Number(m[2]), misclicks: Number(m[3]) } : null;
}

function checkHistory(file, simulated) {
  const interstitial = Number(interstitialText);
  const expected = [];
  for (const m of simulated.matchAll(/deal (\d+) seed \d+: (won|lost), (\d+) cards left, (\d+) clicks/g)) {
    const deal = Number(m[1]);
    if (interstitial > 0 && deal % interstitial === 0) continue;
    expected.push({ deal, result: m[2], cardsLeft: Number(m[3]), clicks: Number(m[4]) });
  }
  const lines = fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
  const games = lines.map((line) => JSON.parse(line));
  console.log(`history: ${games.length} games recorded, ${expected.length} deals ended on Play Again`);
  // The last deal's count may come after the player was stopped.
  if (games.length < expected.length - 1 || games.length > expected.length) {
    return fail(`history holds ${games.length} games, expected ${expected.length}`);
  }
  games.forEach((game, i) => {
    const want = expected[i];
    const merged = interstitial > 0 && (want.deal - 1) % interstitial === 0 && want.deal > 1;
    const same = game.result === want.result && game.cardsLeft === want.cardsLeft &&
      (merged || game.clicks === want.clicks) && game.mode === 'auto' && game.speed === 2;
    if (!same) fail(`history game ${i + 1}: ${JSON.stringify(game)}, simulated deal ${JSON.stringify(want)}`);
  });
}

async function main() {
  const simulated = execFileSync(solver, ['--play', String(deals), '--seed', String(seed)], {
    encoding: 'utf8',
  });
  const want = {
    won: (simulated.match(/: won,/g) || []).length,
    lost: (simulated.match(/: lost,/g) || []).length,
  };
  const table = await openTable(repo, [`seed=${seed}`, 'screen=table', `interstitial=${interstitialText}`]);
  if (!table) return fail('the table did not open');
  // An empty settings file: every setting at its default but the speed.
  const settings = path.join(os.tmpdir(), `play-live-${process.pid}.ini`);
  fs.writeFileSync(settings, '');
  const state = fs.mkdtempSync(path.join(os.tmpdir(), 'play-live-state-'));
  const run = spawn(player, ['--auto', '--speed', '2', '--settings', settings], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, XDG_STATE_HOME: state },
  });
  let output = '';
  run.stdout.on('data', (d) => (output += d));
  run.stderr.on('data', (d) => (output += d));
  const exited = new Promise((resolve) => run.on('exit', (code) => resolve(code)));
  try {
    let score = null;
    for (let i = 0; i < deals * SECONDS_PER_DEAL * 4; i++) {
      score = finished(windowTitle(table.window));
      if (score && score.won + score.lost >= deals) break;
      await sleep(250);
    }
    run.kill('SIGTERM');
    const code = await exited;
    const title = windowTitle(table.window);
    console.log(output.trim().split('\n').slice(-3).join('\n'));
    console.log(`title: ${title}`);
    console.log(`simulation: won ${want.won}, lost ${want.lost}`);
    if (!score || score.won + score.lost < deals) return fail(`only ${title} after the time allowed`);
    if (score.misclicks !== 0) fail(`misclicks: ${title}`);
    if (score.won !== want.won || score.lost !== want.lost) fail(`live ${title}, simulated ${JSON.stringify(want)}`);
    if (code !== 0) fail(`tallowin-play exited with ${code}`);
    const summary = /summary: (\d+) games counted, (\d+) clicks sent \((\d+) outside the game window\)/.exec(output);
    if (!summary) return fail('no summary line');
    if (Number(summary[3]) !== 0) fail(`${summary[3]} clicks outside the game window`);
    if (!/Playing\.\.\./.test(output)) fail('the player never said it was playing');
    checkHistory(path.join(state, 'tallowin', 'history.jsonl'), simulated);
  } finally {
    table.close();
    fs.rmSync(settings, { force: true });
    fs.rmSync(state, { recursive: true, force: true });
  }
}

main();
