'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const Rules = require('../rules.js');

const { Game, Session, WILD } = Rules;

// A deal of seed 1 with its tableau replaced: `cards` maps "row,col" to a
// card; every other slot is empty.
function gameWith(cards, waste, stock = [], wilds = 1) {
  const g = new Game(1, wilds);
  g.table = g.table.map((line) => line.map(() => null));
  for (const [key, card] of Object.entries(cards)) {
    const [r, c] = key.split(',').map(Number);
    g.table[r][c] = card;
  }
  g.waste = [waste];
  g.stock = stock.slice();
  return g;
}

function session(extra = {}) {
  return new Session({ seed: 1, wilds: 1, interstitial: 0, screen: 'table', ...extra });
}

test('a card follows the waste when one rank above or below, ace and king adjacent', () => {
  const cases = [
    ['2S', 'AH', true],
    ['AS', '2H', true],
    ['KS', 'AD', true],
    ['AS', 'KD', true],
    ['QC', 'KC', true],
    ['TD', '9S', true],
    ['TD', 'JS', true],
    ['5H', '5S', false],
    ['3H', '5S', false],
    ['KH', '2C', false],
    ['QH', 'AC', false],
    ['7H', WILD, true],
  ];
  for (const [card, top, want] of cases) assert.equal(Rules.follows(card, top), want, `${card} on ${top}`);
});

test('without wrap a king and an ace do not follow each other; nothing else changes', () => {
  const cases = [
    ['KS', 'AD', false],
    ['AS', 'KD', false],
    ['QC', 'KC', true],
    ['2S', 'AH', true],
    ['KH', '2C', false],
    ['KH', WILD, true],
    ['AH', WILD, true],
  ];
  for (const [card, top, want] of cases) {
    assert.equal(Rules.follows(card, top, false), want, `${card} on ${top}`);
  }
});

test('a game and a session without wrap refuse a king on an ace, deal after deal', () => {
  for (const wrap of [true, false]) {
    const g = gameWith({ '0,0': 'KS', '0,1': 'QD' }, 'AH');
    g.wrap = wrap;
    assert.equal(g.canPlay(0, 0), wrap, `wrap ${wrap}`);
    assert.equal(g.play(0, 0), wrap, `wrap ${wrap}`);
  }
  // The session's deals keep the address's rule; without it they wrap.
  const { parseOptions } = require('../options.js');
  const cases = [
    ['?wrap=0', false],
    ['?seed=3&wrap=0&wilds=2', false],
    ['?wrap=1', true],
    ['?wrap=no', true],
    ['', true],
  ];
  for (const [query, wrap] of cases) {
    const options = parseOptions(query, () => 5);
    assert.equal(options.wrap, wrap, query);
    const s = new Session({ ...options, screen: 'table' });
    assert.equal(s.game.wrap, wrap, query);
    s.nextDeal();
    assert.equal(s.game.wrap, wrap, `${query} next deal`);
  }
  assert.equal(session().game.wrap, true);
  // The page's own seed 1 deal: its front-row king of hearts on an ace only
  // with wrap.
  for (const wrap of [true, false]) {
    const g = new Game(1, 0, wrap);
    g.waste = ['AC'];
    assert.equal(g.canPlay(0, 0), wrap, `KH on AC, wrap ${wrap}`);
  }
});

test('the dealt tableau shows the front row only; covered cards are not playable', () => {
  const g = new Game(1, 1); // front row KH JS 7D AH 8D 3H 9C 2D 6D KD, waste QC
  assert.equal(g.cardsLeft(), 28);
  for (let c = 0; c < 10; c++) assert.ok(g.isFaceUp(0, c));
  for (let c = 0; c < 9; c++) assert.ok(!g.isFaceUp(1, c));
  assert.ok(g.canPlay(0, 0)); // KH on QC
  assert.ok(g.canPlay(0, 9)); // KD on QC
  assert.ok(g.canPlay(0, 1)); // JS on QC
  assert.ok(!g.canPlay(0, 2)); // 7D on QC
  assert.ok(!g.play(0, 2));
  assert.ok(!g.play(1, 0)); // face down
  assert.ok(!g.play(2, 2)); // no such slot
  assert.equal(g.cardsLeft(), 28);
  assert.ok(!g.started);
});

