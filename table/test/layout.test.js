'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const L = require('../layout.js');
const Rules = require('../rules.js');
const { parseOptions, parseVariants } = require('../options.js');

function session(screen) {
  return new Rules.Session({ seed: 1, wilds: 1, interstitial: 0, screen });
}
const defaults = parseVariants('');

test('card index points sit at the fixed offsets from the table origin', () => {
  const o = L.TABLE;
  const cases = [
    [0, 0, o.x - 219, o.y + 161],
    [0, 9, o.x - 219 + 603, o.y + 161],
    [1, 8, o.x - 186 + 536, o.y + 108],
    [2, 7, o.x - 152 + 469, o.y + 53],
    [3, 6, o.x - 119 + 402, o.y - 3],
  ];
  for (const [row, col, x, y] of cases) assert.deepEqual(L.slotPoint(row, col), { x, y });
  assert.deepEqual(L.WASTE_POINT, { x: o.x + 83, y: o.y + 285 });
  assert.deepEqual(L.EMBLEM, { x: o.x + 297, y: o.y + 382 });
  // Every card and the stock, waste and wild card lie inside the table area.
  const rects = [L.STOCK, L.WASTE, L.WILD, L.DEAL_STRIP, L.DEAL_BADGE];
  for (let r = 0; r < 4; r++) {
    for (let c = 0; c < 10; c++) if (Rules.exists(r, c)) rects.push(L.cardRectAt(L.slotPoint(r, c)));
  }
  for (const r of rects) {
    assert.ok(L.inside(L.TABLE_AREA, r.left, r.top) && L.inside(L.TABLE_AREA, r.right, r.bottom), JSON.stringify(r));
  }
});

test('a click hits the front card first, and a covered card on its visible part', () => {
  const s = session('table');
  const p10 = L.slotPoint(1, 0);
  const p00 = L.slotPoint(0, 0);
  const cases = [
    [p00.x, p00.y, { kind: 'card', row: 0, col: 0 }],
    [p10.x, p10.y, { kind: 'card', row: 1, col: 0 }],
    // Lower on the row-1 card is the front card that covers it.
    [p10.x, p00.y, { kind: 'card', row: 0, col: 0 }],
    [L.slotPoint(3, 6).x, L.slotPoint(3, 6).y, { kind: 'card', row: 3, col: 6 }],
    [L.STOCK.left, L.STOCK.bottom, { kind: 'stock' }],
    [L.DRAW_BAR.left + 5, L.DRAW_BAR.top + 5, { kind: 'stock' }],
    [L.WILD.right, L.WILD.top, { kind: 'wild' }],
    [L.WASTE_POINT.x, L.WASTE_POINT.y, null],
    [5, 5, null],
  ];
  for (const [x, y, want] of cases) assert.deepEqual(L.hitTest(s, x, y, 848, defaults), want, `${x},${y}`);
  // Once the front card is gone, the spot it covered belongs to the card behind.
  s.game.table[0][0] = null;
  assert.deepEqual(L.hitTest(s, p10.x, p00.y, 848, defaults), { kind: 'card', row: 1, col: 0 });
  assert.deepEqual(L.hitTest(s, p00.x, p00.y + 60, 848, defaults), null);
  s.game.wildsLeft = 0;
  assert.equal(L.hitTest(s, L.WILD.left + 5, L.WILD.top + 5, 848, defaults), null);
});

