// The locate pass on the live display, against the practice table in
// Chromium: a page zoomed to 110 % is reset with Ctrl+0 and then read right;
// an app window whose page is 900 x 640 is sized to a page of 848 x 600 and
// then read right.
//   node live_locate.js REPOSITORY XTEST_CLICK TALLOWIN_READ
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { sleep, windowGeometry, openTable, expectedReading, readingProblems } = require('./driver.js');

const [repo, clicker, reader] = process.argv.slice(2);
const Rules = require(path.join(repo, 'table/rules.js'));
const TableOptions = require(path.join(repo, 'table/options.js'));

function fail(message) {
  console.error(`live_locate: ${message}`);
  process.exitCode = 1;
}

// Reads the display with tallowin-read --live and compares with deal 1 as
// the page opens on it.
function readAndCompare(label, window) {
  let line = '';
  try {
    line = execFileSync(reader, ['--live', '30'], { encoding: 'utf8' });
  } catch (e) {
    return fail(`${label}: tallowin-read --live: ${e.stdout || e.message}`);
  }
  const got = JSON.parse(line);
  const session = new Rules.Session({ seed: 1, wilds: 1, interstitial: 0, screen: 'table' });
  const want = expectedReading(repo, session, TableOptions.parseVariants(''));
  // The page lies inside the window manager's frame: its offset is the
  // distance between the origins read and expected.
  const offset = { x: got.origin[0] - 262, y: got.origin[1] - 100 };
  const page = windowGeometry(window);
  for (const p of readingProblems(got, want, offset)) fail(`${label}: ${p}`);
  if (page.width !== 848 || page.height !== 600) fail(`${label}: page ${page.width} x ${page.height}`);
  console.log(`${label}: read ${got.cards.length} cards and the waste right; page ${page.width} x ${page.height}`);
}

async function zoomedPage() {
  const table = await openTable(repo, ['seed=1', 'screen=table']);
  if (!table) return fail('zoom: the table did not open');
  try {
    await sleep(500);
    execFileSync(clicker, ['--ctrl', 'equal']);
    await sleep(1000);
    // Zoomed, the page is not the game's size: no card may be read wrong.
    const shot = path.join(os.tmpdir(), `live-locate-${process.pid}.png`);
    execFileSync('import', ['-window', table.window, `png24:${shot}`]);
    let zoomed = null;
    try {
      execFileSync(reader, [shot], { encoding: 'utf8' });
    } catch (e) {
      zoomed = JSON.parse(e.stdout);  // status 1: not located
    }
    fs.rmSync(shot, { force: true });
    if (!zoomed || zoomed.located) return fail(`zoom: the zoomed page was read as ${JSON.stringify(zoomed)}`);
    readAndCompare('zoomed to 110 %', table.window);
  } finally {
    table.close();
  }
}

async function largePage() {
  const table = await openTable(repo, ['seed=1', 'screen=table'], { TABLE_WINDOW_SIZE: '900,640' });
  if (!table) return fail('size: the table did not open');
  try {
    const before = windowGeometry(table.window);
    if (before.width !== 900 || before.height !== 640) return fail(`size: opened at ${before.width} x ${before.height}`);
    readAndCompare('page of 900 x 640', table.window);
  } finally {
    table.close();
  }
}

async function main() {
  await zoomedPage();
  await largePage();
}

main();
