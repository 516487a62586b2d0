// tallowin-play plays the practice table in other games' looks as a game it
// has no pictures of (--game unknown): each look a deal of its own, with a
// deck rendered from a gnome-cards-data theme, on felt, a gradient or a photograph,
// with other spacing. Each deal ends as the simulation (tallowin-solve
// --play, no wild card) plays it: won, or lost with the same cards left and
// the player saying the deal is over; no misclick, no click outside the game
// window, and no stall on a card read with doubt.
//   node play_unknown_live.js REPOSITORY TALLOWIN_PLAY TALLOWIN_SOLVE
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [repo, player, solver] = process.argv.slice(2);
const { openTable, windowTitle } = require(path.join(repo, 'tests/table/driver.js'));
const { sleep, startPlayer, scoreOf, summaryOf } = require(path.join(repo, 'tests/support/live_play.js'));

const kDealOver = 'The deal is over';
let failed = false;
function fail(message) {
  console.error(`play_unknown_live: ${message}`);
  failed = true;
}

// The simulation's one deal of `seed`: won or lost, the cards left and the
// clicks.
function simulate(seed) {
  const text = execFileSync(solver, ['--play', '1', '--seed', String(seed), '--wilds', '0'], {
    encoding: 'utf8',
  });
  const m = /deal 1 seed \d+: (won|lost), (\d+) cards left, (\d+) clicks/.exec(text);
  return m ? { won: m[1] === 'won', left: Number(m[2]), clicks: Number(m[3]) } : null;
}

const L = require(path.join(repo, 'table/layout.js'));
const TableOptions = require(path.join(repo, 'table/options.js'));

// The first deal from `from` on that the simulation wins: a won deal shows
// every card of the deck, each of which must be read for sure.
function seedWon(from) {
  for (let seed = from; seed < from + 200; seed++) {
    const want = simulate(seed);
    if (want && want.won) return seed;
  }
  return null;
}

async function playLook(look, deck) {
  look.seed = seedWon(look.seed);
  if (look.seed === null) return fail(`${look.name}: no deal found for the deck`);
  const want = simulate(look.seed);
  if (!want) return fail(`${look.name}: the simulation printed no deal`);
  const args = [`seed=${look.seed}`, 'wilds=0', 'screen=table', `ground=${look.ground}`,
    `card=${look.card}`, `gap=${look.gap}`, `piles=${look.piles}`, `deck=${deck}`];
  // The window as large as the page in this look, the piles beside it too.
  const options = TableOptions.parseOptions(`?${args.join('&')}`, () => 1);
  const page = L.lookLayout(options.look).page;
  const size = `${Math.max(848, page.width)},${Math.max(600, page.height)}`;
  let table = null;
  // A loaded machine may keep the browser from opening in time: tried again.
  for (let attempt = 0; attempt < 3 && !table; attempt++) {
    table = await openTable(repo, args, { TABLE_WINDOW_SIZE: size });
  }
  if (!table) return fail(`${look.name}: the table did not open`);
  // The player starts on the table as a user would, its deck drawn: a table
  // half in its own cards and half in the deck is no game at all.
  const ready = () => /^TriPeaks practice \| won/.test(windowTitle(table.window)) &&
    !/loading deck/.test(windowTitle(table.window));
  for (let i = 0; i < 300 && !ready(); i++) await sleep(100);
  await sleep(500);
  // What the player learns of the game stays in the run's own data folder;
  // its auto-play lock is its own, beside other live tests' players.
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'play-unknown-data-'));
  const runtime = path.join(data, 'run');
  fs.mkdirSync(runtime, { mode: 0o700 });
  const run = startPlayer(player, {
    args: ['--game', 'unknown', '--verbose'],
    env: { ...process.env, XDG_DATA_HOME: data, XDG_RUNTIME_DIR: runtime },
    name: 'play-unknown',
  });
  try {
    // Won: the table counts it; lost: the player says so (the table counts a
    // loss only at its own eye marker, which an unknown game does not show).
    const over = () => {
      const score = scoreOf(windowTitle(table.window));
      return (score && score.won + score.lost > 0) || run.text.includes(kDealOver);
    };
    // A card read with doubt stops play for good: the run ends there.
    const stalled = () => {
      const last = run.lines.filter((l) => !/ (read|press at) /.test(l.line)).pop();
      return last && /Cards not read/.test(last.line) && Date.now() - last.at > 15000;
    };
    for (let i = 0; i < 180 * 4 && !over() && !stalled() && run.running(); i++) await sleep(250);
    if (stalled()) fail(`${look.name}: play stalled on a card read with doubt`);
    // A won deal's last click: a moment for the table to count it.
    await sleep(1000);
    const title = windowTitle(table.window);
    const code = await run.stop();
    const score = scoreOf(title);
    const summary = summaryOf(run.text);
    console.log(`${look.name}: ${title}; simulated ${want.won ? 'won' : 'lost'}, ${want.left} left`);
    if (!score) return fail(`${look.name}: no score in the title "${title}"`);
    if (score.misclicks !== 0) fail(`${look.name}: misclicks: ${title}`);
    if (want.won && score.won !== 1) fail(`${look.name}: not won as simulated: ${title}`);
    if (!want.won) {
      if (score.left !== want.left) fail(`${look.name}: ${score.left} cards left, simulated ${want.left}`);
      if (!run.text.includes(kDealOver)) fail(`${look.name}: the player never said the deal was over`);
    }
    if (code !== 0) fail(`${look.name}: tallowin-play exited with ${code}`);
    if (!summary) fail(`${look.name}: no summary line`);
    else if (summary.outside !== 0) fail(`${look.name}: ${summary.outside} clicks outside the game window`);
    if (failed) console.log(run.text.trim().split('\n').slice(-40).join('\n'));
  } finally {
    table.close();
    run.remove();
    fs.rmSync(data, { recursive: true, force: true });
  }
}

async function main() {
  const anglo = '/usr/share/aisleriot/cards/anglo.svgz';
  if (!fs.existsSync(anglo)) {
    console.log('play_unknown_live: no gnome-cards-data (scripts/setup installs it): skipped');
    process.exit(77);
  }
  const decks = fs.mkdtempSync(path.join(os.tmpdir(), 'play-unknown-decks-'));
  // Cards of 80 pixels from gnome-cards-data's anglo, on felt, a gradient and
  // a photograph.
  const looks = [
    { name: 'anglo-felt-below', card: 80, gap: 6, ground: 'felt', piles: 'below', seed: 40 },
    { name: 'anglo-gradient-below', card: 80, gap: 8, ground: 'gradient', piles: 'below', seed: 80 },
    { name: 'anglo-photo-below', card: 80, gap: 4, ground: 'photo', piles: 'below', seed: 120 },
  ];
  try {
    for (const look of looks) {
      const deck = path.join(decks, `anglo-${look.card}`);
      execFileSync(path.join(repo, 'tests/table/render_deck.sh'), ['gnome', anglo, deck, String(look.card)]);
      await playLook(look, deck);
    }
  } finally {
    fs.rmSync(decks, { recursive: true, force: true });
  }
  if (failed) process.exitCode = 1;
}

main();
