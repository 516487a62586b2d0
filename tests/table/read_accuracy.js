// The screen reader against the practice table: plays seeded deals in
// Chromium with legal clicks chosen at random (XTest), captures the page after
// every click once the screen is steady, reads all captures of a session with
// tallowin-read, and compares every reading with what the page's own model
// shows: the screen, each element, every face-up card and the waste top.
//   node read_accuracy.js REPOSITORY XTEST_CLICK TALLOWIN_READ OUTPUT_FOLDER
'use strict';
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { sleep, windowTitle, windowGeometry, centre, openTable, expectedReading, readingProblems } =
  require('./driver.js');

const [repo, clicker, reader, outDir] = process.argv.slice(2);
const Rules = require(path.join(repo, 'table/rules.js'));
const Deal = require(path.join(repo, 'table/deal.js'));
const L = require(path.join(repo, 'table/layout.js'));
const TableOptions = require(path.join(repo, 'table/options.js'));

// One session per look: every Play Again and interstitial button variant,
// both looks of the draw button and the deal marker, wild-card counts from
// none to three. Each session but the first opens with most of the stock
// already drawn (moves=), so that its deal ends within the captures.
const AGAIN = ['again6a', 'again6b', 'again5a', 'again5b', 'again3a', 'again3b'];
const PROCEED = ['continuea', 'continueb', 'continuegamea', 'continuegameb', 'backtogamea', 'backtogameb'];
const SESSIONS = [];
for (let i = 0; i < 12; i++) {
  const look = i % 2 === 0 ? 'a' : 'b';
  SESSIONS.push({
    seed: 100 + 37 * i,
    wilds: i % 4,
    interstitial: i < 6 ? 0 : 1,
    screen: i === 0 ? 'start' : 'table',
    variant: [AGAIN[i % 6], PROCEED[i % 6], `draw${look}`, `deal${i % 3 === 0 ? 'b' : 'a'}`].join(','),
    ...(i === 0 ? {} : { moves: 'd16' }),
  });
}
const CAPTURES_PER_SESSION = 20;
const PLAYS_BEFORE_DRAWING = 6;

let failures = 0;
function fail(message) {
  console.error(`read_accuracy: ${message}`);
  failures++;
  process.exitCode = 1;
}

// Captures the page once it shows something other than `before` (the last
// capture, from before the click) and two captures in a row agree.
async function steadyCapture(window, file, before) {
  let previous = null;
  for (let i = 0; i < 100; i++) {
    execFileSync('import', ['-window', window, `png24:${file}`]);
    const bytes = fs.readFileSync(file);
    if (previous && bytes.equals(previous) && !(before && bytes.equals(before))) return bytes;
    previous = bytes;
    await sleep(30);
  }
  return null;
}

// A legal click chosen at random: mostly a playable card, sometimes the wild
// card, else a draw, else the wild card, else the eye.
function nextMove(session, variant, random) {
  const g = session.game;
  switch (session.screen) {
    case 'start':
      return { target: { kind: 'start' }, at: centre(L.START_BUTTON) };
    case 'between':
      return { target: { kind: 'again' }, at: centre(L.AGAIN_BUTTONS[variant.again[5]]) };
    case 'interstitial':
      return { target: { kind: 'continue' }, at: centre(L.proceedButton(variant.proceed, L.PAGE.width).face) };
    default:
      break;
  }
  const playable = [];
  for (let row = 0; row < 4; row++) {
    for (let col = 0; col < 10; col++) if (g.canPlay(row, col)) playable.push({ row, col });
  }
  const roll = random() % 100;
  if (g.wildsLeft > 0 && g.wasteTop() !== Rules.WILD && roll < 12) {
    return { target: { kind: 'wild' }, at: centre(L.WILD) };
  }
  if (playable.length > 0 && roll < 85) {
    const { row, col } = playable[random() % playable.length];
    const p = L.slotPoint(row, col);
    return { target: { kind: 'card', row, col }, at: { x: p.x + 4, y: p.y + 20 } };
  }
  if (g.stock.length > 0) return { target: { kind: 'stock' }, at: centre(L.STOCK) };
  if (g.wildsLeft > 0) return { target: { kind: 'wild' }, at: centre(L.WILD) };
  return { target: { kind: 'stock' }, at: centre(L.EYE) };
}

