// The page: draws the current screen on one canvas and turns clicks into
// moves of the session (rules.js). Everything is redrawn after each click.
'use strict';

(function () {
  const { Painter, COLOURS } = TableArt;
  const Art = TableArt;
  const L = TableLayout;

  const options = TableOptions.parseOptions(location.search, () =>
    crypto.getRandomValues(new Uint32Array(1))[0],
  );
  const session = new TableRules.Session(options);
  if (session.screen === 'table') for (const move of options.moves) session.click(move);
  const variant = options.variant;
  const canvas = document.getElementById('page');
  const painter = new Painter(canvas.getContext('2d'));
  const HEADER = 64;
  const UI_FONT = 'TableSans';
  // Another game's look, when the address asks for one (options.js).
  const look = options.look;
  let deckLoading = 0;
  const geometry = look ? L.lookLayout(look) : null;
  const deck = look && look.deck ? loadDeck(look.deck) : null;
  let ground = null;

  // The deck's pictures, named as PySolFC's card sets name them; a picture
  // that does not load is drawn with the table's own art instead.
  function loadDeck(folder) {
    const pictures = {};
    const load = (name, file) => {
      const image = new Image();
      deckLoading++;
      const settle = () => {
        deckLoading--;
        draw();
      };
      image.onload = () => {
        pictures[name] = image;
        settle();
      };
      image.onerror = settle;
      image.src = `${folder}/${file}`;
    };
    for (let r = 0; r < 13; r++) {
      for (const suit of TableDeal.SUITS) {
        load(TableDeal.RANKS[r] + suit, `${String(r + 1).padStart(2, '0')}${suit.toLowerCase()}.png`);
      }
    }
    load('back', 'back01.png');
    return pictures;
  }

  function drawPicture(p, image, r) {
    const ctx = p.ctx;
    ctx.save();
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(image, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    ctx.restore();
  }

  function drawLookFace(p, card, r) {
    if (deck && deck[card]) drawPicture(p, deck[card], r);
    else Art.drawCardFace(p, card, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
  }

  function drawLookBack(p, r) {
    if (deck && deck.back) drawPicture(p, deck.back, r);
    else Art.drawCardBack(p, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
  }

  // A seeded random sequence, so that the same address gives the same
  // picture on every run.
  function random(seed) {
    let state = seed >>> 0;
    return () => {
      state = (state * 1664525 + 1013904223) >>> 0;
      return state / 4294967296;
    };
  }

  // The ground under the cards, drawn once for each page size: a gradient, or
  // a made-up photograph (a sky, hills and soft blotches with grain).
  function makeGround(w, h) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const ctx = c.getContext('2d');
    if (look.ground === 'gradient') {
      const g = ctx.createLinearGradient(0, 0, w, h);
      g.addColorStop(0, 'rgb(24,70,120)');
      g.addColorStop(1, 'rgb(150,60,96)');
      ctx.fillStyle = g;
      ctx.fillRect(0, 0, w, h);
    } else if (look.ground === 'photo') {
      const next = random(20240613);
      const sky = ctx.createLinearGradient(0, 0, 0, h);
      sky.addColorStop(0, 'rgb(96,140,196)');
      sky.addColorStop(0.55, 'rgb(214,180,140)');
      sky.addColorStop(1, 'rgb(70,96,52)');
      ctx.fillStyle = sky;
      ctx.fillRect(0, 0, w, h);
      for (let i = 0; i < 140; i++) {
        const x = next() * w, y = next() * h, radius = 10 + next() * 90;
        const blot = ctx.createRadialGradient(x, y, 0, x, y, radius);
        const rgb = [40 + next() * 180, 60 + next() * 150, 30 + next() * 140].map(Math.round);
        blot.addColorStop(0, `rgba(${rgb.join(',')},0.55)`);
        blot.addColorStop(1, `rgba(${rgb.join(',')},0)`);
        ctx.fillStyle = blot;
        ctx.fillRect(x - radius, y - radius, 2 * radius, 2 * radius);
      }
      const pixels = ctx.getImageData(0, 0, w, h);
      for (let i = 0; i < pixels.data.length; i += 4) {
        const grain = (next() - 0.5) * 36;
        for (let k = 0; k < 3; k++) pixels.data[i + k] += grain;
      }
      ctx.putImageData(pixels, 0, 0);
    } else {
      ctx.fillStyle = Art.css(COLOURS.felt);
      ctx.fillRect(0, 0, w, h);
    }
    return c;
  }

  function drawLookTable(p) {
    const g = session.game;
    const w = canvas.width - L.SIDEBAR_WIDTH, h = canvas.height - HEADER - 2;
    if (!ground || ground.width !== w || ground.height !== h) ground = makeGround(w, h);
    p.ctx.drawImage(ground, 0, HEADER + 2);
    const places = { card: geometry.card, slots: [], stock: null, waste: geometry.waste, wild: null };
    for (let row = 3; row >= 0; row--) {
      for (let col = 9; col >= 0; col--) {
        const card = g.cardAt(row, col);
        if (!card) continue;
        const r = geometry.slot(row, col);
        if (g.isFaceUp(row, col)) drawLookFace(p, card, r);
        else drawLookBack(p, r);
        places.slots.push({ row, col, rect: r });
      }
    }
    if (g.stock.length > 0) {
      drawLookBack(p, geometry.stock);
      places.stock = geometry.stock;
    }
    const top = g.wasteTop();
    const wr = geometry.waste;
    const cw = geometry.card.width, ch = geometry.card.height;
    if (top === TableRules.WILD) Art.drawWildCard(p, wr.left, wr.top, cw, ch);
    else drawLookFace(p, top, wr);
    if (g.wildsLeft > 0) {
      Art.drawWildCard(p, geometry.wild.left, geometry.wild.top, cw, ch);
      places.wild = geometry.wild;
    }
    // For tests: where every card shows, read from the page.
    canvas.dataset.places = JSON.stringify(places);
  }

  function pageWidth() {
    return canvas.width;
  }

  function drawChrome(p, withHouse) {
    const w = canvas.width, h = canvas.height;
    p.fill(0, 0, w, h, COLOURS.felt);
    p.fill(0, 0, w, HEADER, [14, 58, 36]);
    p.fill(0, HEADER, w, 2, [196, 160, 64]);
    p.text('TriPeaks practice', 24, 40, `bold 22px ${UI_FONT}`, [244, 232, 190]);
    const g = session.game;
    p.text(`Deal ${g.seed}`, 300, 30, `bold 13px ${UI_FONT}`, [214, 230, 214]);
    p.text(
      `Won ${session.won}   Lost ${session.lost}   Misclicks ${session.misclicks}`,
      300, 50, `bold 13px ${UI_FONT}`, [214, 230, 214],
    );
    // The dark bar on the right edge carries the house icon.
    p.fill(w - L.SIDEBAR_WIDTH, 0, L.SIDEBAR_WIDTH, h, COLOURS.bar);
    if (withHouse) Art.drawHouse(p, w - L.HOUSE.right - L.HOUSE.size, L.HOUSE.top);
  }

  function drawTable(p) {
    if (look) {
      drawLookTable(p);
      return;
    }
    const g = session.game;
    const a = L.TABLE_AREA;
    p.fillRect(a, COLOURS.feltLine);
    p.fill(a.left + 1, a.top + 1, a.right - a.left - 1, a.bottom - a.top - 1, COLOURS.felt);
    for (let row = 3; row >= 0; row--) {
      for (let col = 9; col >= 0; col--) {
        const card = g.cardAt(row, col);
        if (!card) continue;
        const r = L.cardRectAt(L.slotPoint(row, col));
        if (g.isFaceUp(row, col)) Art.drawCardFace(p, card, r.left, r.top, L.CARD.width, L.CARD.height);
        else Art.drawCardBack(p, r.left, r.top, L.CARD.width, L.CARD.height);
      }
    }
    const s = L.STOCK;
    if (g.stock.length > 0) {
      Art.drawCardBack(p, s.left, s.top, L.CARD.width, L.CARD.height);
      Art.drawDrawBar(p, L.DRAW_BAR, variant.draw);
      p.fill(s.left + 18, s.top + 62, 26, 14, COLOURS.backBlue);
      const count = String(g.stock.length);
      p.text(count, s.left + 31, s.top + 74, `bold 11px ${UI_FONT}`, COLOURS.white, 'center');
    } else {
      // The empty stock place: an outline with the eye; clicking it ends the deal.
      p.rounded(s.left, s.top, L.CARD.width, L.CARD.height, COLOURS.feltLine, 2);
      p.rounded(s.left + 2, s.top + 2, L.CARD.width - 4, L.CARD.height - 4, COLOURS.feltDark, 2);
      Art.drawEye(p, L.EYE);
    }
    const top = g.wasteTop();
    const wr = L.WASTE;
    if (top === TableRules.WILD) Art.drawWildCard(p, wr.left, wr.top, L.CARD.width, L.CARD.height);
    else Art.drawCardFace(p, top, wr.left, wr.top, L.CARD.width, L.CARD.height);
    if (g.wildsLeft > 0) {
      Art.drawWildCard(p, L.WILD.left, L.WILD.top, L.CARD.width, L.CARD.height);
      if (g.wildsLeft > 1) {
        const font = `bold 12px ${UI_FONT}`;
        p.text(`x${g.wildsLeft}`, L.WILD.right + 6, L.WILD.top + 12, font, COLOURS.gold);
      }
    }
    if (!g.started) Art.drawDealMarker(p, variant.deal, L.DEAL_STRIP, L.DEAL_BADGE);
    Art.drawEmblem(p, L.EMBLEM.x, L.EMBLEM.y);
  }

  function drawAgainButton(p) {
    const look = variant.again[5];
    const hover = variant.again[6] === 'b';
    const r = L.AGAIN_BUTTONS[look];
    if (look === '6') {
      const bands = hover
        ? [[255, 240, 160], [255, 226, 120], [250, 206, 84], [236, 184, 60]]
        : [[252, 226, 128], [246, 208, 90], [236, 186, 58], [216, 160, 36]];
      Art.drawButton(p, r, [120, 76, 10], bands, 'Play Again', `bold 20px ${UI_FONT}`, [92, 48, 0], 7);
    } else if (look === '5') {
      const bands = hover
        ? [[236, 200, 120], [222, 176, 84], [206, 150, 52]]
        : [[214, 172, 92], [196, 146, 56], [176, 122, 30]];
      Art.drawButton(p, r, [70, 40, 0], bands, 'PLAY AGAIN', `bold 17px ${UI_FONT}`, [255, 255, 255], 6);
    } else {
      const bands = hover ? [[250, 224, 110], [240, 196, 70]] : [[238, 200, 80], [222, 170, 44]];
      Art.drawButton(p, r, [96, 60, 6], bands, null);
      p.text('Play Again', r.left + 120, r.top + 31, `bold 18px ${UI_FONT}`, [70, 36, 0], 'center');
      // A round arrow in a dark disc at the left of the face.
      const cx = r.left + 34, cy = r.top + 23;
      const light = hover ? [255, 246, 200] : [250, 232, 170];
      p.shape(cx - 17, cy - 17, 35, 35, (dx, dy) => {
        const x = dx - 17, y = dy - 17, d = x * x + y * y;
        if (d > 289) return null;
        if (d >= 64 && d <= 144 && !(x > 0 && y < 0 && x > -y)) return light;
        return hover ? [124, 70, 4] : [104, 56, 0];
      });
      p.shape(cx + 6, cy - 13, 9, 9, (dx, dy) => (dx >= dy ? light : null));
    }
  }

  function drawBetween(p) {
    drawChrome(p, true);
    drawTable(p);
    p.dim(0, 0, canvas.width - L.SIDEBAR_WIDTH, canvas.height);
    const panel = L.rect(200, 262, 620, 440);
    p.fillRect(panel, [120, 84, 20]);
    const pw = panel.right - panel.left + 1, ph = panel.bottom - panel.top + 1;
    p.fill(panel.left + 3, panel.top + 3, pw - 6, ph - 6, [250, 242, 220]);
    let heading = 'Ready for a deal?';
    if (session.screen === 'between') {
      const headings = { won: 'You cleared the table!', lost: 'No more plays' };
      heading = headings[session.lastResult] || 'Another deal?';
    }
    p.text(heading, 410, 300, `bold 20px ${UI_FONT}`, [80, 50, 10], 'center');
    if (session.screen === 'start') {
      Art.drawButton(p, L.START_BUTTON, [110, 60, 0],
        [[236, 164, 28], [232, 156, 22], [226, 148, 16], [218, 138, 10]],
        'DEAL', `bold 20px ${UI_FONT}`, [255, 250, 230], 7);
    } else {
      drawAgainButton(p);
    }
  }

  function drawInterstitial(p) {
    const w = canvas.width, h = canvas.height;
    p.fill(0, 0, w, h, [30, 36, 54]);
    p.fill(0, 0, w, 4, [70, 110, 200]);
    p.text('Intermission', 60, 90, `bold 28px ${UI_FONT}`, [220, 226, 240]);
    const note = 'Stretch your fingers; the next deal is waiting.';
    p.text(note, 60, 122, `bold 14px ${UI_FONT}`, [160, 170, 196]);
    for (let k = 0; k < 5; k++) Art.drawCardBack(p, 70 + 26 * k, 250 - 6 * (k % 3), 62, 84);
    const b = L.proceedButton(variant.proceed, pageWidth());
    const second = variant.proceed.endsWith('b');
    const f = b.face;
    const fw = f.right - f.left + 1, fh = f.bottom - f.top + 1;
    p.rounded(f.left, f.top, fw, fh, second ? [14, 44, 120] : [20, 70, 170], 2);
    p.fill(f.left + 2, f.top + 2, fw - 4, fh - 4, second ? [24, 70, 168] : [34, 100, 214]);
    const label = variant.proceed.startsWith('continuegame')
      ? 'CONTINUE GAME'
      : variant.proceed.startsWith('backtogame')
        ? 'BACK TO GAME'
        : 'CONTINUE';
    // The label is centred in the button; the wider CONTINUE GAME button
    // keeps room for its arrow on the left.
    const wide = variant.proceed.startsWith('continuegame');
    const size = (second ? 11 : 12) - (wide ? 1 : 0);
    const centre = Math.floor((f.left + f.right + 1) / 2) + (wide ? 8 : 0);
    const ctx = p.ctx;
    ctx.save();
    ctx.letterSpacing = second ? '2px' : '1px';
    const baseline = b.word.y + Math.floor(size * 0.36);
    p.text(label, centre, baseline, `bold ${size}px ${UI_FONT}`, COLOURS.white, 'center');
    ctx.restore();
    if (variant.proceed.startsWith('continuegame')) {
      // A play arrow in the left part of the wider button.
      const arrow = (dx, dy) => (dx <= Math.min(dy, 12 - dy) ? COLOURS.white : null);
      p.shape(f.left + 12, b.word.y - 6, 8, 13, arrow);
    }
  }

  function drawLobby(p) {
    drawChrome(p, true);
    p.fill(180, 150, 480, 280, [14, 58, 36]);
    p.text('Welcome to the practice table', 420, 220, `bold 22px ${UI_FONT}`, [244, 232, 190], 'center');
    const rule = 'Clear the three peaks, one rank up or down.';
    p.text(rule, 420, 260, `bold 14px ${UI_FONT}`, [200, 220, 200], 'center');
    const bands = [[236, 164, 28], [218, 138, 10]];
    const font = `bold 22px ${UI_FONT}`;
    Art.drawButton(p, L.LOBBY_BUTTON, [110, 60, 0], bands, 'PLAY', font, [255, 250, 230], 8);
  }

  // Small pictures for the assistant's own display, and every card face, on
  // white.
  function drawArt(p) {
    p.fill(0, 0, canvas.width, canvas.height, COLOURS.white);
    Art.drawGem(p, L.ART.gem.x, L.ART.gem.y);
    Art.drawCardBack(p, L.ART.back.x, L.ART.back.y, 25, 39);
    Art.drawWildCard(p, L.ART.wild.x, L.ART.wild.y, 25, 39);
    const c = L.ART.cards;
    for (let s = 0; s < 4; s++) {
      for (let r = 0; r < 13; r++) {
        const card = TableDeal.RANKS[r] + TableDeal.SUITS[s];
        Art.drawCardFace(p, card, c.x + c.dx * r, c.y + c.dy * s, L.CARD.width, L.CARD.height);
      }
    }
  }

  function draw() {
    const p = painter;
    switch (session.screen) {
      case 'table':
        drawChrome(p, true);
        drawTable(p);
        break;
      case 'start':
      case 'between':
        drawBetween(p);
        break;
      case 'interstitial':
        drawInterstitial(p);
        break;
      case 'lobby':
        drawLobby(p);
        break;
      default:
        drawArt(p);
    }
    // While the deck's pictures load the title says so, for tests that wait
    // for the whole deck.
    document.title = session.title() + (deckLoading > 0 ? ' | loading deck' : '');
  }

  function fitToWindow() {
    const least = geometry ? geometry.page : L.PAGE;
    const w = Math.max(L.PAGE.width, least.width, window.innerWidth);
    const h = Math.max(L.PAGE.height, least.height, window.innerHeight);
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      painter.ctx.imageSmoothingEnabled = false;
    }
    draw();
  }

  canvas.addEventListener('click', (event) => {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor(event.clientX - r.left);
    const y = Math.floor(event.clientY - r.top);
    const hit =
      look && session.screen === 'table'
        ? L.hitTestLook(session, geometry, x, y)
        : L.hitTest(session, x, y, pageWidth(), variant);
    session.click(hit);
    draw();
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  window.addEventListener('resize', fitToWindow);

  window.tableSession = session;
  Promise.all([
    document.fonts.load('bold 17px TableRank'),
    document.fonts.load(`bold 16px ${UI_FONT}`),
  ]).finally(fitToWindow);
})();