test('each Play Again look covers its whole rectangle from the between-games origin', () => {
  const b = L.BETWEEN;
  const expected = {
    6: L.rect(b.x - 301, b.y - 131, b.x - 92, b.y - 85),
    5: L.rect(b.x - 302, b.y - 128, b.x - 90, b.y - 81),
    3: L.rect(b.x - 301, b.y - 131, b.x - 90, b.y - 85),
  };
  const s = session('between');
  for (const look of ['6', '5', '3']) {
    const v = parseVariants(`again${look}b`);
    const r = expected[look];
    assert.deepEqual(L.AGAIN_BUTTONS[look], r);
    for (const [x, y] of [[r.left, r.top], [r.right, r.bottom], [r.left, r.bottom], [r.right, r.top]]) {
      assert.deepEqual(L.hitTest(s, x, y, 848, v), { kind: 'again' }, `look ${look} ${x},${y}`);
    }
    // A few pixels of slack around the face, no more.
    const d = L.BUTTON_SLACK;
    assert.deepEqual(L.hitTest(s, r.right + d, r.bottom + d, 848, v), { kind: 'again' });
    assert.equal(L.hitTest(s, r.right + d + 1, r.bottom + d + 1, 848, v), null);
  }
  const start = session('start');
  const r = L.START_BUTTON;
  assert.deepEqual(r, L.rect(b.x - 303, b.y - 120, b.x - 91, b.y - 73));
  assert.deepEqual(L.hitTest(start, r.left, r.bottom, 848, defaults), { kind: 'start' });
  assert.deepEqual(L.hitTest(start, r.left - L.BUTTON_SLACK, r.bottom, 848, defaults), { kind: 'start' });
  assert.equal(L.hitTest(start, r.left - L.BUTTON_SLACK - 1, r.bottom, 848, defaults), null);
});

test('the continue buttons cover the rectangle clicked around their word, at any page width', () => {
  const s = session('interstitial');
  const cases = [
    ['continuea', -70, 70],
    ['continueb', -70, 70],
    ['continuegamea', -90, 50],
    ['backtogameb', -70, 70],
  ];
  for (const width of [848, 1000]) {
    const house = L.housePoint(width);
    assert.ok(house.x >= width - 60 && house.x < width);
    for (const [name, dl, dr] of cases) {
      const v = parseVariants(name);
      const { word } = L.proceedButton(name, width);
      // The word lies in the area searched from the house point.
      const area = name.startsWith('continuea') || name.startsWith('continueb')
        ? L.rect(house.x - 553, house.y + 290, house.x - 235, house.y + 511)
        : L.rect(house.x - 609, house.y - 60, house.x + 183, house.y + 183);
      assert.ok(L.inside(area, word.x, word.y), `${name} at ${width}`);
      for (const [x, y] of [[word.x + dl, word.y - 15], [word.x + dr, word.y + 15]]) {
        assert.deepEqual(L.hitTest(s, x, y, width, v), { kind: 'continue' }, `${name} ${x},${y}`);
      }
    }
  }
});

test('address options: seed, wilds, interstitial, variant and screen, bad values ignored', () => {
  const random = () => 77;
  const cases = [
    ['', { seed: 77, seedGiven: false, wilds: 1, interstitial: 0, screen: 'start' }],
    ['?seed=5&wilds=3&interstitial=2&screen=table', { seed: 5, seedGiven: true, wilds: 3, interstitial: 2, screen: 'table' }],
    ['?seed=4294967296&wilds=10&interstitial=-1&screen=nowhere', { seed: 77, seedGiven: false, wilds: 1, interstitial: 0, screen: 'start' }],
    ['?seed=0&wilds=0&screen=art', { seed: 0, seedGiven: true, wilds: 0, interstitial: 0, screen: 'art' }],
  ];
  for (const [query, want] of cases) {
    const got = parseOptions(query, random);
    for (const key of Object.keys(want)) assert.equal(got[key], want[key], `${query} ${key}`);
  }
  assert.deepEqual(parseOptions('?variant=again5b,DRAWB,bogus,backtogamea', random).variant, {
    again: 'again5b',
    draw: 'drawb',
    deal: 'deala',
    proceed: 'backtogamea',
  });
});

test('moves in the address replay draws, wild cards, the eye and cards', () => {
  const { parseMoves } = require('../options.js');
  const stock = { kind: 'stock' };
  const cases = [
    ['', []],
    ['d', [stock]],
    ['d3', [stock, stock, stock]],
    ['w.e.0-9.3-6', [{ kind: 'wild' }, stock, { kind: 'card', row: 0, col: 9 }, { kind: 'card', row: 3, col: 6 }]],
    ['x.4-1.0-10.d100.-', []],
  ];
  for (const [text, want] of cases) assert.deepEqual(parseMoves(text), want, text);
  const s = new Rules.Session({ seed: 1, wilds: 1, interstitial: 0, screen: 'table' });
  for (const move of parseMoves('d23.e')) s.click(move);
  assert.equal(s.lost, 1);
});
