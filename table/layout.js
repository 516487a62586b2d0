// Where everything sits on the page, in page pixels, and which thing a click
// hits. The assistant reads the table at fixed offsets from two origins: the
// game table's (ox, oy) and, on the between-games screen, the centre of the
// dimmed emblem; the interstitial is placed from the house icon's centre.
'use strict';

(function (root, factory) {
  const api = factory();
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.TableLayout = api;
})(typeof self !== 'undefined' ? self : this, function () {
  const PAGE = { width: 848, height: 600 };
  const CARD = { width: 62, height: 84, indexLeft: 13, indexTop: 13 };

  // Game table origin; the bright emblem is centred at (ox + 297, oy + 382).
  const TABLE = { x: 262, y: 100 };
  const EMBLEM = { x: TABLE.x + 297, y: TABLE.y + 382 };
  // The between-games screen dims the table, so its origin is the emblem.
  const BETWEEN = EMBLEM;

  // The house icon sits in a dark bar along the page's right edge.
  const SIDEBAR_WIDTH = 44;
  const HOUSE = { size: 23, right: 11, top: 100 };

  // rect: { left, top, right, bottom }, all inclusive.
  function rect(left, top, right, bottom) {
    return { left, top, right, bottom };
  }
  function rectAt(x, y, width, height) {
    return rect(x, y, x + width - 1, y + height - 1);
  }
  function inside(r, x, y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
  }

  // The point of a card's corner index (rank above suit) for a tableau slot.
  function slotPoint(row, col) {
    const o = TABLE;
    switch (row) {
      case 0:
        return { x: o.x - 219 + 67 * col, y: o.y + 161 };
      case 1:
        return { x: o.x - 186 + 67 * col, y: o.y + 108 };
      case 2:
        return { x: o.x - 152 + 67 * col, y: o.y + 53 };
      default:
        return { x: o.x - 119 + 67 * col, y: o.y - 3 };
    }
  }
  const WASTE_POINT = { x: TABLE.x + 83, y: TABLE.y + 285 };

  function cardRectAt(point) {
    return rectAt(point.x - CARD.indexLeft, point.y - CARD.indexTop, CARD.width, CARD.height);
  }

  const WASTE = cardRectAt(WASTE_POINT);
  const STOCK = rectAt(TABLE.x - 4, TABLE.y + 272, CARD.width, CARD.height);
  const WILD = rectAt(TABLE.x + 157, TABLE.y + 275, CARD.width, CARD.height);
  // The golden draw bar on the stock, centred on the stock's click point.
  const DRAW_BAR = rectAt(TABLE.x + 10, TABLE.y + 313, 38, 13);
  // The eye that marks the empty stock.
  const EYE = rectAt(TABLE.x + 12, TABLE.y + 307, 17, 17);
  // The deal marker, left of the stock row, shown until the deal's first play.
  const DEAL_STRIP = rectAt(TABLE.x - 231, TABLE.y + 284, 6, 58);
  const DEAL_BADGE = rectAt(TABLE.x - 231, TABLE.y + 309, 7, 7);
  // Everything of the table lies in here.
  const TABLE_AREA = rect(TABLE.x - 234, TABLE.y - 20, TABLE.x + 439, TABLE.y + 364);

  // Between-games buttons, from the between-games origin. Each "Play Again"
  // look has its own size and place; the start button is for the first deal.
  const B = BETWEEN;
  const START_BUTTON = rect(B.x - 303, B.y - 120, B.x - 91, B.y - 73);
  const AGAIN_BUTTONS = {
    6: rect(B.x - 301, B.y - 131, B.x - 92, B.y - 85),
    5: rect(B.x - 302, B.y - 128, B.x - 90, B.y - 81),
    3: rect(B.x - 301, B.y - 131, B.x - 90, B.y - 85),
  };

  // The house icon's centre for a page of the given width.
  function housePoint(pageWidth) {
    return { x: pageWidth - HOUSE.right - 12, y: HOUSE.top + 11 };
  }

  // The interstitial's button: its word is centred on `word`, and the button
  // covers the rectangle the assistant clicks around that point.
  function proceedButton(variant, pageWidth) {
    const h = housePoint(pageWidth);
    if (variant.startsWith('continuegame')) {
      const word = { x: h.x - 380, y: h.y + 100 };
      return { word, face: rect(word.x - 92, word.y - 17, word.x + 52, word.y + 17) };
    }
    if (variant.startsWith('backtogame')) {
      const word = { x: h.x - 390, y: h.y + 100 };
      return { word, face: rect(word.x - 72, word.y - 17, word.x + 72, word.y + 17) };
    }
    const word = { x: h.x - 396, y: h.y + 330 };
    return { word, face: rect(word.x - 72, word.y - 17, word.x + 72, word.y + 17) };
  }

  const LOBBY_BUTTON = rectAt(300, 330, 240, 56);

  // The 'art' screen: top-left corners of the small pictures, and every card
  // face, suits in rows (S, D, H, C), ranks ace to king in columns, the card
  // of row s and column r with its top-left corner at (x + dx * r, y + dy * s).
  const ART = {
    gem: { x: 10, y: 10 },
    back: { x: 50, y: 10 },
    wild: { x: 90, y: 10 },
    cards: { x: 10, y: 60, dx: 64, dy: 90 },
  };

  // The between-games buttons answer a few pixels beyond their face, as the
  // game's own do: the assistant finds the screen by a fuzzy picture search
  // that may place it a pixel or two off, and clicks anywhere in the area.
  const BUTTON_SLACK = 3;
  function grown(r, d) {
    return rect(r.left - d, r.top - d, r.right + d, r.bottom + d);
  }

  // Which thing of the current screen is under the page point (x, y).
  // Front cards come first: a covered card is only hit on its visible part.
  function hitTest(session, x, y, pageWidth, variant) {
    const game = session.game;
    switch (session.screen) {
      case 'table':
        for (let row = 0; row < 4; row++) {
          for (let col = 0; col < 10; col++) {
            if (game.cardAt(row, col) && inside(cardRectAt(slotPoint(row, col)), x, y)) {
              return { kind: 'card', row, col };
            }
          }
        }
        if (inside(STOCK, x, y)) return { kind: 'stock' };
        if (game.wildsLeft > 0 && inside(WILD, x, y)) return { kind: 'wild' };
        return null;
      case 'start':
        return inside(grown(START_BUTTON, BUTTON_SLACK), x, y) ? { kind: 'start' } : null;
      case 'between': {
        const button = grown(AGAIN_BUTTONS[variant.again[5]], BUTTON_SLACK);
        return inside(button, x, y) ? { kind: 'again' } : null;
      }
      case 'interstitial':
        return inside(proceedButton(variant.proceed, pageWidth).face, x, y)
          ? { kind: 'continue' }
          : null;
      case 'lobby':
        return inside(LOBBY_BUTTON, x, y) ? { kind: 'lobby' } : null;
      default:
        return null;
    }
  }

  // ---- another game's look ---------------------------------------------
  // The places of a look (options.js parseLook): the same three peaks at
  // another card size and column gap, the stock and waste below, above or
  // beside the tableau. Cards are 1.4 times as tall as wide; each row's top
  // is 0.55 card heights above the one in front of it.
  const LOOK_TOP = 86;
  const LOOK_MARGIN = 30;
  const PILE_SPACE = 30;

  function lookLayout(look) {
    const w = look.card;
    const h = Math.round(w * 1.4);
    const colStep = w + look.gap;
    const rowStep = Math.round(h * 0.55);
    const tableauWidth = 9 * colStep + w;
    const tableauHeight = 3 * rowStep + h;
    const left = LOOK_MARGIN;
    const top = look.piles === 'above' ? LOOK_TOP + h + PILE_SPACE : LOOK_TOP;
    const frontTop = top + 3 * rowStep;
    let stock;
    let waste;
    if (look.piles === 'beside') {
      const x = left + tableauWidth + 2 * PILE_SPACE;
      stock = rectAt(x, frontTop, w, h);
      waste = rectAt(x, frontTop - h - 16, w, h);
    } else {
      const x = left + Math.round(3.5 * colStep);
      const y = look.piles === 'above' ? LOOK_TOP : top + tableauHeight + PILE_SPACE;
      stock = rectAt(x, y, w, h);
      waste = rectAt(x + w + 24, y, w, h);
    }
    const wild = rectAt(waste.left + (look.piles === 'beside' ? 0 : w + 24),
      look.piles === 'beside' ? waste.top - h - 16 : waste.top, w, h);
    const slot = (row, col) =>
      rectAt(left + Math.round((col + row / 2) * colStep), frontTop - row * rowStep, w, h);
    const right = Math.max(left + tableauWidth, stock.right, waste.right, wild.right);
    const bottom = Math.max(frontTop + h, stock.bottom, waste.bottom);
    return {
      card: { width: w, height: h },
      colStep,
      rowStep,
      slot,
      stock,
      waste,
      wild,
      // The page must be at least this big to show it all.
      page: { width: right + LOOK_MARGIN + SIDEBAR_WIDTH, height: bottom + LOOK_MARGIN },
    };
  }

  // As hitTest on the table screen of a look.
  function hitTestLook(session, geometry, x, y) {
    const game = session.game;
    for (let row = 0; row < 4; row++) {
      for (let col = 0; col < 10; col++) {
        if (game.cardAt(row, col) && inside(geometry.slot(row, col), x, y)) {
          return { kind: 'card', row, col };
        }
      }
    }
    if (inside(geometry.stock, x, y)) return { kind: 'stock' };
    if (game.wildsLeft > 0 && inside(geometry.wild, x, y)) return { kind: 'wild' };
    return null;
  }

  return {
    PAGE,
    CARD,
    BUTTON_SLACK,
    TABLE,
    EMBLEM,
    BETWEEN,
    SIDEBAR_WIDTH,
    HOUSE,
    WASTE_POINT,
    WASTE,
    STOCK,
    WILD,
    DRAW_BAR,
    EYE,
    DEAL_STRIP,
    DEAL_BADGE,
    TABLE_AREA,
    START_BUTTON,
    AGAIN_BUTTONS,
    LOBBY_BUTTON,
    ART,
    rect,
    rectAt,
    inside,
    slotPoint,
    cardRectAt,
    housePoint,
    proceedButton,
    hitTest,
    lookLayout,
    hitTestLook,
  };
});
