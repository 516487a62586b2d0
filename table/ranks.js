// Rank pictures drawn pixel by pixel rather than from the font: the ace and
// the ten, in the game's own type face. Rows are written as in suits.js (runs
// from the left, background first) and, like the suit pictures, keep one
// blank column on each side. The ten's one and zero touch, so that the whole
// rank cuts as one glyph.
'use strict';

(function (root, factory) {
  const suits = typeof module === 'object' && module.exports ? require('./suits.js') : root.TableSuits;
  const api = factory(suits);
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.TableRanks = api;
})(typeof self !== 'undefined' ? self : this, function (Suits) {
  const PICTURES = {
    A: '6,3,5/5,4,5/5,4,5/5,1,2,2,4/4,2,2,2,4/4,2,2,2,4/4,1,4,2,3/3,2,4,2,3/3,8,3/3,2,5,2,2/' +
      '2,2,6,2,2/2,2,6,2,2/1,4,4,4,1',
    T: '12,2,4/2,3,5,6,2/3,2,4,2,3,2,2/3,2,4,2,4,2,1/3,2,3,2,5,2,1/3,2,3,2,5,2,1/' +
      '3,2,3,2,5,2,1/3,2,3,2,5,2,1/3,2,3,2,5,2,1/3,2,3,2,5,2,1/3,2,4,2,4,2,1/3,2,4,2,3,3,1/' +
      '1,7,2,6,2/1,6,4,3,4',
  };

  // The picture without its blank side columns, as the font's glyphs are
  // measured: { width, height, top, ink } with the ink standing on the
  // baseline (top = -height).
  function inkGlyph(text) {
    const picture = Suits.decode(text);
    const ink = picture.ink.map((row) => row.slice(1, picture.width - 1));
    return { width: picture.width - 2, height: picture.height, top: -picture.height, ink };
  }

  const GLYPHS = {};
  for (const letter of Object.keys(PICTURES)) GLYPHS[letter] = inkGlyph(PICTURES[letter]);

  // The drawn glyph of a rank letter, or null when the font draws it.
  function glyphFor(letter) {
    return GLYPHS[letter] || null;
  }

  return { PICTURES, glyphFor };
});
