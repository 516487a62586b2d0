'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const Ranks = require('../ranks.js');
const Suits = require('../suits.js');

test('the drawn ranks are the ace and the ten; the font draws the others', () => {
  assert.deepEqual(Object.keys(Ranks.PICTURES).sort(), ['A', 'T']);
  for (const letter of '23456789JQK') assert.equal(Ranks.glyphFor(letter), null, letter);
});

// Drawn on a card, a rank picture must cut as one glyph of 12 to 15 rows: a
// rectangle of runs with a blank column on each side and ink in every column
// between them, ink in its first and last rows.
test('each rank picture is one glyph with a blank column on each side', () => {
  const sizes = { A: [14, 13], T: [18, 14] };
  for (const letter of Object.keys(Ranks.PICTURES)) {
    const rows = Ranks.PICTURES[letter].split('/');
    const widths = rows.map((row) => row.split(',').reduce((sum, run) => sum + Number(run), 0));
    assert.deepEqual([...new Set(widths)], [sizes[letter][0]], letter);
    assert.equal(rows.length, sizes[letter][1], letter);
    const picture = Suits.decode(Ranks.PICTURES[letter]);
    const column = (x) => picture.ink.some((row) => row[x]);
    assert.equal(column(0), false, letter);
    assert.equal(column(picture.width - 1), false, letter);
    for (let x = 1; x < picture.width - 1; x++) assert.equal(column(x), true, `${letter} column ${x}`);
    assert.ok(picture.ink[0].some(Boolean) && picture.ink[picture.height - 1].some(Boolean), letter);

    const glyph = Ranks.glyphFor(letter);
    assert.equal(glyph.width, picture.width - 2, letter);
    assert.equal(glyph.height, picture.height, letter);
    assert.equal(glyph.top, -glyph.height, `${letter} stands on the baseline`);
    glyph.ink.forEach((row, y) => assert.deepEqual(row, picture.ink[y].slice(1, -1), letter));
  }
});
