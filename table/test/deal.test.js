'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const path = require('node:path');
const Deal = require('../deal.js');

const script = path.join(__dirname, '..', 'deal.js');

test('seed 1 deals the known cards', () => {
  const d = Deal.deal(1);
  assert.deepEqual(d.rows[3], ['9S', 'AS', 'TS']);
  assert.equal(d.waste, 'QC');
  assert.deepEqual(d.rows[0], ['KH', 'JS', '7D', 'AH', '8D', '3H', '9C', '2D', '6D', 'KD']);
  assert.equal(d.stock[0], '5D');
});

test('every deal uses each of the 52 cards once, in rows of 10, 9, 6 and 3', () => {
  for (const seed of [0, 1, 2, 12345, 0x7fffffff, 0x80000000, 4294967295]) {
    const d = Deal.deal(seed);
    assert.deepEqual(d.rows.map((r) => r.length), [10, 9, 6, 3]);
    assert.equal(d.stock.length, 23);
    const all = [...d.rows.flat(), d.waste, ...d.stock];
    assert.equal(new Set(all).size, 52, `seed ${seed}`);
  }
});

test('a seed always names the same deal, and neighbouring seeds differ', () => {
  assert.equal(Deal.dealJson(987654), Deal.dealJson(987654));
  assert.notEqual(Deal.dealJson(987654), Deal.dealJson(987655));
  // The seed wraps as an unsigned 32-bit value.
  assert.equal(Deal.dealJson(4294967296), Deal.dealJson(0));
});

// The generator written again with BigInt arithmetic, straight from its
// definition, to check the wrapping Number arithmetic of deal.js.
function referenceNext(state) {
  const M = 0xffffffffn;
  state.s = (state.s + 0x6d2b79f5n) & M;
  const s = state.s;
  let t = ((s ^ (s >> 15n)) * (1n | s)) & M;
  t = ((t + (((t ^ (t >> 7n)) * (61n | t)) & M)) & M) ^ t;
  return Number(t ^ (t >> 14n));
}

test('the generator agrees with a BigInt reference, including wrapping seeds', () => {
  for (const seed of [0, 1, 0x6d2b79f5, 0x92d4860a, 0x7fffffff, 4294967295]) {
    const next = Deal.makeGenerator(seed);
    const state = { s: BigInt(seed) };
    for (let i = 0; i < 200; i++) assert.equal(next(), referenceNext(state), `seed ${seed} step ${i}`);
  }
});

test('seeds are plain decimal numbers in 0..4294967295', () => {
  const cases = [
    ['0', 0],
    ['1', 1],
    ['4294967295', 4294967295],
    ['4294967296', null],
    ['-1', null],
    ['1e3', null],
    ['0x10', null],
    [' 5', null],
    ['', null],
    [null, null],
    ['99999999999', null],
  ];
  for (const [text, want] of cases) assert.equal(Deal.parseSeed(text), want, String(text));
});

test('node deal.js S prints the deal as one JSON line', () => {
  const out = execFileSync('node', [script, '1'], { encoding: 'utf8' });
  assert.equal(out, Deal.dealJson(1) + '\n');
  assert.match(out, /^\{"seed":1,"row0":\["KH",/);
  assert.match(out, /"row3":\["9S","AS","TS"\],"waste":"QC","stock":\["5D",/);
  assert.ok(!out.includes(' '));
  const max = JSON.parse(execFileSync('node', [script, '4294967295'], { encoding: 'utf8' }));
  assert.equal(max.seed, 4294967295);
});

test('node deal.js refuses a bad or missing seed', () => {
  for (const args of [[], ['abc'], ['4294967296'], ['1', '2']]) {
    const r = spawnSync('node', [script, ...args], { encoding: 'utf8' });
    assert.equal(r.status, 2, args.join(' '));
    assert.equal(r.stdout, '');
    assert.match(r.stderr, /usage/);
  }
});
