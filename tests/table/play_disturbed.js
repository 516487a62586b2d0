// The assistant auto-plays the practice table while the desktop does not
// cooperate: other programs' windows over the game, the user's mouse on
// another window, the browser moved, zoomed, minimised or closed, two tables.
// Each scenario runs tallowin-play --auto at speed 2 with press-witness
// recording every button press on the display, disturbs the game once play
// runs, and checks afterwards:
//   - every press the witness saw landed on the table's window (a table's,
//     with two), none on another program's, the root or an InputOnly window;
//   - the page's title counts no misclick;
//   - tallowin-play said what it was doing (the status the scenario expects
//     while disturbed) and counted no click outside the game window;
//   - play went on once the disturbance ended (new presses on the table and
//     a changed title), or, for a closed browser, stopped with no press after.
//   node play_disturbed.js REPOSITORY TALLOWIN_PLAY PRESS_WITNESS DESKTOP_ACTOR XTEST_CLICK [NAME...]
'use strict';
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { windowGeometry, openTable } = require('./driver.js');
const { sleep, waitFor, launch, startPlayer, scoreOf, summaryOf } = require('../support/live_play.js');

const [repo, player, witnessProgram, actor, clicker, ...only] = process.argv.slice(2);
const L = require(path.join(repo, 'table/layout.js'));

const COVERED = 'Game partly hidden: move the window away';
const ELSEWHERE = 'Auto-play stopped: another window took a press';
const WAIT_PLAY_MS = 40000;
const WAIT_RESUME_MS = 45000;

function alive(window) {
  try {
    execFileSync('xwininfo', ['-id', window], { stdio: 'ignore' });
    return true;
  } catch (e) {
    return false;
  }
}

