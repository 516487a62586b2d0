// Shared by the tests that drive the practice table in Chromium: opening the
// table, reading its window, and what the screen reader must report for the
// page that a session of the rules shows.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const path = require('node:path');

const { sleep } = require('../support/live_play.js');

function windowTitle(window) {
  const out = execFileSync('xprop', ['-id', window, 'WM_NAME'], { encoding: 'utf8' });
  const m = /= "(.*)"\s*$/.exec(out);
  return m ? m[1] : '';
}

function windowGeometry(window) {
  const out = execFileSync('xwininfo', ['-id', window], { encoding: 'utf8' });
  const number = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(out)[1]);
  return {
    x: number('Absolute upper-left X'),
    y: number('Absolute upper-left Y'),
    width: number('Width'),
    height: number('Height'),
  };
}

function centre(r) {
  return { x: Math.floor((r.left + r.right) / 2), y: Math.floor((r.top + r.bottom) / 2) };
}

// Opens the table with scripts/table; resolves to { window, close } once its
// page window is there, or null.
async function openTable(repo, args, env = {}) {
  const table = spawn(path.join(repo, 'scripts/table'), args, {
    detached: true,
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, ...env },
  });
  let output = '';
  table.stdout.on('data', (d) => (output += d));
  const close = () => {
    try {
      process.kill(-table.pid, 'SIGTERM');
    } catch (e) {
      // already gone
    }
  };
  for (let i = 0; i < 300 && !/WINDOW=/.test(output); i++) await sleep(100);
  const m = /WINDOW=(0x[0-9a-f]+)/.exec(output);
  if (!m) {
    close();
    return null;
  }
  return { window: m[1], close };
}

// The reading that tallowin-read must give of the page the session shows:
// the screen, the 17 elements, the face-up tableau cards front row first
// (with their corner points on the page) and the waste top.
function expectedReading(repo, session, variant) {
  const Rules = require(path.join(repo, 'table/rules.js'));
  const L = require(path.join(repo, 'table/layout.js'));
  const state = new Array(17).fill('.');
  const out = { located: true, cards: [], waste: null };
  const g = session.game;
  switch (session.screen) {
    case 'start':
      out.screenId = 1;
      state[2] = 'X';
      break;
    case 'between':
      out.screenId = 1;
      state[10] = 'X';
      break;
    case 'interstitial':
      out.screenId = 8;
      state[/^continue[ab]$/.test(variant.proceed) ? 1 : 4] = 'X';
      break;
    default: {
      out.screenId = 3;
      if (g.stock.length > 0) state[11] = 'X';
      if (g.wildsLeft > 0) state[12] = 'X';
      if (!g.started) state[13] = 'X';
      for (let row = 0; row < 4; row++) {
        for (let col = 0; col < 10; col++) {
          if (!g.isFaceUp(row, col)) continue;
          const card = g.cardAt(row, col);
          const p = L.slotPoint(row, col);
          out.cards.push({ rank: Rules.rankOf(card), suit: card[1], row, col, x: p.x, y: p.y });
        }
      }
      if (g.stock.length === 0 && out.cards.length > 0) state[15] = 'X';
      const top = g.wasteTop();
      out.waste = top === Rules.WILD ? { rank: 99, suit: 'W' } : { rank: Rules.rankOf(top), suit: top[1] };
    }
  }
  out.state = state.join('');
  return out;
}

// The differences between a reading and the expected one, as sentences.
// `offset` is where the page lies in the game window (the frame's border
// and title bar on a live display).
function readingProblems(got, want, offset = { x: 0, y: 0 }) {
  const problems = [];
  for (const key of ['located', 'screenId', 'state']) {
    if (got[key] !== want[key]) problems.push(`${key} ${JSON.stringify(got[key])}, expected ${JSON.stringify(want[key])}`);
  }
  const cards = JSON.stringify(want.cards.map((c) => ({ ...c, x: c.x + offset.x, y: c.y + offset.y })));
  if (JSON.stringify(got.cards) !== cards) problems.push(`cards ${JSON.stringify(got.cards)}, expected ${cards}`);
  if (JSON.stringify(got.waste) !== JSON.stringify(want.waste)) {
    problems.push(`waste ${JSON.stringify(got.waste)}, expected ${JSON.stringify(want.waste)}`);
  }
  return problems;
}

module.exports = { sleep, windowTitle, windowGeometry, centre, openTable, expectedReading, readingProblems };
