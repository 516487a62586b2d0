// Tallowin's GNOME Shell extension, both copies (GNOME 43-44 script and
// GNOME 45+ module), run in node against a made-up shell: what ListWindows,
// Activate, Pointer and Move answer for a table of windows, and that enable and
// disable own and give back the bus name. Also their metadata.
//   node gnome_extension_test.js EXTENSIONS_FOLDER
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const folder = process.argv[2];
let failures = 0;
function test(name, body) {
  try {
    body();
    console.log(`ok - ${name}`);
  } catch (e) {
    failures++;
    console.log(`not ok - ${name}\n${e.stack}`);
  }
}

const WindowType = { NORMAL: 0, DESKTOP: 1, DOCK: 2, DIALOG: 3, MODAL_DIALOG: 4, TOOLBAR: 5, MENU: 6, UTILITY: 7,
  SPLASHSCREEN: 8 };
const WindowClientType = { WAYLAND: 0, X11: 1 };

// A made-up window: FIELDS override a plain focused-less Wayland window.
function fakeWindow(fields) {
  const f = { id: 1, title: 'T', wmClass: 'c', gtkId: null, sandboxId: null, app: null, pid: 10,
    rect: { x: 1, y: 2, width: 3, height: 4 }, focus: false, minimized: false, type: WindowType.NORMAL,
    client: WindowClientType.WAYLAND, overrideRedirect: false, ...fields };
  return {
    fields: f,
    minimized: f.minimized,
    get_id: () => f.id,
    get_title: () => f.title,
    get_wm_class: () => f.wmClass,
    get_gtk_application_id: () => f.gtkId,
    get_sandboxed_app_id: () => f.sandboxId,
    get_pid: () => f.pid,
    get_frame_rect: () => f.rect,
    has_focus: () => f.focus,
    get_window_type: () => f.type,
    get_client_type: () => f.client,
    is_override_redirect: () => f.overrideRedirect,
    move_frame: (user, x, y) => {
      f.moves = (f.moves || []).concat([[user, x, y]]);
    },
  };
}

// The shell around the extension: the windows bottom to top, the bus calls
// it makes, the windows it activated.
function fakeShell(windows) {
  const calls = { exported: [], unexported: 0, owned: [], unowned: [], activated: [] };
  const shell = {
    calls,
    object: null,
    GLib: {
      Variant: class { constructor(type, value) { this.type = type; this.value = value; } },
      VariantType: class { constructor(type) { this.type = type; } },
    },
    Gio: {
      BusNameOwnerFlags: { NONE: 0 },
      DBusCallFlags: { NONE: 0 },
      DBus: { session: 'session-bus' },
      DBusExportedObject: {
        wrapJSObject(xml, object) {
          shell.object = object;
          shell.xml = xml;
          return { export: (bus, where) => calls.exported.push([bus, where]), unexport: () => calls.unexported++ };
        },
      },
      bus_own_name_on_connection(bus, name) {
        calls.owned.push([bus, name]);
        return 7;
      },
      bus_unown_name: (id) => calls.unowned.push(id),
    },
    Meta: { WindowType, WindowClientType },
    Shell: {
      WindowTracker: { get_default: () => ({ get_window_app: (w) => w.fields.app }) },
    },
    Main: { activateWindow: (w, time) => calls.activated.push([w.get_id(), time]) },
    global: {
      workspace_manager: { get_active_workspace: () => ({ list_windows: () => windows.slice().reverse() }) },
      display: {
        // The shell sorts bottom to top whatever order it is given.
        sort_windows_by_stacking: (list) => windows.filter((w) => list.includes(w)),
        list_all_windows: () => windows.slice(),
        get_current_time_roundtrip: () => 4242,
      },
      get_pointer: () => [640, 512, 1 << 8],
    },
  };
  return shell;
}

