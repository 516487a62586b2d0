// TriPeaks rules and the page's session state, free of any drawing, so that
// node can test them. The page turns mouse clicks into targets (layout.js)
// and hands them to Session.click.
'use strict';

(function (root, factory) {
  const api = factory(
    typeof module === 'object' && module.exports ? require('./deal.js') : root.TableDeal,
  );
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.TableRules = api;
})(typeof self !== 'undefined' ? self : this, function (Deal) {
  const WILD = 'WW';
  const MAX_WILDS = 9;

  function rankOf(card) {
    return Deal.RANKS.indexOf(card[0]) + 1;
  }

  // Ace and king are adjacent unless `wrap` is false; the wild card on the
  // waste accepts any card.
  function follows(card, wasteTop, wrap = true) {
    if (wasteTop === WILD) return true;
    const d = Math.abs(rankOf(card) - rankOf(wasteTop));
    return d === 1 || (wrap && d === 12);
  }

  function exists(row, col) {
    return row >= 0 && row <= 3 && Deal.ROW_COLUMNS[row].includes(col);
  }

  class Game {
    constructor(seed, wilds, wrap = true) {
      const d = Deal.deal(seed);
      this.seed = d.seed;
      this.wrap = wrap;
      // table[row][col]: the card, or null once played (and for columns that
      // do not exist in the row).
      this.table = Deal.ROW_COLUMNS.map((cols, r) => {
        const line = new Array(10).fill(null);
        cols.forEach((c, i) => (line[c] = d.rows[r][i]));
        return line;
      });
      this.stock = d.stock.slice();
      this.waste = [d.waste];
      this.wildsLeft = wilds;
      this.started = false; // becomes true at the first play or draw
      this.status = 'playing'; // 'won' or 'lost' once the deal is over
    }

    cardAt(row, col) {
      return exists(row, col) ? this.table[row][col] : null;
    }

    wasteTop() {
      return this.waste[this.waste.length - 1];
    }

    // A card is face up when both cards covering it are gone.
    isFaceUp(row, col) {
      if (!this.cardAt(row, col)) return false;
      if (row === 0) return true;
      return !this.cardAt(row - 1, col) && !this.cardAt(row - 1, col + 1);
    }

    cardsLeft() {
      let n = 0;
      for (const line of this.table) for (const card of line) if (card) n++;
      return n;
    }

    canPlay(row, col) {
      return (
        this.status === 'playing' &&
        this.isFaceUp(row, col) &&
        follows(this.cardAt(row, col), this.wasteTop(), this.wrap)
      );
    }

    // Each move returns true when it changed the deal.
    play(row, col) {
      if (!this.canPlay(row, col)) return false;
      this.waste.push(this.table[row][col]);
      this.table[row][col] = null;
      this.started = true;
      if (this.cardsLeft() === 0) this.status = 'won';
      return true;
    }

    draw() {
      if (this.status !== 'playing' || this.stock.length === 0) return false;
      this.waste.push(this.stock.shift());
      this.started = true;
      return true;
    }

    playWild() {
      if (this.status !== 'playing' || this.wildsLeft <= 0) return false;
      this.wildsLeft--;
      this.waste.push(WILD);
      this.started = true;
      return true;
    }

    // The eye marker shows on the empty stock; clicking it gives the deal up.
    giveUp() {
      if (this.status !== 'playing' || this.stock.length !== 0) return false;
      this.status = 'lost';
      return true;
    }

    // Some move other than giving up is still possible.
    hasPlay() {
      if (this.status !== 'playing') return false;
      if (this.stock.length > 0 || this.wildsLeft > 0) return true;
      for (let r = 0; r < 4; r++) {
        for (const c of Deal.ROW_COLUMNS[r]) if (this.canPlay(r, c)) return true;
      }
      return false;
    }
  }

  // Screens of the page. 'start' and 'between' are the between-games screen
  // (before the first deal, and after each one), 'table' the game table,
  // 'interstitial' the page screen with a continue button, 'lobby' a page
  // screen with no game on it, 'art' the small pictures for the assistant.
  const SCREENS = ['start', 'table', 'between', 'interstitial', 'lobby', 'art'];

  class Session {
    // options: { seed, wilds, wrap, interstitial, screen } as parsed by
    // options.js; wrap may be left out (king and ace adjacent).
    constructor(options) {
      this.wilds = options.wilds;
      this.wrap = options.wrap !== false;
      this.interstitialEvery = options.interstitial;
      this.won = 0;
      this.lost = 0;
      this.misclicks = 0;
      this.game = new Game(options.seed, this.wilds, this.wrap);
      this.screen = options.screen;
      this.lastResult = null; // 'won' or 'lost': how the previous deal ended
    }

    title() {
      return (
        `TriPeaks practice | won ${this.won} | lost ${this.lost} | ` +
        `left ${this.game.cardsLeft()} | misclicks ${this.misclicks} | seed ${this.game.seed}`
      );
    }

    nextDeal() {
      this.game = new Game((this.game.seed + 1) >>> 0, this.wilds, this.wrap);
      this.screen = 'table';
    }

    // After a deal ends: every K-th finished deal shows the interstitial
    // instead of the between-games screen.
    finishDeal() {
      this.lastResult = this.game.status;
      if (this.game.status === 'won') this.won++;
      else this.lost++;
      const finished = this.won + this.lost;
      const k = this.interstitialEvery;
      this.screen = k > 0 && finished % k === 0 ? 'interstitial' : 'between';
    }

    // target: { kind: 'card', row, col } | { kind: 'stock' } | { kind: 'wild' }
    // | { kind: 'start' } | { kind: 'again' } | { kind: 'continue' }
    // | { kind: 'lobby' } | null for a click on nothing. Returns true when the
    // click did something; otherwise it counts as a misclick.
    click(target) {
      const done = this.apply(target);
      if (!done) this.misclicks++;
      return done;
    }

    apply(target) {
      const kind = target ? target.kind : null;
      switch (this.screen) {
        case 'start':
          if (kind !== 'start') return false;
          this.screen = 'table';
          return true;
        case 'between':
          if (kind !== 'again') return false;
          this.nextDeal();
          return true;
        case 'interstitial':
          if (kind !== 'continue') return false;
          this.nextDeal();
          return true;
        case 'lobby':
          if (kind !== 'lobby') return false;
          this.screen = 'start';
          return true;
        case 'table':
          return this.applyToTable(target);
        default:
          return false;
      }
    }

    applyToTable(target) {
      const game = this.game;
      let done = false;
      if (!target) return false;
      if (target.kind === 'card') done = game.play(target.row, target.col);
      else if (target.kind === 'wild') done = game.playWild();
      else if (target.kind === 'stock') done = game.stock.length > 0 ? game.draw() : game.giveUp();
      if (done && game.status !== 'playing') this.finishDeal();
      return done;
    }
  }

  return { WILD, MAX_WILDS, SCREENS, rankOf, follows, exists, Game, Session };
});
