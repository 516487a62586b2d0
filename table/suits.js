// Suit symbols as pixel pictures: each row lists its runs from the left,
// background first, then ink and background alternating. Every picture has a
// blank column on each side, so drawn on a card it cuts as one glyph.
'use strict';

(function (root, factory) {
  const api = factory();
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.TableSuits = api;
})(typeof self !== 'undefined' ? self : this, function () {
  const PICTURES = {
    D: [
      '5,1,5/4,3,4/3,5,3/2,6,3/1,8,2/1,9,1/1,9,1/2,7,2/3,5,3/4,3,4/4,2,5',
      '5,2,5/5,2,5/4,4,4/3,6,3/2,8,2/1,10,1/2,8,2/3,6,3/3,6,3/4,4,4/5,2,5',
      '5,1,5/4,3,4/3,4,4/2,6,3/1,8,2/1,9,1/1,8,2/2,7,2/3,5,3/3,4,4/4,2,5',
    ],
    S: [
      '6,1,6/5,3,5/4,5,4/2,9,2/1,11,1/1,11,1/1,11,1/1,11,1/2,3,1,1,1,3,2/6,1,6/6,1,6/5,1,7',
      '5,3,5/4,5,4/3,8,2/2,10,1/1,11,1/1,11,1/2,10,1/3,2,1,1,1,3,2/6,1,6/6,1,6',
      '6,2,5/4,5,4/3,8,2/2,10,1/1,11,1/1,11,1/2,10,1/3,2,1,1,1,3,2/6,1,6/6,2,5',
    ],
    H: [
      '3,1,4,2,3/2,3,2,4,2/1,5,1,5,1/1,11,1/1,11,1/1,10,2/2,9,2/4,5,4/5,3,5/6,1,6',
      '3,2,4,1,3/2,4,2,3,2/2,10,1/1,11,1/1,11,1/2,10,1/2,9,2/4,5,4/5,3,5/6,1,6',
    ],
    C: [
      '4,4,5/4,4,5/4,4,5/4,4,5/1,10,2/1,11,1/1,11,1/1,10,2/13/5,2,6/5,2,6',
      '6,1,6/4,4,5/4,4,5/4,4,5/4,4,5/1,10,2/1,11,1/1,11,1/1,10,2/13/5,2,6',
      '6,1,6/4,4,5/4,5,4/4,5,4/4,4,5/1,10,2/1,11,1/1,11,1/1,10,2/13/6,1,6',
      '5,3,5/4,5,4/4,5,4/5,3,5/2,9,2/1,11,1/1,11,1/1,11,1/2,2,2,1,2,2,2/6,1,6/5,2,6',
      '5,3,5/4,5,4/4,5,4/5,4,4/2,9,2/2,10,1/1,11,1/2,10,1/2,3,1,1,2,2,2/6,1,6/6,2,5',
      '5,3,5/4,5,4/4,5,4/5,4,4/2,9,2/1,11,1/1,11,1/2,10,1/2,3,1,1,2,2,2/6,1,6/6,2,5',
    ],
  };

  // { width, height, ink: rows of booleans } for a run text.
  function decode(text) {
    const ink = text.split('/').map((row) => {
      const line = [];
      row.split(',').forEach((run, i) => {
        for (let k = 0; k < Number(run); k++) line.push(i % 2 === 1);
      });
      return line;
    });
    return { width: ink[0].length, height: ink.length, ink };
  }

  const DECODED = {};
  for (const suit of Object.keys(PICTURES)) DECODED[suit] = PICTURES[suit].map(decode);

  // The picture a card of this rank (1..13) and suit uses: the variants are
  // spread over the ranks, so every variant shows up in a deal.
  function pictureFor(rank, suit) {
    const list = DECODED[suit];
    return list[(rank - 1) % list.length];
  }

  return { PICTURES, decode, pictureFor, variants: (suit) => DECODED[suit] };
});
