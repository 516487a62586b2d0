// The deal generator shared by the page, the tests and the C++ rules model:
// one seed (an unsigned 32-bit integer) names one deal everywhere.
//
// Run by node, `node table/deal.js S` prints the deal of seed S as one JSON
// line: rows in column order, the stock first drawn first.
'use strict';

(function (root, factory) {
  const api = factory();
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.TableDeal = api;
})(typeof self !== 'undefined' ? self : this, function () {
  const RANKS = 'A23456789TJQK';
  const SUITS = 'SDHC';
  const MAX_SEED = 0xffffffff;

  // Columns that exist in each tableau row, front row (0) to the peak tops (3).
  const ROW_COLUMNS = [
    [0, 1, 2, 3, 4, 5, 6, 7, 8, 9],
    [0, 1, 2, 3, 4, 5, 6, 7, 8],
    [0, 1, 3, 4, 6, 7],
    [0, 3, 6],
  ];

  // Card i of the board order: spades ace..king, then diamonds, hearts, clubs.
  function cardName(i) {
    return RANKS[i % 13] + SUITS[Math.floor(i / 13)];
  }

  // A 32-bit generator; all arithmetic wraps at 2^32.
  function makeGenerator(seed) {
    let s = seed >>> 0;
    return function next() {
      s = (s + 0x6d2b79f5) >>> 0;
      let t = Math.imul(s ^ (s >>> 15), 1 | s) >>> 0;
      t = ((t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t) >>> 0;
      return (t ^ (t >>> 14)) >>> 0;
    };
  }

  // The seed as an integer, or null unless `text` is a plain decimal number
  // in 0..4294967295.
  function parseSeed(text) {
    if (typeof text !== 'string' || !/^[0-9]{1,10}$/.test(text)) return null;
    const value = Number(text);
    return value <= MAX_SEED ? value : null;
  }

  function shuffledDeck(seed) {
    const next = makeGenerator(seed);
    const cards = Array.from({ length: 52 }, (_, i) => cardName(i));
    for (let i = 51; i >= 1; i--) {
      const j = next() % (i + 1);
      [cards[i], cards[j]] = [cards[j], cards[i]];
    }
    return cards;
  }

  // rows[r] lists the cards of row r in the column order of ROW_COLUMNS[r].
  function deal(seed) {
    const cards = shuffledDeck(seed);
    return {
      seed: seed >>> 0,
      rows: [cards.slice(18, 28), cards.slice(9, 18), cards.slice(3, 9), cards.slice(0, 3)],
      waste: cards[28],
      stock: cards.slice(29),
    };
  }

  function dealJson(seed) {
    const d = deal(seed);
    return JSON.stringify({
      seed: d.seed,
      row0: d.rows[0],
      row1: d.rows[1],
      row2: d.rows[2],
      row3: d.rows[3],
      waste: d.waste,
      stock: d.stock,
    });
  }

  return { RANKS, SUITS, MAX_SEED, ROW_COLUMNS, cardName, makeGenerator, parseSeed, deal, dealJson };
});

if (typeof require !== 'undefined' && typeof module !== 'undefined' && require.main === module) {
  const { parseSeed, dealJson } = module.exports;
  const seed = parseSeed(process.argv[2]);
  if (process.argv.length !== 3 || seed === null) {
    process.stderr.write('usage: node deal.js SEED   (SEED: 0..4294967295)\n');
    process.exit(2);
  }
  process.stdout.write(dealJson(seed) + '\n');
}