// Each copy loaded into a context of its own with the made-up shell; gives
// the extension object (enable, disable).
const copies = {
  'gnome-43': (shell) => {
    const context = vm.createContext({
      imports: { gi: { Gio: shell.Gio, GLib: shell.GLib, Meta: shell.Meta, Shell: shell.Shell },
        ui: { main: shell.Main } },
      global: shell.global,
    });
    vm.runInContext(fs.readFileSync(path.join(folder, 'gnome-43/extension.js'), 'utf8'), context);
    return vm.runInContext('init()', context);
  },
  'gnome-45': (shell) => {
    // The module's imports become the context's names; its default export
    // a class to make.
    let source = fs.readFileSync(path.join(folder, 'gnome-45/extension.js'), 'utf8');
    assert.match(source, /^export default class TallowinExtension extends Extension \{/m);
    source = source.replace(/^import .*$/gm, '').replace(/^export default class/m, 'class');
    const context = vm.createContext({
      Gio: shell.Gio, GLib: shell.GLib, Meta: shell.Meta, Shell: shell.Shell, Main: shell.Main,
      global: shell.global,
      Extension: class { constructor(metadata) { this.metadata = metadata; } },
    });
    vm.runInContext(`${source}\nthis.made = new TallowinExtension({});`, context);
    return context.made;
  },
};

const browser = fakeWindow({ id: 11, title: 'TriPeaks practice | won 0', wmClass: 'chromium', pid: 300,
  rect: { x: 124, y: 35, width: 1030, height: 981 }, focus: true,
  app: { is_window_backed: () => false, get_id: () => 'chromium.desktop' } });
const dialog = fakeWindow({ id: 12, title: 'Screen Share', type: WindowType.MODAL_DIALOG,
  gtkId: 'org.gnome.portal', app: { is_window_backed: () => false, get_id: () => 'other.desktop' } });
const flatpak = fakeWindow({ id: 13, sandboxId: 'org.mozilla.firefox', type: WindowType.DIALOG });
const unknown = fakeWindow({ id: 14, app: { is_window_backed: () => true, get_id: () => 'window:14' },
  client: WindowClientType.X11, minimized: true, type: WindowType.UTILITY });
const noApp = fakeWindow({ id: 15, app: null, title: null, wmClass: null });
const desktop = fakeWindow({ id: 20, type: WindowType.DESKTOP });
const dock = fakeWindow({ id: 21, type: WindowType.DOCK });
const menu = fakeWindow({ id: 22, overrideRedirect: true });
// Bottom to top.
const stack = [desktop, noApp, unknown, browser, flatpak, dock, dialog, menu];

for (const [copy, load] of Object.entries(copies)) {
  const shell = fakeShell(stack);
  const extension = load(shell);

  test(`${copy}: enable exports the object and owns the name; disable gives both back`, () => {
    extension.enable();
    assert.deepEqual(shell.calls.exported, [['session-bus', '/org/tallowin/Shell']]);
    assert.deepEqual(shell.calls.owned, [['session-bus', 'org.tallowin.Shell']]);
    for (const member of ['<interface name="org.tallowin.Shell1">', '<property name="Version" type="u" access="read"/>',
      '<method name="ListWindows">', '<arg type="s" direction="out" name="json"/>', '<method name="Activate">',
      '<arg type="t" direction="in" name="id"/>', '<arg type="b" direction="out" name="found"/>',
      '<method name="Pointer">', '<arg type="u" direction="out" name="mods"/>', '<method name="Move">',
      '<arg type="i" direction="in" name="x"/>', '<arg type="b" direction="out" name="moved"/>'])
      assert.ok(shell.xml.includes(member), member);
    assert.equal(shell.object.Version, 2);
    extension.disable();
    assert.deepEqual(shell.calls.unowned, [7]);
    assert.equal(shell.calls.unexported, 1);
    extension.disable();  // twice: nothing more given back
    assert.deepEqual(shell.calls.unowned, [7]);
    extension.enable();
  });

  test(`${copy}: ListWindows lists the programs' windows topmost first with their fields`, () => {
    const listed = JSON.parse(shell.object.ListWindows());
    assert.deepEqual(listed.map((w) => w.id), [12, 13, 11, 14, 15]);
    const cases = [
      // id, app_id, type, xwayland, minimized, focus
      [12, 'org.gnome.portal', 'modal_dialog', false, false, false],
      [13, 'org.mozilla.firefox', 'dialog', false, false, false],
      [11, 'chromium', 'normal', false, false, true],
      [14, '', 'utility', true, true, false],
      [15, '', 'normal', false, false, false],
    ];
    for (const [id, appId, type, xwayland, minimized, focus] of cases) {
      const w = listed.find((x) => x.id === id);
      assert.deepEqual([w.app_id, w.type, w.xwayland, w.minimized, w.focus], [appId, type, xwayland, minimized, focus],
        `window ${id}`);
    }
    assert.deepEqual(listed[2], { id: 11, title: 'TriPeaks practice | won 0', wm_class: 'chromium', app_id: 'chromium',
      pid: 300, x: 124, y: 35, width: 1030, height: 981, focus: true, minimized: false, type: 'normal',
      xwayland: false });
    const blank = listed.find((x) => x.id === 15);
    assert.equal(blank.title, '');
    assert.equal(blank.wm_class, '');
  });

  test(`${copy}: Activate finds a window by its id with the server's time; an unknown id is not found`, () => {
    assert.equal(shell.object.Activate(11), true);
    assert.equal(shell.object.Activate(20), true);  // any window the shell has
    assert.equal(shell.object.Activate(99), false);
    assert.deepEqual(shell.calls.activated, [[11, 4242], [20, 4242]]);
  });

  test(`${copy}: Pointer gives the position and the modifier mask`, () => {
    assert.deepEqual([...shell.object.Pointer()], [640, 512, 256]);
  });

  // The bus answers GetConnectionUnixProcessID for the caller with PID
  // (null: the call fails, the caller gone); gives what Move returned and
  // the question the bus was asked.
  function move(args, pid) {
    const asked = [];
    let returned = null;
    const invocation = {
      get_sender: () => ':1.77',
      get_connection: () => ({
        call(dest, objectPath, iface, method, params, replyType, flags, timeout, cancel, done) {
          asked.push([dest, objectPath, iface, method, params.type, params.value, replyType.type]);
          done({
            call_finish: () => {
              if (pid === null) throw new Error('no such name');
              return { deepUnpack: () => [pid] };
            },
          }, 'result');
        },
      }),
      return_value: (value) => { returned = value; },
    };
    shell.object.MoveAsync(args, invocation);
    // Arrays of the extension's own context, made plain for deepEqual.
    return JSON.parse(JSON.stringify({ asked, returned }));
  }

  test(`${copy}: Move moves a window only for the process it is of, asked of the bus`, () => {
    const cases = [
      // what, [id, x, y], caller's pid, moved
      ["the caller's own window", [11, 900, 32], 300, true],
      ["another process's window", [11, 900, 32], 301, false],
      ['no window with the id', [99, 900, 32], 300, false],
      ['a caller the bus does not know', [11, 900, 32], null, false],
      ['a caller with no pid', [15, 0, 0], 0, false],
    ];
    browser.fields.moves = undefined;  // the windows are shared by both copies' tests
    for (const [what, args, pid, moved] of cases) {
      const before = (browser.fields.moves || []).length;
      const { asked, returned } = move(args, pid);
      assert.deepEqual(asked, [['org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
        'GetConnectionUnixProcessID', '(s)', [':1.77'], '(u)']], what);
      assert.deepEqual([returned.type, returned.value], ['(b)', [moved]], what);
      assert.equal((browser.fields.moves || []).length - before, moved ? 1 : 0, what);
    }
    assert.deepEqual(JSON.parse(JSON.stringify(browser.fields.moves)), [[true, 900, 32]]);
    assert.equal(noApp.fields.moves, undefined);
  });
}

test('metadata: one uuid, the GNOME versions of each format, no version in both', () => {
  const versions = {};
  for (const copy of Object.keys(copies)) {
    const metadata = JSON.parse(fs.readFileSync(path.join(folder, copy, 'metadata.json'), 'utf8'));
    assert.equal(metadata.uuid, 'tallowin@tallowin.github.io');
    versions[copy] = metadata['shell-version'];
  }
  assert.deepEqual(versions, { 'gnome-43': ['43', '44'], 'gnome-45': ['45', '46', '47'] });
});

test('gnome-45: the whole file parses as an ES module', () => {
  const scratch = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'extension-'));
  try {
    const module = path.join(scratch, 'extension.mjs');
    fs.copyFileSync(path.join(folder, 'gnome-45/extension.js'), module);
    require('node:child_process').execFileSync(process.execPath, ['--check', module], { stdio: 'pipe' });
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

process.exitCode = failures ? 1 : 0;