test('a card turns face up only when both covering cards are gone', () => {
  // (1,0) is covered by (0,0) and (0,1); (2,1) by (1,1) and (1,2).
  const g = gameWith({ '0,0': 'KH', '0,1': 'AS', '1,0': '5C', '1,1': '2D', '1,2': '9S', '2,1': '3C' }, 'QC');
  assert.ok(!g.isFaceUp(1, 0));
  assert.ok(g.play(0, 0)); // KH
  assert.ok(!g.isFaceUp(1, 0));
  assert.ok(g.play(0, 1)); // AS on KH
  assert.ok(g.isFaceUp(1, 0) && g.isFaceUp(1, 1) && g.isFaceUp(1, 2));
  assert.ok(g.play(1, 1)); // 2D on AS
  assert.ok(!g.isFaceUp(2, 1), 'still under 9S');
  assert.equal(g.wasteTop(), '2D');
});

test('drawing moves the stock top to the waste, first drawn first', () => {
  const g = new Game(1, 1);
  assert.ok(g.draw());
  assert.equal(g.wasteTop(), '5D');
  assert.equal(g.stock.length, 22);
  assert.ok(g.started);
  while (g.stock.length) g.draw();
  assert.ok(!g.draw(), 'an empty stock draws nothing');
});

test('the wild card is played once per wild and accepts any card after it', () => {
  const g = gameWith({ '0,0': '7H', '0,1': '2C' }, 'KS', [], 1);
  assert.ok(!g.canPlay(0, 0));
  assert.ok(g.playWild());
  assert.equal(g.wasteTop(), WILD);
  assert.equal(g.wildsLeft, 0);
  assert.ok(!g.playWild(), 'no wild left');
  assert.ok(g.play(0, 0)); // 7H on the wild card
  assert.ok(!g.canPlay(0, 1), 'after the wild, normal rules again');
  const none = new Game(1, 0);
  assert.ok(!none.playWild());
  const two = new Game(1, 2);
  assert.ok(two.playWild() && two.playWild() && !two.playWild());
});

test('the eye marker gives the deal up only once the stock is empty', () => {
  const g = gameWith({ '0,0': '7H' }, 'KS', ['2C']);
  assert.ok(!g.giveUp());
  assert.ok(g.draw());
  assert.ok(g.giveUp());
  assert.equal(g.status, 'lost');
  assert.ok(!g.draw() && !g.playWild() && !g.play(0, 0), 'a finished deal takes no moves');
});

test('clearing the tableau wins the deal', () => {
  const g = gameWith({ '1,0': '3D', '0,0': 'AH', '0,1': '2C' }, 'KS');
  assert.ok(g.play(0, 0) && g.play(0, 1) && g.play(1, 0));
  assert.equal(g.status, 'won');
  assert.equal(g.cardsLeft(), 0);
  assert.ok(!g.hasPlay());
});

test('hasPlay sees tableau plays, the stock and the wild card', () => {
  assert.ok(gameWith({ '0,0': '7H' }, '8S', [], 0).hasPlay());
  assert.ok(gameWith({ '0,0': '7H' }, 'KS', ['2C'], 0).hasPlay());
  assert.ok(gameWith({ '0,0': '7H' }, 'KS', [], 1).hasPlay());
  assert.ok(!gameWith({ '0,0': '7H' }, 'KS', [], 0).hasPlay());
});

