// The test session's own hands and eyes inside gnome-shell (never shipped):
// the shell starts in the Overview, and the portals' dialogs must be answered
// by a user, so the session script closes the one and clicks the others
// through this, over org.tallowin.ShellTest on the session bus.
'use strict';

const { Clutter, Gio, GLib, Shell } = imports.gi;
const Main = imports.ui.main;

const INTERFACE_XML = `
<node>
  <interface name="org.tallowin.ShellTest">
    <method name="Ready">
      <arg type="b" direction="out" name="ready"/>
    </method>
    <method name="Move">
      <arg type="i" direction="in" name="x"/>
      <arg type="i" direction="in" name="y"/>
    </method>
    <method name="Click">
      <arg type="i" direction="in" name="x"/>
      <arg type="i" direction="in" name="y"/>
    </method>
    <method name="Button">
      <arg type="b" direction="in" name="pressed"/>
    </method>
    <method name="Key">
      <arg type="u" direction="in" name="keyval"/>
    </method>
    <method name="Place">
      <arg type="t" direction="in" name="id"/>
      <arg type="i" direction="in" name="x"/>
      <arg type="i" direction="in" name="y"/>
      <arg type="i" direction="in" name="width"/>
      <arg type="i" direction="in" name="height"/>
      <arg type="b" direction="out" name="found"/>
    </method>
    <method name="Screenshot">
      <arg type="s" direction="in" name="path"/>
      <arg type="b" direction="out" name="done"/>
    </method>
  </interface>
</node>`;

function now() {
  return GLib.get_monotonic_time();
}

class ShellTest {
  constructor() {
    const seat = Clutter.get_default_backend().get_default_seat();
    this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
    this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
  }

  // Started up, and the Overview that the start opens closed.
  Ready() {
    if (Main.layoutManager._startingUp) return false;
    if (Main.overview.visible) Main.overview.hide();
    return !Main.overview.visible && !Main.overview.animationInProgress;
  }

  Move(x, y) {
    this._pointer.notify_absolute_motion(now(), x, y);
  }

  // As a hand clicks: the pointer there first, then the press, then the
  // release a little later (a press and release at once, or a press with
  // its motion, was sometimes lost on a loaded machine).
  Click(x, y) {
    this._pointer.notify_absolute_motion(now(), x, y);
    GLib.timeout_add(GLib.PRIORITY_DEFAULT, 30, () => {
      this._pointer.notify_button(now(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
      GLib.timeout_add(GLib.PRIORITY_DEFAULT, 50, () => {
        this._pointer.notify_button(now(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED);
        return GLib.SOURCE_REMOVE;
      });
      return GLib.SOURCE_REMOVE;
    });
  }

  Button(pressed) {
    this._pointer.notify_button(now(), Clutter.BUTTON_PRIMARY,
      pressed ? Clutter.ButtonState.PRESSED : Clutter.ButtonState.RELEASED);
  }

  Key(keyval) {
    this._keyboard.notify_keyval(now(), keyval, Clutter.KeyState.PRESSED);
    this._keyboard.notify_keyval(now(), keyval, Clutter.KeyState.RELEASED);
  }

  // Puts a window where the test wants it (its frame; a width or height of
  // 0 keeps that size), as a user would drag it.
  Place(id, x, y, width, height) {
    const window = global.display.list_all_windows().find((w) => w.get_id() === id);
    if (!window) return false;
    const rect = window.get_frame_rect();
    window.move_resize_frame(true, x, y, width || rect.width, height || rect.height);
    return true;
  }

  ScreenshotAsync([path], invocation) {
    const file = Gio.File.new_for_path(path);
    const stream = file.replace(null, false, Gio.FileCreateFlags.NONE, null);
    new Shell.Screenshot().screenshot(false, stream).then(() => {
      stream.close(null);
      invocation.return_value(new GLib.Variant('(b)', [true]));
    }).catch((e) => {
      logError(e, 'tallowin-test: screenshot');
      invocation.return_value(new GLib.Variant('(b)', [false]));
    });
  }
}

class Extension {
  enable() {
    this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, new ShellTest());
    this._object.export(Gio.DBus.session, '/org/tallowin/ShellTest');
    this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.tallowin.ShellTest',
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
