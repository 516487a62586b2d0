// Plays whole deals of the practice table in Chromium with real mouse clicks
// (XTest) and checks after every click that the window title is the one the
// rules give for the same clicks.
//   node play_by_mouse.js REPOSITORY XTEST_CLICK
'use strict';
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { sleep, windowTitle, windowGeometry, centre, openTable } = require('./driver.js');

const [repo, clicker] = process.argv.slice(2);
const Rules = require(path.join(repo, 'table/rules.js'));
const L = require(path.join(repo, 'table/layout.js'));

const SEED = 10; // the simple player wins deal 10 and loses deal 11
const DEALS = 2;

function fail(message) {
  console.error(`play_by_mouse: ${message}`);
  process.exitCode = 1;
}

// A simple player: any playable card, else draw, else the wild card, else
// the eye. Returns the target and a page point on its visible face.
function nextClick(session, turn) {
  if (session.screen === 'between') return { target: { kind: 'again' }, at: centre(L.AGAIN_BUTTONS[6]) };
  const g = session.game;
  for (let row = 0; row < 4; row++) {
    for (let col = 0; col < 10; col++) {
      if (g.canPlay(row, col)) {
        const p = L.slotPoint(row, col);
        // Somewhere on the card's corner, as a player's click would land.
        return { target: { kind: 'card', row, col }, at: { x: p.x + (turn % 5) - 2, y: p.y + (turn % 3) } };
      }
    }
  }
  if (g.stock.length > 0) return { target: { kind: 'stock' }, at: centre(L.STOCK) };
  if (g.wildsLeft > 0) return { target: { kind: 'wild' }, at: centre(L.WILD) };
  return { target: { kind: 'stock' }, at: centre(L.EYE) };
}

async function main() {
  const table = await openTable(repo, [`seed=${SEED}`, 'screen=table']);
  if (!table) return fail('the table did not open');
  try {
    const { window } = table;
    const origin = windowGeometry(window);
    const session = new Rules.Session({ seed: SEED, wilds: 1, interstitial: 0, screen: 'table' });

    const clickAt = async (at, target) => {
      execFileSync(clicker, [String(origin.x + at.x), String(origin.y + at.y)]);
      session.click(target);
      const want = session.title();
      let got = '';
      for (let i = 0; i < 200; i++) {
        got = windowTitle(window);
        if (got === want) return true;
        await sleep(50);
      }
      fail(`after a click at ${at.x},${at.y}: title "${got}", expected "${want}"`);
      return false;
    };

    // A click on the bare felt is a misclick.
    if (!(await clickAt({ x: 600, y: 560 }, null))) return;
    let clicks = 0;
    while (session.won + session.lost < DEALS) {
      const { target, at } = nextClick(session, clicks);
      if (!(await clickAt(at, target))) return;
      if (++clicks > 400) return fail('too many clicks');
    }
    if (session.won !== 1 || session.lost !== 1) return fail(`won ${session.won}, lost ${session.lost}`);
    // Play Again deals the next seed.
    if (!(await clickAt(centre(L.AGAIN_BUTTONS[6]), { kind: 'again' }))) return;
    if (session.game.seed !== SEED + DEALS) return fail(`seed ${session.game.seed} after ${DEALS} deals`);
    console.log(`played ${DEALS} deals in ${clicks + 1} clicks: ${session.title()}`);
  } finally {
    table.close();
  }
}

main();