test('the title reports won, lost, cards left, misclicks and seed', () => {
  const s = session({ seed: 4294967295 });
  assert.equal(s.title(), 'TriPeaks practice | won 0 | lost 0 | left 28 | misclicks 0 | seed 4294967295');
  s.click(null);
  s.click({ kind: 'card', row: 1, col: 0 });
  assert.equal(s.title(), 'TriPeaks practice | won 0 | lost 0 | left 28 | misclicks 2 | seed 4294967295');
});

test('clicks on nothing playable count as misclicks; moves do not', () => {
  const s = session(); // seed 1: waste QC, KH at (0,0) playable, 7D at (0,2) not
  const cases = [
    [{ kind: 'card', row: 0, col: 2 }, false],
    [{ kind: 'card', row: 0, col: 0 }, true],
    [{ kind: 'again' }, false],
    [{ kind: 'start' }, false],
    [null, false],
    [{ kind: 'stock' }, true],
    [{ kind: 'wild' }, true],
    [{ kind: 'wild' }, false],
  ];
  let misses = 0;
  for (const [target, moves] of cases) {
    assert.equal(s.click(target), moves, JSON.stringify(target));
    if (!moves) misses++;
    assert.equal(s.misclicks, misses);
  }
  assert.equal(s.game.cardsLeft(), 27);
});

test('a lost deal goes to the between-games screen; Play Again deals the next seed', () => {
  const s = session({ seed: 4294967295 });
  while (s.game.stock.length) s.click({ kind: 'stock' });
  assert.equal(s.screen, 'table');
  assert.ok(s.click({ kind: 'stock' }), 'the eye on the empty stock');
  assert.equal(s.screen, 'between');
  assert.equal(s.lastResult, 'lost');
  assert.match(s.title(), /\| won 0 \| lost 1 \| left 28 \| misclicks 0 \| seed 4294967295$/);
  assert.ok(!s.click({ kind: 'stock' }), 'the table is not clickable between games');
  assert.ok(s.click({ kind: 'again' }));
  assert.equal(s.screen, 'table');
  assert.equal(s.game.seed, 0, 'the seed wraps');
  assert.equal(s.title(), 'TriPeaks practice | won 0 | lost 1 | left 28 | misclicks 1 | seed 0');
});

test('a won deal is counted and the page offers Play Again', () => {
  const s = session();
  s.game = gameWith({ '0,4': 'JD' }, 'QC');
  assert.ok(s.click({ kind: 'card', row: 0, col: 4 }));
  assert.equal(s.screen, 'between');
  assert.equal(s.lastResult, 'won');
  assert.match(s.title(), /\| won 1 \| lost 0 \| left 0 \|/);
});

test('every K-th finished deal shows the interstitial instead, and continue deals on', () => {
  const s = session({ interstitial: 2 });
  const screens = [];
  for (let deal = 0; deal < 4; deal++) {
    while (s.game.stock.length) s.click({ kind: 'stock' });
    s.click({ kind: 'stock' });
    screens.push(s.screen);
    assert.ok(!s.click({ kind: s.screen === 'between' ? 'continue' : 'again' }));
    assert.ok(s.click({ kind: s.screen === 'between' ? 'again' : 'continue' }));
    assert.equal(s.screen, 'table');
  }
  assert.deepEqual(screens, ['between', 'interstitial', 'between', 'interstitial']);
  assert.equal(s.lost, 4);
  assert.equal(s.game.seed, 5);
});

test('the start screen deals the first deal; the lobby leads to it', () => {
  const s = session({ screen: 'lobby' });
  assert.ok(!s.click({ kind: 'start' }));
  assert.ok(s.click({ kind: 'lobby' }));
  assert.equal(s.screen, 'start');
  assert.ok(!s.click({ kind: 'card', row: 0, col: 0 }));
  assert.ok(s.click({ kind: 'start' }));
  assert.equal(s.screen, 'table');
  assert.equal(s.game.seed, 1, 'the first deal is the seed of the address');
  assert.equal(s.misclicks, 2);
});
