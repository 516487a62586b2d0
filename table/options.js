// Options of the page address
// (?seed=N&wilds=W&interstitial=K&variant=...&screen=...&moves=...), and the
// look of another TriPeaks (&deck=FOLDER&ground=...&card=W&gap=G&piles=...).
// Anything malformed falls back to the default rather than being trusted.
'use strict';

(function (root, factory) {
  const isNode = typeof module === 'object' && module.exports;
  const api = factory(
    isNode ? require('./deal.js') : root.TableDeal,
    isNode ? require('./rules.js') : root.TableRules,
  );
  if (isNode) module.exports = api;
  else root.TableOptions = api;
})(typeof self !== 'undefined' ? self : this, function (Deal, Rules) {
  // Picture variants of the buttons and markers, one choice per group.
  const VARIANTS = {
    again: ['again6a', 'again6b', 'again5a', 'again5b', 'again3a', 'again3b'],
    draw: ['drawa', 'drawb'],
    deal: ['deala', 'dealb'],
    proceed: [
      'continuea',
      'continueb',
      'continuegamea',
      'continuegameb',
      'backtogamea',
      'backtogameb',
    ],
  };

  function smallInt(text, min, max, fallback) {
    if (typeof text !== 'string' || !/^[0-9]{1,3}$/.test(text)) return fallback;
    const value = Number(text);
    return value >= min && value <= max ? value : fallback;
  }

  function parseVariants(text) {
    const chosen = {};
    for (const group of Object.keys(VARIANTS)) chosen[group] = VARIANTS[group][0];
    for (const token of (text || '').toLowerCase().split(',')) {
      for (const group of Object.keys(VARIANTS)) {
        if (VARIANTS[group].includes(token)) chosen[group] = token;
      }
    }
    return chosen;
  }

  // Moves to replay once the page opens on the table, for tests and demos:
  // tokens joined by '.', each 'd' (draw; 'd5' draws five times), 'w' (play
  // the wild card), 'e' (the eye on the empty stock) or 'R-C' (the card at
  // row R, column C). Unknown tokens are dropped.
  function parseMoves(text) {
    const moves = [];
    for (const token of (text || '').split('.').slice(0, 200)) {
      let m;
      if ((m = /^d([0-9]{0,2})$/.exec(token))) {
        const n = m[1] === '' ? 1 : Number(m[1]);
        for (let i = 0; i < n; i++) moves.push({ kind: 'stock' });
      } else if (token === 'e') {
        moves.push({ kind: 'stock' });
      } else if (token === 'w') {
        moves.push({ kind: 'wild' });
      } else if ((m = /^([0-3])-([0-9])$/.exec(token))) {
        moves.push({ kind: 'card', row: Number(m[1]), col: Number(m[2]) });
      }
    }
    return moves;
  }

  const GROUNDS = ['felt', 'gradient', 'photo'];
  const PILES = ['below', 'above', 'beside'];

  // Another game's look: cards from a folder of pictures (named as PySolFC's
  // card sets name them: 01c.png ... 13s.png, back01.png), a ground, a card
  // width, a gap between columns and where the stock and waste lie. Null
  // when the address asks for none of it: the table keeps its own look.
  function parseLook(params) {
    const names = ['deck', 'ground', 'card', 'gap', 'piles'];
    if (!names.some((n) => params.get(n) !== null)) return null;
    const deck = params.get('deck');
    const ground = params.get('ground');
    const piles = params.get('piles');
    return {
      // A folder path only: letters, digits and . _ - /, no parent steps.
      deck:
        typeof deck === 'string' && /^[A-Za-z0-9_./-]{1,200}$/.test(deck) && !deck.split('/').includes('..')
          ? deck.replace(/\/+$/, '')
          : null,
      ground: GROUNDS.includes(ground) ? ground : 'felt',
      card: smallInt(params.get('card'), 40, 160, 62),
      gap: smallInt(params.get('gap'), 0, 40, 5),
      piles: PILES.includes(piles) ? piles : 'below',
    };
  }

  // `query` is the address's search part ("?seed=1&wilds=2"); `randomSeed`
  // supplies the seed when the address has none.
  function parseOptions(query, randomSeed) {
    const params = new URLSearchParams(query || '');
    const seed = Deal.parseSeed(params.get('seed'));
    const screen = params.get('screen');
    return {
      seed: seed !== null ? seed : randomSeed() >>> 0,
      seedGiven: seed !== null,
      wilds: smallInt(params.get('wilds'), 0, Rules.MAX_WILDS, 1),
      // &wrap=0: king and ace are not adjacent.
      wrap: params.get('wrap') !== '0',
      interstitial: smallInt(params.get('interstitial'), 0, 999, 0),
      variant: parseVariants(params.get('variant')),
      screen: Rules.SCREENS.includes(screen) ? screen : 'start',
      moves: parseMoves(params.get('moves')),
      look: parseLook(params),
    };
  }

  return { VARIANTS, GROUNDS, PILES, parseVariants, parseMoves, parseLook, parseOptions };
});
