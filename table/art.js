// The table's artwork, drawn pixel by pixel on a 2D canvas: whole-pixel
// rectangles only (no smoothing), so that every run gives the same pixels.
'use strict';

(function (root, factory) {
  root.TableArt = factory(root.TableSuits, root.TableRanks);
})(self, function (Suits, Ranks) {
  const COLOURS = {
    felt: [22, 96, 58],
    feltDark: [16, 74, 44],
    feltLine: [44, 128, 82],
    cardRed: [180, 0, 0],
    cardBlack: [51, 51, 51],
    cardFace: [255, 255, 255],
    cardEdge: [150, 150, 150],
    backBlue: [30, 64, 140],
    backLine: [74, 112, 190],
    teal: [16, 74, 80],
    khaki: [194, 176, 116],
    gold: [240, 196, 72],
    goldDark: [206, 146, 28],
    bar: [62, 62, 62],
    white: [255, 255, 255],
    wildFace: [252, 244, 222],
    wildPurple: [118, 48, 158],
  };

  function css(c, alpha) {
    const rgb = `${c[0]},${c[1]},${c[2]}`;
    return alpha === undefined ? `rgb(${rgb})` : `rgba(${rgb},${alpha})`;
  }

  class Painter {
    constructor(ctx) {
      this.ctx = ctx;
      ctx.imageSmoothingEnabled = false;
    }
    fill(x, y, w, h, colour) {
      this.ctx.fillStyle = css(colour);
      this.ctx.fillRect(x, y, w, h);
    }
    fillRect(r, colour) {
      this.fill(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, colour);
    }
    // A filled rectangle with its corner pixels cut away (radius 1 or 2).
    rounded(x, y, w, h, colour, radius) {
      const r = radius || 2;
      this.fill(x + r, y, w - 2 * r, h, colour);
      this.fill(x, y + r, w, h - 2 * r, colour);
      if (r === 2) {
        this.fill(x + 1, y + 1, w - 2, h - 2, colour);
      }
    }
    // Calls paint(dx, dy) -> colour or null for every pixel of a w x h box.
    shape(x, y, w, h, paint) {
      for (let dy = 0; dy < h; dy++) {
        for (let dx = 0; dx < w; dx++) {
          const c = paint(dx, dy);
          if (c) this.fill(x + dx, y + dy, 1, 1, c);
        }
      }
    }
    text(s, x, y, font, colour, align) {
      const ctx = this.ctx;
      ctx.font = font;
      ctx.fillStyle = css(colour);
      ctx.textAlign = align || 'left';
      ctx.textBaseline = 'alphabetic';
      ctx.fillText(s, x, y);
    }
    dim(x, y, w, h) {
      this.ctx.fillStyle = 'rgba(0,0,0,0.5)';
      this.ctx.fillRect(x, y, w, h);
    }
  }

  // ---- card corner indexes -------------------------------------------------

  const RANK_FONT = 'bold 17px TableRank';
  const INK_ALPHA = 96;

  // Renders one character and keeps the pixels covered to at least 96/255 as
  // ink, so the corner index is a clean two-colour picture (a cut at half
  // coverage would part the thin hook of the J from its stem). The box is
  // relative to the text baseline.
  function renderGlyph(ch) {
    const size = 48;
    const canvas = document.createElement('canvas');
    canvas.width = size;
    canvas.height = size;
    const ctx = canvas.getContext('2d', { willReadFrequently: true });
    ctx.font = RANK_FONT;
    ctx.fillStyle = '#000';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(ch, 12, 32);
    const data = ctx.getImageData(0, 0, size, size).data;
    let left = size, right = -1, top = size, bottom = -1;
    for (let y = 0; y < size; y++) {
      for (let x = 0; x < size; x++) {
        if (data[(y * size + x) * 4 + 3] >= INK_ALPHA) {
          left = Math.min(left, x);
          right = Math.max(right, x);
          top = Math.min(top, y);
          bottom = Math.max(bottom, y);
        }
      }
    }
    const ink = [];
    for (let y = top; y <= bottom; y++) {
      const row = [];
      for (let x = left; x <= right; x++) row.push(data[(y * size + x) * 4 + 3] >= INK_ALPHA);
      ink.push(row);
    }
    return { width: right - left + 1, height: bottom - top + 1, top: top - 32, ink };
  }

  // The ace and the ten have pictures of their own; the font draws the rest.
  const rankGlyphs = {};
  function rankGlyph(rankLetter) {
    if (!rankGlyphs[rankLetter]) {
      rankGlyphs[rankLetter] = Ranks.glyphFor(rankLetter) || renderGlyph(rankLetter);
    }
    return rankGlyphs[rankLetter];
  }

  function paintInk(p, glyph, x, y, colour) {
    for (let r = 0; r < glyph.height; r++) {
      const row = glyph.ink[r];
      let c = 0;
      while (c < glyph.width) {
        if (!row[c]) {
          c++;
          continue;
        }
        let end = c;
        while (end < glyph.width && row[end]) end++;
        p.fill(x + c, y + r, end - c, 1, colour);
        c = end;
      }
    }
  }

  // A small per-card offset of -1, 0 or 1, the same every time for a card.
  function wobble(card, salt) {
    let h = 2166136261;
    for (const ch of card + salt) h = Math.imul(h ^ ch.charCodeAt(0), 16777619) >>> 0;
    return (h % 3) - 1;
  }
  function clamp(v, lo, hi) {
    return Math.max(lo, Math.min(hi, v));
  }

  // The corner index of `card` ("QH") for the index point (x, y): the rank
  // inside x-8..x+11 / y-8..y+7, the suit inside x-8..x+9 / y+10..y+24, each
  // with blank pixels around it.
  function drawIndex(p, card, x, y) {
    const red = card[1] === 'H' || card[1] === 'D';
    const colour = red ? COLOURS.cardRed : COLOURS.cardBlack;
    const rank = rankGlyph(card[0]);
    const baseline = y + 5;
    const rx = clamp(x - 7 + wobble(card, 'rx'), x - 8, x + 11 - rank.width + 1);
    const ry = clamp(baseline + rank.top + wobble(card, 'ry'), y - 8, y + 7 - rank.height + 1);
    paintInk(p, rank, rx, ry, colour);
    const rankNumber = 'A23456789TJQK'.indexOf(card[0]) + 1;
    const suit = Suits.pictureFor(rankNumber, card[1]);
    const sx = x - 7 + wobble(card, 'sx');
    const sy = y + 11 + wobble(card, 'sy');
    paintInk(p, suit, sx, sy, colour);
  }

  // ---- cards ---------------------------------------------------------------

  function cardOutline(p, x, y, w, h, fillColour) {
    p.rounded(x, y, w, h, COLOURS.cardEdge, 2);
    p.rounded(x + 1, y + 1, w - 2, h - 2, fillColour, 2);
  }

  function drawCardFace(p, card, x, y, w, h) {
    cardOutline(p, x, y, w, h, COLOURS.cardFace);
    drawIndex(p, card, x + 13, y + 13);
    const red = card[1] === 'H' || card[1] === 'D';
    const colour = red ? COLOURS.cardRed : COLOURS.cardBlack;
    // A large pip in the middle of the card, the suit picture at three times.
    const rankNumber = 'A23456789TJQK'.indexOf(card[0]) + 1;
    const pip = Suits.pictureFor(rankNumber, card[1]);
    const scale = 3;
    const px = x + Math.floor((w - pip.width * scale) / 2);
    const py = y + 40;
    for (let r = 0; r < pip.height; r++) {
      for (let c = 0; c < pip.width; c++) {
        if (pip.ink[r][c]) p.fill(px + c * scale, py + r * scale, scale, scale, colour);
      }
    }
  }

  function drawCardBack(p, x, y, w, h) {
    cardOutline(p, x, y, w, h, COLOURS.white);
    const ix = x + 3, iy = y + 3, iw = w - 6, ih = h - 6;
    p.shape(ix, iy, iw, ih, (dx, dy) => {
      if (dx === 0 || dy === 0 || dx === iw - 1 || dy === ih - 1) return COLOURS.backLine;
      return (dx + dy) % 6 === 0 || (dx - dy + 600) % 6 === 0 ? COLOURS.backLine : COLOURS.backBlue;
    });
  }

  // The wild card's ornament: a gold lozenge with a purple heart and a light
  // centre, w x h pixels.
  function drawOrnament(p, x, y, w, h) {
    const cx = w / 2, cy = h / 2;
    p.shape(x, y, w, h, (dx, dy) => {
      const u = Math.abs(dx + 0.5 - cx) / cx;
      const v = Math.abs(dy + 0.5 - cy) / cy;
      const d = u + v;
      if (d > 1) return null;
      if (d > 0.86) return [150, 96, 16];
      if (d > 0.62) return [232, 178, 44];
      if (d > 0.26) return COLOURS.wildPurple;
      return [250, 222, 130];
    });
  }

  function drawWildCard(p, x, y, w, h) {
    cardOutline(p, x, y, w, h, COLOURS.wildFace);
    const frame = w >= 40 ? 3 : 1;
    p.shape(x + frame + 1, y + frame + 1, w - 2 * frame - 2, h - 2 * frame - 2, (dx, dy) => {
      const fw = w - 2 * frame - 2, fh = h - 2 * frame - 2;
      return dx === 0 || dy === 0 || dx === fw - 1 || dy === fh - 1 ? COLOURS.wildPurple : null;
    });
    if (w >= 40) {
      drawOrnament(p, x + Math.floor((w - 27) / 2), y + Math.floor((h - 34) / 2), 27, 34);
    } else {
      drawOrnament(p, x + Math.floor((w - 13) / 2), y + Math.floor((h - 17) / 2), 13, 17);
    }
  }

  // ---- table pieces --------------------------------------------------------

  // The golden draw bar on the stock: a light upper half over a darker one.
  function drawDrawBar(p, r, variant) {
    const light = variant === 'drawb' ? [255, 232, 150] : [250, 212, 92];
    const dark = variant === 'drawb' ? [226, 170, 52] : [204, 142, 24];
    const w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    p.rounded(r.left, r.top, w, h, [112, 72, 8], 1);
    p.fill(r.left + 1, r.top + 1, w - 2, 5, light);
    p.fill(r.left + 1, r.top + 6, w - 2, h - 7, dark);
    // Three small arrows pointing at the waste.
    for (let k = 0; k < 3; k++) {
      const ax = r.left + 11 + 7 * k;
      for (let i = 0; i < 3; i++) p.fill(ax + i, r.top + 3 + i, 1, 7 - 2 * i, [112, 72, 8]);
    }
  }

  function drawEye(p, r) {
    p.shape(r.left, r.top, 17, 17, (dx, dy) => {
      const x = dx - 8, y = dy - 8;
      const lid = (x * x) / 72 + (y * y) / 30;
      const iris = x * x + y * y;
      if (lid > 1.12) return null;
      if (lid > 0.8) return [20, 36, 72];
      if (iris <= 2) return [8, 8, 24];
      if (iris <= 12) return [40, 112, 200];
      return COLOURS.white;
    });
  }

  // The deal marker: the edge of the dealt deck, or a small badge.
  function drawDealMarker(p, variant, strip, badge) {
    if (variant === 'dealb') {
      p.fill(badge.left, badge.top, 7, 7, [120, 70, 10]);
      p.fill(badge.left + 1, badge.top + 1, 5, 5, COLOURS.gold);
      p.fill(badge.left + 3, badge.top + 2, 1, 3, [120, 70, 10]);
      p.fill(badge.left + 2, badge.top + 3, 3, 1, [120, 70, 10]);
      return;
    }
    const greys = [250, 176, 236, 150, 222, 112];
    const height = strip.bottom - strip.top + 1;
    greys.forEach((g, i) => p.fill(strip.left + i, strip.top, 1, height, [g, g, g]));
    for (let y = strip.top + 4; y < strip.bottom; y += 9) p.fill(strip.left, y, 6, 1, [120, 86, 30]);
  }

  // The table's emblem: khaki peaks on a dark teal plaque.
  function drawEmblem(p, cx, cy) {
    const w = 46, h = 30, x = cx - 23, y = cy - 15;
    p.rounded(x, y, w, h, COLOURS.khaki, 2);
    p.rounded(x + 2, y + 2, w - 4, h - 4, COLOURS.teal, 1);
    const peaks = [{ x: cx - 12, top: cy - 3 }, { x: cx + 12, top: cy - 3 }, { x: cx, top: cy - 10 }];
    const base = cy + 9;
    p.shape(x + 3, y + 3, w - 6, h - 6, (dx, dy) => {
      const px = x + 3 + dx, py = y + 3 + dy;
      if (py > base) return null;
      for (const k of peaks) {
        const half = py - k.top;
        if (half >= 0 && Math.abs(px - k.x) <= half) {
          return Math.abs(px - k.x) === half || py === base ? [236, 224, 176] : COLOURS.khaki;
        }
      }
      return null;
    });
    p.fill(cx - 1, cy - 13, 3, 2, [236, 224, 176]);
  }

  // The white house on dark grey, 23 x 23.
  function drawHouse(p, x, y) {
    p.fill(x, y, 23, 23, COLOURS.bar);
    p.shape(x, y, 23, 23, (dx, dy) => {
      if (dy >= 3 && dy <= 11 && Math.abs(dx - 11) <= dy - 2) return COLOURS.white;
      if (dy >= 12 && dy <= 19 && dx >= 5 && dx <= 17) {
        return dx >= 10 && dx <= 12 && dy >= 14 ? COLOURS.bar : COLOURS.white;
      }
      return null;
    });
  }

  // The red downward gem on white that marks the next click, 23 x 23.
  function drawGem(p, x, y) {
    p.fill(x, y, 23, 23, COLOURS.white);
    p.shape(x, y, 23, 23, (dx, dy) => {
      const cx = dx - 11;
      if (dy >= 3 && dy <= 7) {
        if (Math.abs(cx) > 6 + (dy - 3)) return null;
        if (dy === 3) return [255, 130, 130];
        return Math.abs(cx) <= 2 ? [255, 90, 90] : [226, 30, 30];
      }
      if (dy >= 8 && dy <= 20) {
        const half = 10 - Math.floor(((dy - 8) * 10) / 12);
        if (Math.abs(cx) > half) return null;
        if (dy === 8) return [150, 0, 0];
        return cx < 0 ? [200, 12, 12] : [160, 0, 0];
      }
      return null;
    });
  }

  // ---- buttons -------------------------------------------------------------

  // A button face from top to bottom through the given colours, with a dark
  // rim; text centred in it.
  function drawButton(p, r, rim, bands, label, font, textColour, textDy) {
    const w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    p.rounded(r.left, r.top, w, h, rim, 2);
    const inner = h - 4;
    bands.forEach((c, i) => {
      const y0 = r.top + 2 + Math.floor((inner * i) / bands.length);
      const y1 = r.top + 2 + Math.floor((inner * (i + 1)) / bands.length);
      p.fill(r.left + 2, y0, w - 4, y1 - y0, c);
    });
    if (label) {
      const x = r.left + Math.floor(w / 2);
      const y = r.top + Math.floor(h / 2) + (textDy || 0);
      p.text(label, x, y, font, textColour, 'center');
    }
  }

  return {
    COLOURS,
    Painter,
    rankGlyph,
    drawIndex,
    drawCardFace,
    drawCardBack,
    drawWildCard,
    drawOrnament,
    drawDrawBar,
    drawEye,
    drawDealMarker,
    drawEmblem,
    drawHouse,
    drawGem,
    drawButton,
    css,
  };
});
