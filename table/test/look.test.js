'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const L = require('../layout.js');
const Rules = require('../rules.js');
const { parseOptions } = require('../options.js');

const lookOf = (query) => parseOptions(query, () => 1).look;

test('the table keeps its own look unless the address asks for another', () => {
  assert.equal(lookOf(''), null);
  assert.equal(lookOf('?seed=3&wilds=2&variant=drawb'), null);
  assert.deepEqual(lookOf('?ground=photo'), {
    deck: null, ground: 'photo', card: 62, gap: 5, piles: 'below',
  });
});

test('look options out of range or malformed fall back to the defaults', () => {
  const cases = [
    ['card=39', { card: 62 }],
    ['card=161', { card: 62 }],
    ['card=40', { card: 40 }],
    ['card=4e1', { card: 62 }],
    ['gap=41', { gap: 5 }],
    ['gap=0', { gap: 0 }],
    ['piles=left', { piles: 'below' }],
    ['piles=beside', { piles: 'beside' }],
    ['ground=marble', { ground: 'felt' }],
    ['deck=/tmp/decks/anglo/', { deck: '/tmp/decks/anglo' }],
    ['deck=cards', { deck: 'cards' }],
    ['deck=../secret', { deck: null }],
    ['deck=/tmp/a/../b', { deck: null }],
    ['deck=javascript:alert(1)', { deck: null }],
    ['deck=%2Ftmp%2Fx%3Fy', { deck: null }],
    ['deck=', { deck: null }],
  ];
  for (const [query, want] of cases) {
    const look = lookOf(`?${query}`);
    for (const [key, value] of Object.entries(want)) assert.equal(look[key], value, query);
  }
});

test('a look lays out three peaks at its card size and gap', () => {
  for (const card of [40, 62, 90, 160]) {
    for (const gap of [0, 5, 40]) {
      const g = L.lookLayout({ card, gap, piles: 'below' });
      assert.equal(g.card.width, card);
      assert.equal(g.card.height, Math.round(card * 1.4));
      // Columns a card and a gap apart; each row half a column in and a row
      // step up from the one in front of it; the peak tops three columns apart.
      assert.equal(g.slot(0, 1).left - g.slot(0, 0).left, card + gap);
      assert.ok(Math.abs(g.slot(1, 0).left - g.slot(0, 0).left - (card + gap) / 2) <= 0.5);
      assert.equal(g.slot(0, 0).top - g.slot(1, 0).top, g.rowStep);
      assert.equal(g.slot(3, 3).left - g.slot(3, 0).left, 3 * (card + gap));
      assert.ok(g.rowStep < g.card.height, 'each row covers part of the one behind it');
    }
  }
});

test('the stock and waste lie below, above or beside the tableau, clear of it', () => {
  const overlaps = (a, b) => a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
  for (const piles of ['below', 'above', 'beside']) {
    const g = L.lookLayout({ card: 70, gap: 6, piles });
    const places = [];
    for (let r = 0; r < 4; r++) for (let c = 0; c < 10; c++) if (Rules.exists(r, c)) places.push(g.slot(r, c));
    const front = g.slot(0, 0), peak = g.slot(3, 0), last = g.slot(0, 9);
    for (const pile of [g.stock, g.waste, g.wild]) {
      for (const place of places) assert.ok(!overlaps(pile, place), `${piles}: a pile over a place`);
      if (piles === 'below') assert.ok(pile.top > front.bottom);
      if (piles === 'above') assert.ok(pile.bottom < peak.top);
      if (piles === 'beside') assert.ok(pile.left > last.right);
      assert.ok(pile.right < g.page.width - L.SIDEBAR_WIDTH && pile.bottom < g.page.height);
    }
    assert.ok(!overlaps(g.stock, g.waste) && !overlaps(g.waste, g.wild));
  }
});

test('a click in a look hits the card shown there, front cards first', () => {
  const options = parseOptions('?seed=5&screen=table&card=50&gap=4', () => 1);
  const session = new Rules.Session(options);
  const g = L.lookLayout(options.look);
  const front = g.slot(0, 2), behind = g.slot(1, 2);
  assert.deepEqual(L.hitTestLook(session, g, front.left + 2, front.top + 2), { kind: 'card', row: 0, col: 2 });
  // The part of the card behind that the front row leaves showing.
  assert.deepEqual(L.hitTestLook(session, g, behind.right - 2, behind.top + 2), { kind: 'card', row: 1, col: 2 });
  assert.deepEqual(L.hitTestLook(session, g, g.stock.left + 5, g.stock.top + 5), { kind: 'stock' });
  assert.deepEqual(L.hitTestLook(session, g, g.wild.left + 5, g.wild.top + 5), { kind: 'wild' });
  assert.equal(L.hitTestLook(session, g, 2, 2), null);
});
