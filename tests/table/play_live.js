// The assistant plays the practice table in Chromium end to end: tallowin-play
// with auto-play at speed 2 plays DEALS deals from SEED, every INTERSTITIAL-th
// of them ending on an interstitial page instead of "Play Again". Afterwards
// the page's title shows the deals finished without a misclick, the wins and
// losses are those of the simulation (tallowin-solve --play), the player was
// stopped by SIGTERM and says that no click left the game window. Its record
// of games holds each deal as the simulation played it: won or lost, the
// cards left and the clicks, a deal that went from its last click straight to
// an interstitial page too.
//   node play_live.js REPOSITORY TALLOWIN_PLAY TALLOWIN_SOLVE [DEALS] [SEED] [INTERSTITIAL]
'use strict';
const fs = require('node:fs');
const { windowTitle, openTable } = require('./driver.js');
const { startPlayer, simulate, waitForDeals, checkDeals } = require('../support/live_play.js');

const [repo, player, solver, dealsText = '4', seedText = '10', interstitialText = '3'] =
  process.argv.slice(2);
const deals = Number(dealsText);
const seed = Number(seedText);

function fail(message) {
  console.error(`play_live: ${message}`);
  process.exitCode = 1;
}

function checkHistory(file, simulated) {
  const expected = [];
  for (const m of simulated.matchAll(/deal (\d+) seed \d+: (won|lost), (\d+) cards left, (\d+) clicks/g)) {
    expected.push({ deal: Number(m[1]), result: m[2], cardsLeft: Number(m[3]), clicks: Number(m[4]) });
  }
  const lines = fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
  const records = lines.map((line) => JSON.parse(line));
  const abandoned = records.filter((game) => game.result === 'abandoned');
  const games = records.filter((game) => game.result !== 'abandoned');
  console.log(`history: ${games.length} games recorded of ${expected.length} deals, ${abandoned.length} abandoned`);
  if (abandoned.length > 0) fail(`${abandoned.length} deals recorded as abandoned, though all were played out`);
  // The last deal's count may come after the player was stopped.
  if (games.length < expected.length - 1 || games.length > expected.length) {
    return fail(`history holds ${games.length} games, expected ${expected.length}`);
  }
  games.forEach((game, i) => {
    const want = expected[i];
    const same = game.result === want.result && game.cardsLeft === want.cardsLeft &&
      game.clicks === want.clicks && game.mode === 'auto' && game.speed === 2;
    if (!same) fail(`history game ${i + 1}: ${JSON.stringify(game)}, simulated deal ${JSON.stringify(want)}`);
  });
}

async function main() {
  const want = simulate(solver, deals, seed);
  const table = await openTable(repo, [`seed=${seed}`, 'screen=table', `interstitial=${interstitialText}`]);
  if (!table) return fail('the table did not open');
  const run = startPlayer(player, { name: 'play-live' });
  try {
    const score = await waitForDeals(() => windowTitle(table.window), deals, run);
    const code = await run.stop();
    const title = windowTitle(table.window);
    checkDeals({ run, code, title, score, want, deals, fail });
    if (!/Playing\.\.\./.test(run.text)) fail('the player never said it was playing');
    checkHistory(run.history, want.text);
  } finally {
    table.close();
    await run.stop();
    run.remove();
  }
}

main();
