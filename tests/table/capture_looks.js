// Captures the practice table in other games' looks in Chromium, for the
// unknown-game finder: decks rendered from gnome-cards-data and KDE themes
// and a PySolFC card set, on a photograph, a gradient and felt, at card
// widths from 40 to 90 pixels, with the stock and waste below, above or
// beside, at the start of a deal and after some plays; for some, the same
// deal once more after a draw from the stock (NAME-drawn). Beside each capture
// NAME.png it writes NAME.txt, the places the page drew its cards at:
//   card W H
//   slot S LEFT TOP     (one line per card on the tableau, S the slot number)
//   stock LEFT TOP      (when the stock holds cards)
//   waste LEFT TOP
//   up S CARD           (each face-up card of the tableau, as the page names it: 2D, TC)
//   top CARD            (the waste's top card)
//   node capture_looks.js REPOSITORY OUTPUT_FOLDER
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { sleep, openTable, windowTitle } = require('./driver.js');

const [repo, outDir] = process.argv.slice(2);
const Rules = require(path.join(repo, 'table/rules.js'));
const L = require(path.join(repo, 'table/layout.js'));
const TableOptions = require(path.join(repo, 'table/options.js'));

// The engine's slot numbers (engine/tableau.h): front row first.
const SHAPE = [];
for (let c = 0; c < 10; c++) SHAPE.push([0, c]);
for (let c = 0; c < 9; c++) SHAPE.push([1, c]);
for (const c of [0, 1, 3, 4, 6, 7]) SHAPE.push([2, c]);
for (const c of [0, 3, 6]) SHAPE.push([3, c]);

const decks = path.join(outDir, 'decks');
function renderDeck(kind, theme, name, width) {
  const folder = path.join(decks, name);
  if (!fs.existsSync(theme)) return null;
  execFileSync(path.join(repo, 'tests/table/render_deck.sh'), [kind, theme, folder, String(width)]);
  return folder;
}

// Plays a seeded deal forward: the first playable card, else a draw.
function playsFor(seed, count) {
  const session = new Rules.Session({ seed, wilds: 0, interstitial: 0, screen: 'table' });
  const moves = [];
  for (let i = 0; i < count && session.game.status === 'playing'; i++) {
    let played = false;
    for (const [row, col] of SHAPE) {
      if (session.game.canPlay(row, col)) {
        session.click({ kind: 'card', row, col });
        moves.push(`${row}-${col}`);
        played = true;
        break;
      }
    }
    if (!played) {
      session.click({ kind: 'stock' });
      moves.push('d');
    }
  }
  return moves.join('.');
}

async function steadyCapture(window, file) {
  let previous = null;
  for (let i = 0; i < 100; i++) {
    execFileSync('import', ['-window', window, `png24:${file}`]);
    const bytes = fs.readFileSync(file);
    if (previous && bytes.equals(previous)) return true;
    previous = bytes;
    await sleep(200);
  }
  return false;
}

function expectedPlaces(query) {
  const options = TableOptions.parseOptions(`?${query}`, () => 1);
  const session = new Rules.Session(options);
  for (const move of options.moves) session.click(move);
  const geometry = L.lookLayout(options.look);
  const lines = [`card ${geometry.card.width} ${geometry.card.height}`];
  SHAPE.forEach(([row, col], s) => {
    if (!session.game.cardAt(row, col)) return;
    const r = geometry.slot(row, col);
    lines.push(`slot ${s} ${r.left} ${r.top}`);
  });
  if (session.game.stock.length > 0) lines.push(`stock ${geometry.stock.left} ${geometry.stock.top}`);
  lines.push(`waste ${geometry.waste.left} ${geometry.waste.top}`);
  SHAPE.forEach(([row, col], s) => {
    if (session.game.isFaceUp(row, col)) lines.push(`up ${s} ${session.game.cardAt(row, col)}`);
  });
  lines.push(`top ${session.game.wasteTop()}`);
  return { lines, geometry };
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const anglo = renderDeck('gnome', '/usr/share/aisleriot/cards/anglo.svgz', 'anglo', 70);
  const white = renderDeck('kde', '/usr/share/carddecks/svg-nicu-white', 'white', 48);
  const neo = path.join(repo, '../shared/games/pysolfc/cardsets/cardset-neo');
  const looks = [
    { name: 'anglo-photo', deck: anglo, ground: 'photo', card: 70, gap: 6, piles: 'below', seed: 11 },
    { name: 'anglo-photo-drawn', deck: anglo, ground: 'photo', card: 70, gap: 6, piles: 'below', seed: 11, moves: 'd' },
    { name: 'white-gradient', deck: white, ground: 'gradient', card: 48, gap: 4, piles: 'above', seed: 12 },
    { name: 'neo-beside', deck: fs.existsSync(neo) ? neo : null, ground: 'felt', card: 90, gap: 10, piles: 'beside', seed: 13 },
    { name: 'neo-beside-drawn', deck: fs.existsSync(neo) ? neo : null, ground: 'felt', card: 90, gap: 10, piles: 'beside', seed: 13, moves: 'd' },
    { name: 'own-photo-40', deck: null, ground: 'photo', card: 40, gap: 3, piles: 'below', seed: 14 },
    { name: 'anglo-mid', deck: anglo, ground: 'gradient', card: 62, gap: 5, piles: 'below', seed: 15, plays: 14 },
    { name: 'white-photo-mid', deck: white, ground: 'photo', card: 56, gap: 4, piles: 'beside', seed: 16, plays: 22 },
  ];
  let failed = false;
  for (const look of looks) {
    const args = [`seed=${look.seed}`, 'wilds=0', 'screen=table', `ground=${look.ground}`,
      `card=${look.card}`, `gap=${look.gap}`, `piles=${look.piles}`];
    if (look.deck) args.push(`deck=${look.deck}`);
    if (look.plays) args.push(`moves=${playsFor(look.seed, look.plays)}`);
    if (look.moves) args.push(`moves=${look.moves}`);
    const { lines, geometry } = expectedPlaces(args.join('&'));
    const size = `${Math.max(848, geometry.page.width)},${Math.max(600, geometry.page.height)}`;
    // A loaded machine may keep the browser from opening in time: tried again.
    let table = null;
    for (let attempt = 0; attempt < 3 && !table; attempt++) {
      table = await openTable(repo, args, { TABLE_WINDOW_SIZE: size });
    }
    if (!table) {
      console.error(`capture_looks: the table did not open for ${look.name}`);
      failed = true;
      continue;
    }
    try {
      for (let i = 0; i < 300 && !/^TriPeaks practice \| won/.test(windowTitle(table.window)); i++) await sleep(100);
      for (let i = 0; i < 300 && /loading deck/.test(windowTitle(table.window)); i++) await sleep(100);
      await sleep(300);
      const file = path.join(outDir, `${look.name}.png`);
      if (!(await steadyCapture(table.window, file))) {
        console.error(`capture_looks: ${look.name} never came to rest`);
        failed = true;
        continue;
      }
      fs.writeFileSync(path.join(outDir, `${look.name}.txt`), `${lines.join('\n')}\n`);
      console.log(`capture_looks: ${look.name} (${args.join(' ')})`);
    } finally {
      table.close();
    }
  }
  fs.rmSync(decks, { recursive: true, force: true });
  if (failed) process.exitCode = 1;
}

main();
