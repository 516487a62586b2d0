// Options of the page address (?seed=N&wilds=W&interstitial=K&variant=...&screen=...).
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
      interstitial: smallInt(params.get('interstitial'), 0, 999, 0),
      variant: parseVariants(params.get('variant')),
      screen: Rules.SCREENS.includes(screen) ? screen : 'start',
    };
  }

  return { VARIANTS, parseVariants, parseOptions };
});