function compare(label, got, want) {
  const problems = readingProblems(got, want);
  for (const p of problems) fail(`${label}: ${p}`);
  return problems.length === 0;
}

async function runSession(options, index, coverage) {
  const args = Object.entries(options).map(([k, v]) => `${k}=${v}`);
  const table = await openTable(repo, args);
  if (!table) return fail(`session ${index}: the table did not open`);
  const captures = [];
  try {
    const { window } = table;
    const origin = windowGeometry(window);
    const variant = TableOptions.parseVariants(options.variant);
    const session = new Rules.Session({ ...options, variant });
    const random = Deal.makeGenerator(options.seed * 7919 + 13);

    for (const move of TableOptions.parseMoves(options.moves)) session.click(move);

    // Every position is captured. After a few plays a deal is hurried on by
    // drawing, so that its end shows within the captures.
    let before = null;
    let seed = session.game.seed;
    let playsInDeal = 0;
    while (captures.length < CAPTURES_PER_SESSION) {
      const want = session.title();
      let got = '';
      for (let i = 0; i < 200 && got !== want; i++) {
        got = windowTitle(window);
        if (got !== want) await sleep(25);
      }
      if (got !== want) return fail(`session ${index}: title "${got}", expected "${want}"`);
      const file = path.join(outDir, `s${index}-${String(captures.length).padStart(3, '0')}.png`);
      before = await steadyCapture(window, file, before);
      if (!before) return fail(`${file}: the screen never came to rest`);
      captures.push({ file, want: expectedReading(repo, session, variant) });
      for (const c of captures[captures.length - 1].want.cards) coverage.add(`${c.rank}${c.suit}`);

      if (session.game.seed !== seed) {
        seed = session.game.seed;
        playsInDeal = 0;
      }
      const g = session.game;
      let move = nextMove(session, variant, random);
      if (session.screen === 'table' && playsInDeal >= PLAYS_BEFORE_DRAWING) {
        move = { target: { kind: 'stock' }, at: centre(g.stock.length > 0 ? L.STOCK : L.EYE) };
      }
      execFileSync(clicker, [String(origin.x + move.at.x), String(origin.y + move.at.y)]);
      if (!session.click(move.target)) return fail(`session ${index}: the model refused ${JSON.stringify(move.target)}`);
      if (session.screen === 'table') playsInDeal++;
    }
  } finally {
    table.close();
  }

  // One reader run for the whole session. Each picture is read on its own:
  // a page without the table (screen 8) is placed only by the house icon an
  // earlier reading of its window saw, which a lone picture cannot have, so
  // it reads as no game (and the reader's status is then 1).
  const run = spawnSync(reader, captures.map((c) => c.file), { encoding: 'utf8' });
  if (run.status !== 0 && run.status !== 1) return fail(`session ${index}: the reader ended with ${run.status}: ${run.stderr}`);
  const lines = run.stdout.trim().split('\n');
  if (lines.length !== captures.length) return fail(`session ${index}: ${lines.length} readings of ${captures.length}`);
  const alone = { located: false, screenId: 0, state: '.'.repeat(17), cards: [], waste: null };
  let right = 0;
  captures.forEach((c, i) => {
    if (compare(path.basename(c.file), JSON.parse(lines[i]), c.want.screenId === 8 ? alone : c.want)) right++;
  });
  return { right, total: captures.length, screens: captures.map((c) => c.want.screenId) };
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const coverage = new Set();
  let right = 0, total = 0;
  const screens = new Set();
  for (let i = 0; i < SESSIONS.length; i++) {
    const result = await runSession(SESSIONS[i], i, coverage);
    if (!result) continue;
    right += result.right;
    total += result.total;
    result.screens.forEach((s) => screens.add(s));
  }
  for (const s of [1, 3, 8]) if (!screens.has(s)) fail(`no capture of screen ${s}`);
  for (const suit of 'SDHC') if (!coverage.has(`10${suit}`)) fail(`no ten of ${suit} was read`);
  console.log(`read ${right} of ${total} captures right; ${coverage.size} different face-up cards seen; ${failures} problems`);
}

main();