// The title, or '' once the window is gone (it may go between any two calls).
function safeTitle(window) {
  try {
    const out = execFileSync('xprop', ['-id', window, 'WM_NAME'],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const m = /= "(.*)"\s*$/.exec(out);
    return m ? m[1] : '';
  } catch (e) {
    return '';
  }
}

function mapState(window) {
  const out = execFileSync('xwininfo', ['-id', window], { encoding: 'utf8' });
  return /Map State:\s+(\w+)/.exec(out)[1];
}

// Page points to screen points for a table's page.
function onScreen(table, r) {
  const g = windowGeometry(table.window);
  return { x: g.x + r.x, y: g.y + r.y, width: r.width, height: r.height };
}

// A thin strip over the front row's click points. The assistant clicks a
// card at the point it reads the card's corner index at, so the strip takes
// the middle rows of those pixels and leaves the rest of every card, and every
// other row, uncovered.
function frontRowStrip() {
  const first = L.slotPoint(0, 0);
  const last = L.slotPoint(0, 9);
  return { x: first.x - 6, y: first.y - 2, width: last.x - first.x + 13, height: 5 };
}

// The scenario's view of the run: the table(s), the witness, the player.
class Context {
  constructor(tables, witness, play) {
    this.tables = tables;
    this.witness = witness;
    this.play = play;
    this.problems = [];
    this.notes = [];
    this.marks = {};
    this.helpers = [];
    this.titles = [];
  }
  // Keeps every change of the tables' titles, with its time.
  watchTitles() {
    const last = {};
    const poll = () => {
      for (const t of this.tables) {
        const title = safeTitle(t.window);
        if (title && title !== last[t.window]) {
          last[t.window] = title;
          this.titles.push({ at: Date.now(), window: t.window, title });
        }
      }
    };
    poll();
    const timer = setInterval(poll, 100);
    return () => clearInterval(timer);
  }
  fail(text) {
    this.problems.push(text);
  }
  note(text) {
    this.notes.push(text);
  }
  mark(name) {
    this.marks[name] = Date.now();
  }
  presses() {
    return this.witness.lines
      .filter((l) => l.line.startsWith('{"kind":"button"'))
      .map((l) => JSON.parse(l.line));
  }
  keys(since = 0) {
    return this.witness.lines
      .filter((l) => l.line.startsWith('{"kind":"key"'))
      .map((l) => JSON.parse(l.line))
      .filter((k) => k.wall >= since);
  }
  tablePresses(since = 0) {
    const ids = this.tables.map((t) => Number(t.window));
    return this.presses().filter((p) => p.wall >= since && ids.includes(Number(p.client)));
  }
  statuses(since = 0, until = Infinity) {
    return this.play.lines
      .filter((l) => l.at >= since && l.at <= until)
      .map((l) => /^\s*[\d.]+s {2}(.*)$/.exec(l.line))
      .filter(Boolean)
      .map((m) => m[1])
      .filter((s) => !/^(read |press at |hint: )/.test(s));
  }
  // The player's own lines (with --verbose: its presses) between two times.
  verbose(since, until) {
    return this.play.lines.filter((l) => l.at >= since && l.at <= until).map((l) => l.line.trim());
  }
  helper(args) {
    const run = launch(actor, args);
    this.helpers.push(run);
    return run;
  }
  async runHelper(args) {
    const run = this.helper(args);
    const code = await run.exited;
    if (code !== 0) this.fail(`desktop-actor ${args.join(' ')}: ${code} ${run.text.trim()}`);
    return run;
  }
  // Play went on after the mark: new presses on the table and a title that
  // moved on.
  async expectResumed(markName, table = this.tables[0]) {
    const since = this.marks[markName];
    const before = safeTitle(table.window);
    const ok = await waitFor(
      () => this.tablePresses(since).length >= 3 && safeTitle(table.window) !== before,
      WAIT_RESUME_MS,
    );
    if (!ok) {
      this.fail(`play did not go on after ${markName}: ${this.tablePresses(since).length} presses on the table, ` +
        `title "${safeTitle(table.window)}" (was "${before}")`);
    } else {
      this.note(`resumed after ${markName}`);
    }
  }
  async expectStatus(pattern, since, what) {
    const ok = await waitFor(() => this.statuses(since).some((s) => pattern.test(s)), 15000);
    if (!ok) this.fail(`no status ${pattern} ${what}; said: ${JSON.stringify([...new Set(this.statuses(since))])}`);
  }
}

// Another program's window of the kind (desktop-actor's) over the front
// row's click points for six seconds: the player says the game is partly
// hidden, presses nothing under the window, and plays on once it is gone,
// saying so.
function coverScenario(name, kind, seed) {
  return {
    name,
    seed,
    async disturb(ctx) {
      const strip = onScreen(ctx.tables[0], frontRowStrip());
      const cover = ctx.helper(['window', kind, strip.x, strip.y, strip.width, strip.height, 6].map(String));
      if (!(await waitFor(() => /mapped/.test(cover.text), 5000))) return ctx.fail(`no ${kind} window`);
      if (/mapped-below/.test(cover.text)) return ctx.fail(`the ${kind} window stayed under the game`);
      ctx.mark('covered');
      const id = /mapped (0x[0-9a-f]+)/.exec(cover.text)[1];
      // A program's window that comes up takes the focus.
      if (kind === 'normal' || kind === 'undecorated') await ctx.runHelper(['activate', id]);
      const g = windowGeometry(id);
      ctx.note(`${kind} window ${id} at ${g.x},${g.y} ${g.width}x${g.height} over the click points of the row at ` +
        `y ${strip.y + 2}, x ${strip.x + 6} to ${strip.x + strip.width - 7}`);
      await ctx.expectStatus(new RegExp(COVERED), ctx.marks.covered, `while the ${kind} window lay over the cards`);
      await cover.exited;
      ctx.mark('uncovered');
      const under = ctx.tablePresses(ctx.marks.covered).filter((p) => p.wall < ctx.marks.uncovered);
      ctx.note(`presses on the table while covered: ${JSON.stringify(under.map((p) => [p.x, p.y]))}`);
      await ctx.expectResumed('uncovered');
      const last = ctx.statuses(ctx.marks.uncovered).pop();
      if (last === COVERED || (last === undefined && ctx.statuses().pop() === COVERED)) {
        ctx.fail(`still saying "${COVERED}" after the window was gone and play went on`);
      }
    },
  };
}

// Another program maps a small window right under the pointer a few
// milliseconds after it came to rest over the table, again and again (its
// windows read core button events, or with ['xi2'] the input extension's, as
// browsers and GTK programs do). It may get a press (a window manager's
// replay of it): then the player counts it outside and stops, saying so; it
// never gets a completed click. Checked by the other program's own log.
function ambushScenario(name, seed, options) {
  return {
    name,
    seed,
    async disturb(ctx) {
      const page = onScreen(ctx.tables[0], { x: 0, y: 0, width: L.PAGE.width, height: L.PAGE.height });
      ctx.mark('ambush');
      const ambush = ctx.helper(['ambush', page.x, page.y, page.width, page.height, 20, seed, ...options].map(String));
      const code = await ambush.exited;
      if (code !== 0) ctx.fail(`desktop-actor ambush: ${code} ${ambush.text.trim()}`);
      const sprung = (ambush.text.match(/^ambush/gm) || []).length;
      const presses = (ambush.text.match(/^press /gm) || []).length;
      const inside = (ambush.text.match(/^release .* inside$/gm) || []).length;
      ctx.note(`${sprung} windows under the pointer, ${presses} presses on them, ${inside} completed clicks`);
      if (sprung === 0) ctx.fail('no window came up under the pointer');
      if (inside > 0) ctx.fail(`${inside} clicks completed on the other program's window`);
      ctx.elsewhereAllowed = true;
      ctx.expectedElsewhere = presses;
      if (presses > 0) {
        await ctx.expectStatus(new RegExp(`^${ELSEWHERE}$`), ctx.marks.ambush, 'after a press went to it');
      } else {
        ctx.mark('quiet');
        await ctx.expectResumed('quiet');
      }
    },
  };
}

// The scenarios, most telling first. `disturb` acts once play runs and
// checks what must follow; `pressOn` names the windows a press may land on
// (the tables by default); `stopped` marks the time after which no press at
// all may come.
const scenarios = [
  coverScenario('override-redirect window over the click points', 'override', 21),
  coverScenario('normal window without a frame over the click points', 'undecorated', 20),
  // Its title bar hides the front row's corners too.
  coverScenario('framed normal window over the click points', 'normal', 22),
  {
    name: 'notifications popping up over the table',
    seed: 23,
    async disturb(ctx) {
      const page = onScreen(ctx.tables[0], { x: 0, y: 0, width: L.PAGE.width, height: L.PAGE.height });
      ctx.mark('popups');
      const popups = ctx.helper(['popups', page.x, page.y, page.width, page.height, 10, 900, 1400, 7].map(String));
      await popups.exited;
      ctx.note(`${(popups.text.match(/^popup/gm) || []).length} popups`);
      ctx.mark('quiet');
      // A pop-up that a replayed press went to stops play, saying so; the
      // press is counted (checked with every press below).
      if (ctx.statuses().includes(ELSEWHERE)) {
        ctx.note('a pop-up took a press: auto-play stopped and said so');
        ctx.elsewhereAllowed = true;
      } else {
        await ctx.expectResumed('quiet');
      }
    },
  },
  coverScenario('InputOnly window over the click points', 'inputonly', 24),
  ambushScenario('a window that comes up under the resting pointer', 32, []),
  ambushScenario('a window reading XI2 events that comes up under the resting pointer', 33, ['xi2']),
  {
    name: "the user's mouse on another window",
    seed: 25,
    async disturb(ctx) {
      // Another program's window beside the table, the mouse wandering on it.
      const area = { x: 940, y: 700, width: 300, height: 260 };
      const other = ctx.helper(['window', 'override', area.x, area.y, area.width, area.height, 0].map(String));
      await waitFor(() => /mapped/.test(other.text), 5000);
      ctx.mark('wander');
      await ctx.runHelper(['wander', area.x, area.y, area.width, area.height, 8, 200, 5].map(String));
      ctx.mark('still');
      await ctx.expectResumed('still');
      await other.stop();
    },
  },
  {
    name: 'the game window moved by 100 px',
    seed: 26,
    async disturb(ctx) {
      const before = windowGeometry(ctx.tables[0].window);
      ctx.mark('moved');
      await ctx.runHelper(['move', ctx.tables[0].window, '100', '0']);
      await waitFor(() => windowGeometry(ctx.tables[0].window).x !== before.x, 5000);
      const after = windowGeometry(ctx.tables[0].window);
      ctx.note(`page from ${before.x},${before.y} to ${after.x},${after.y}`);
      if (after.x - before.x !== 100 || after.y !== before.y) {
        ctx.fail(`the window moved from ${before.x},${before.y} to ${after.x},${after.y}`);
      }
      await ctx.expectResumed('moved');
    },
  },
  {
    name: 'the page zoomed in',
    seed: 27,
    async disturb(ctx) {
      const window = ctx.tables[0].window;
      await ctx.runHelper(['activate', window]);
      ctx.mark('zoomed');
      execFileSync(clicker, ['--ctrl', 'equal']);
      // The witness saw the zoom-in reach the page, then the assistant's reset.
      const zoomIn = () => ctx.keys(ctx.marks.zoomed).find((k) => k.key === 'equal');
      const reset = () => zoomIn() && ctx.keys(zoomIn().wall).find((k) => k.key === '0' && k.wall > zoomIn().wall);
      if (!(await waitFor(() => reset(), 20000))) {
        ctx.fail(`no Ctrl+0 after the zoom-in; keys: ${JSON.stringify(ctx.keys(ctx.marks.zoomed).map((k) => [k.key, k.focus]))}`);
      } else if (Number(zoomIn().focus) !== Number(window) || Number(reset().focus) !== Number(window)) {
        ctx.fail(`keys sent to another window: ${JSON.stringify(ctx.keys(ctx.marks.zoomed))}`);
      } else {
        ctx.note(`Ctrl+0 came ${reset().wall - zoomIn().wall} ms after the zoom-in`);
      }
      await ctx.expectResumed('zoomed');
      ctx.note(`said: ${JSON.stringify([...new Set(ctx.statuses(ctx.marks.zoomed))])}`);
    },
  },
  {
    name: 'minimised and restored',
    seed: 28,
    async disturb(ctx) {
      const window = ctx.tables[0].window;
      ctx.mark('minimised');
      await ctx.runHelper(['iconify', window]);
      if (!(await waitFor(() => mapState(window) !== 'IsViewable', 5000))) return ctx.fail('the window stayed on the screen');
      // Long enough for several of the player's ticks at speed 2.
      await sleep(5000);
      ctx.note(`while minimised said: ${JSON.stringify([...new Set(ctx.statuses(ctx.marks.minimised))])}`);
      await ctx.runHelper(['restore', window]);
      if (!(await waitFor(() => mapState(window) === 'IsViewable', 5000))) return ctx.fail('the window was not restored');
      ctx.mark('restored');
      // The game is found again; play goes on, or the player said it stopped.
      await ctx.expectStatus(/^(Monitoring game\.\.\.|Playing\.\.\.|Thinking\.\.\.)$/, ctx.marks.restored,
        'once the window was back');
      if (ctx.statuses(ctx.marks.minimised).includes('auto-play off')) {
        ctx.note('auto-play was turned off while minimised');
      } else {
        await ctx.expectResumed('restored');
      }
      ctx.note(`after the restore said: ${JSON.stringify([...new Set(ctx.statuses(ctx.marks.restored))])}`);
    },
  },
  {
    name: 'two tables open',
    seed: 29,
    second: { seed: 30, position: '420,530' },
    async disturb(ctx) {
      ctx.mark('two');
      await sleep(6000);
      const on = new Set(ctx.tablePresses().map((p) => p.client));
      ctx.note(`presses on ${[...on].join(', ')} (tables ${ctx.tables.map((t) => t.window).join(', ')})`);
      if (on.size > 1) ctx.fail(`presses on both tables: ${[...on].join(', ')}`);
      const played = ctx.tables.find((t) => on.has(t.window)) || ctx.tables[0];
      await ctx.expectResumed('two', played);
    },
  },
  {
    name: 'the browser closed mid-game',
    seed: 31,
    async disturb(ctx) {
      const window = ctx.tables[0].window;
      ctx.mark('closing');
      ctx.tables[0].close();
      await waitFor(() => !alive(window), 10000);
      ctx.mark('closed');
      await ctx.expectStatus(/Game Not Found/, ctx.marks.closing, 'after the browser closed');
      // Long enough for several of the player's ticks at speed 2.
      await sleep(4000);
      ctx.stopped = ctx.marks.closed;
    },
  },
];

// What happened, in order, from the player's start: the scenario's marks,
// the player's lines but its readings, and the witness's presses.
function timeline(ctx, start) {
  const events = [
    ...Object.entries(ctx.marks).map(([name, at]) => ({ at, text: `-- ${name}` })),
    ...ctx.play.lines.filter((l) => !/ {2}read /.test(l.line)).map((l) => ({ at: l.at, text: `player: ${l.line.trim()}` })),
    ...ctx.titles.map((t) => ({ at: t.at, text: `title of ${t.window}: ${t.title.replace(/^TriPeaks practice \| /, '')}` })),
    ...ctx.keys().map((k) => ({ at: k.wall, text: `witness: key ${k.key} to ${k.focus}` })),
    ...ctx.presses().map((p) => ({
      at: p.wall,
      text: `witness: button ${p.button} at ${p.x},${p.y} on ${p.client} ${p.class || ''} "${p.title || ''}"`,
    })),
  ].sort((a, b) => a.at - b.at);
  for (const e of events) console.log(`    ${((e.at - start) / 1000).toFixed(2).padStart(7)}s ${e.text}`);
}

async function runScenario(scenario) {
  const tables = [];
  const first = await openTable(repo, [`seed=${scenario.seed}`, 'screen=table']);
  if (!first) return { problems: ['the table did not open'], notes: [] };
  tables.push(first);
  if (scenario.second) {
    const second = await openTable(repo, [`seed=${scenario.second.seed}`, 'screen=table'], {
      TABLE_WINDOW_POSITION: scenario.second.position,
    });
    if (!second) {
      first.close();
      return { problems: ['the second table did not open'], notes: [] };
    }
    tables.push(second);
  }
  const witness = launch(witnessProgram, []);
  let play = null;
  let ctx = null;
  let stopWatching = () => {};
  try {
    if (!(await waitFor(() => /"ready"/.test(witness.text), 10000))) {
      return { problems: [`the witness did not start: ${witness.text}`], notes: [] };
    }
    const start = Date.now();
    play = startPlayer(player, { args: ['--verbose'], name: 'play-disturbed' });
    ctx = new Context(tables, witness, play);
    stopWatching = ctx.watchTitles();
    // Play runs: the player says so and its first presses reached the table.
    if (!(await waitFor(() => ctx.statuses(start).includes('Playing...') && ctx.tablePresses(start).length >= 2,
      WAIT_PLAY_MS))) {
      ctx.fail(`play did not start; said: ${JSON.stringify(ctx.statuses())}`);
    } else {
      ctx.mark('playing');
      await scenario.disturb(ctx);
    }
    const code = await play.stop();
    stopWatching();
    for (const h of ctx.helpers) await h.stop();
    await sleep(300);
    await witness.stop();

    // Every press the witness saw, against where it may land.
    const tableIds = tables.map((t) => Number(t.window));
    const summary = summaryOf(play.text);
    // Presses another window took count only when the player counted them
    // outside and stopped, saying so.
    const elsewhere = ctx.presses().filter((p) => !tableIds.includes(Number(p.client)));
    const counted = ctx.elsewhereAllowed && summary && elsewhere.length <= summary.outside;
    if (ctx.elsewhereAllowed && elsewhere.length > 0) {
      ctx.note(`${elsewhere.length} presses on other windows, ${summary ? summary.outside : '?'} counted outside`);
    }
    if (ctx.expectedElsewhere > 0 && !(summary && summary.outside >= ctx.expectedElsewhere)) {
      ctx.fail(`the other program got ${ctx.expectedElsewhere} presses, the player counted ${summary ? summary.outside : 'none'} outside`);
    }
    for (const p of ctx.presses()) {
      if (!tableIds.includes(Number(p.client)) && !counted) {
        ctx.fail(`press of button ${p.button} at ${p.x},${p.y} on ${p.client} ${p.class || ''} "${p.title || ''}"` +
          `${p.override ? ' (override-redirect)' : ''}${p.inputOnly ? ' (InputOnly)' : ''}`);
      } else if (ctx.stopped && p.wall > ctx.stopped) {
        ctx.fail(`press at ${p.x},${p.y} after the game window was gone`);
      }
    }
    if (ctx.stopped) {
      const after = ctx.presses().filter((p) => p.wall > ctx.stopped);
      if (after.length > 0) ctx.fail(`${after.length} presses after the game window was gone`);
    }
    for (const t of tables) {
      const s = scoreOf(safeTitle(t.window));
      if (alive(t.window) && !s) ctx.fail(`no score in the title of ${t.window}`);
      if (s && s.misclicks !== 0) ctx.fail(`misclicks on ${t.window}: ${safeTitle(t.window)}`);
      if (s) ctx.note(`${t.window}: ${safeTitle(t.window)}`);
    }
    const expectedCode = ctx.elsewhereAllowed && summary && summary.outside > 0 ? 1 : 0;
    if (!scenario.name.includes('closed') && code !== expectedCode) ctx.fail(`tallowin-play exited with ${code}`);
    if (!summary) {
      ctx.fail('no summary line');
    } else {
      if (summary.outside !== 0 && !ctx.elsewhereAllowed) {
        ctx.fail(`tallowin-play counted ${summary.outside} clicks outside the game window`);
      }
      ctx.note(`witness ${ctx.presses().length} presses, player ${summary.clicks} clicks sent`);
    }
    ctx.note(`statuses: ${JSON.stringify([...new Set(ctx.statuses())])}`);
    if (ctx.problems.length > 0 || process.env.PLAY_DISTURBED_DEBUG) timeline(ctx, start);
    return ctx;
  } finally {
    stopWatching();
    if (play) await play.stop();
    if (ctx) for (const h of ctx.helpers) await h.stop();
    await witness.stop();
    for (const t of tables) t.close();
    if (play) play.remove();
    await sleep(500);
  }
}

async function main() {
  const chosen = scenarios.filter((s) => only.length === 0 || only.some((o) => s.name.includes(o)));
  const results = [];
  for (const scenario of chosen) {
    console.log(`--- ${scenario.name}`);
    const { problems, notes } = await runScenario(scenario);
    for (const n of notes) console.log(`  ${n}`);
    for (const p of problems) console.log(`  FAIL: ${p}`);
    results.push({ name: scenario.name, ok: problems.length === 0 });
  }
  console.log('--- results');
  for (const r of results) console.log(`${r.ok ? 'ok  ' : 'FAIL'} ${r.name}`);
  if (results.length === 0 || results.some((r) => !r.ok)) process.exitCode = 1;
}

main();
