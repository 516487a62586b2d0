// Tallowin's window list for GNOME Shell 43 and 44 (the format before ES
// modules). Programs of the session cannot ask gnome-shell for its windows,
// so this exports them on the session bus as org.tallowin.Shell:
// ListWindows (JSON, topmost first), Activate (a window by its id),
// Pointer (position and button state) and Move (the caller's own window).
// The GNOME 45+ copy beside this one must answer the same way.
'use strict';

const { Gio, GLib, Meta, Shell } = imports.gi;
const Main = imports.ui.main;

const BUS_NAME = 'org.tallowin.Shell';
const OBJECT_PATH = '/org/tallowin/Shell';
const INTERFACE_XML = `
<node>
  <interface name="org.tallowin.Shell1">
    <property name="Version" type="u" access="read"/>
    <method name="ListWindows">
      <arg type="s" direction="out" name="json"/>
    </method>
    <method name="Activate">
      <arg type="t" direction="in" name="id"/>
      <arg type="b" direction="out" name="found"/>
    </method>
    <method name="Pointer">
      <arg type="i" direction="out" name="x"/>
      <arg type="i" direction="out" name="y"/>
      <arg type="u" direction="out" name="mods"/>
    </method>
    <method name="Move">
      <arg type="t" direction="in" name="id"/>
      <arg type="i" direction="in" name="x"/>
      <arg type="i" direction="in" name="y"/>
      <arg type="b" direction="out" name="moved"/>
    </method>
  </interface>
</node>`;

// The window types a program opens as its own windows; the desktop, docks
// and override-redirect pop-ups are never listed.
const LISTED_TYPES = new Set(['normal', 'dialog', 'modal_dialog', 'utility', 'toolbar', 'splashscreen']);

function typeName(type) {
  for (const [name, value] of Object.entries(Meta.WindowType)) {
    if (value === type) return name.toLowerCase();
  }
  return 'unknown';
}

// A program's id: GTK's application id, a sandbox's app id, else the
// desktop file the shell matched the window to.
function appId(window) {
  const id = window.get_gtk_application_id() || window.get_sandboxed_app_id();
  if (id) return id;
  const app = Shell.WindowTracker.get_default().get_window_app(window);
  if (!app || app.is_window_backed()) return '';
  return (app.get_id() || '').replace(/\.desktop$/, '');
}

function describe(window) {
  const rect = window.get_frame_rect();
  return {
    id: window.get_id(),
    title: window.get_title() || '',
    wm_class: window.get_wm_class() || '',
    app_id: appId(window),
    pid: window.get_pid(),
    x: rect.x,
    y: rect.y,
    width: rect.width,
    height: rect.height,
    focus: window.has_focus(),
    minimized: window.minimized,
    type: typeName(window.get_window_type()),
    xwayland: window.get_client_type() !== Meta.WindowClientType.WAYLAND,
  };
}

function workspaceWindows() {
  const workspace = global.workspace_manager.get_active_workspace();
  const windows = workspace.list_windows().filter(
    (w) => !w.is_override_redirect() && LISTED_TYPES.has(typeName(w.get_window_type())));
  // Sorted bottom to top; the list goes topmost first.
  return global.display.sort_windows_by_stacking(windows).reverse();
}

// Moves a window's frame to X, Y, only when it is a window of the process
// PID: the caller's, as the bus tells it, so that no program moves another's.
function moveOwn(id, x, y, pid) {
  const window = global.display.list_all_windows().find((w) => w.get_id() === id);
  if (!window || !(pid > 0) || window.get_pid() !== pid) return false;
  window.move_frame(true, x, y);
  return true;
}

class TallowinShell {
  // 2: Move.
  get Version() {
    return 2;
  }

  ListWindows() {
    return JSON.stringify(workspaceWindows().map(describe));
  }

  Activate(id) {
    const window = global.display.list_all_windows().find((w) => w.get_id() === id);
    if (!window) return false;
    // A time from the server: the call comes from no input event, and
    // mutter refuses focus to an activation older than the last input.
    Main.activateWindow(window, global.display.get_current_time_roundtrip());
    return true;
  }

  Pointer() {
    const [x, y, mods] = global.get_pointer();
    return [x, y, mods];
  }

  // The caller is known by its process id from the bus, never by what it
  // says of itself.
  MoveAsync([id, x, y], invocation) {
    invocation.get_connection().call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
      'GetConnectionUnixProcessID', new GLib.Variant('(s)', [invocation.get_sender()]),
      new GLib.VariantType('(u)'), Gio.DBusCallFlags.NONE, -1, null, (bus, result) => {
        let pid = 0;
        try {
          [pid] = bus.call_finish(result).deepUnpack();
        } catch (e) {
          pid = 0;
        }
        invocation.return_value(new GLib.Variant('(b)', [moveOwn(id, x, y, pid)]));
      });
  }
}

class Extension {
  enable() {
    this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, new TallowinShell());
    this._object.export(Gio.DBus.session, OBJECT_PATH);
    this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
      Gio.BusNameOwnerFlags.NONE, null, null);
  }

  disable() {
    if (this._nameId) Gio.bus_unown_name(this._nameId);
    this._nameId = 0;
    if (this._object) this._object.unexport();
    this._object = null;
  }
}

function init() {
  return new Extension();
}
