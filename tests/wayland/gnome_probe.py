"""In the headless GNOME session (gnome_session.sh): the practice table in
Chromium on Wayland, seen through Tallowin's Shell extension (its window in
the list with its program, its process and a place on the screen, topmost
first, activated by its id, the pointer and its button read back), and the
screen taken through the ScreenCast portal: its dialog answered once as a
user would (with the session's test extension), frames read from PipeWire,
the time from a click to the first frame that shows it measured, and a second
start with the restore token showing no dialog.
    gnome_probe.py WORK
Prints the measures; exits 1 with the reasons when a check fails."""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version('Gst', '1.0')
from gi.repository import Gio, GLib, Gst  # noqa: E402

WORK = sys.argv[1]
SCREEN = (1280, 1024)
BUTTON1_MASK = 1 << 8
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print(f'gnome_probe: FAILED: {message}', file=sys.stderr)
    return ok


def call(dest, path, interface, method, params=None, reply=None, timeout=10000):
    result = bus.call_sync(dest, path, interface, method, params,
                           GLib.VariantType(reply) if reply else None,
                           Gio.DBusCallFlags.NONE, timeout, None)
    return result.unpack() if result else None


def shell(method, params=None, reply=None):
    return call('org.tallowin.Shell', '/org/tallowin/Shell', 'org.tallowin.Shell1', method, params, reply)


def tool(method, params=None, reply=None):
    return call('org.tallowin.ShellTest', '/org/tallowin/ShellTest', 'org.tallowin.ShellTest', method, params,
                reply)


def windows():
    return json.loads(shell('ListWindows', None, '(s)')[0])


def wait_for(test, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = test()
        if found:
            return found
        time.sleep(0.1)
    return test()


def find_window(prefix):
    return next((w for w in windows() if w['title'].startswith(prefix)), None)


def open_browser(url, scratch):
    return subprocess.Popen(
        ['chromium', '--ozone-platform=wayland', f'--app={url}', '--test-type', '--no-first-run',
         '--no-default-browser-check', '--password-store=basic', '--disable-background-networking',
         '--disable-component-update', '--force-device-scale-factor=1',
         f'--user-data-dir={scratch}', '--no-sandbox'],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def check_window_list(table_browser, flash_browser):
    """The extension's list and calls against two browser windows."""
    table = find_window('TriPeaks practice |')
    flash = find_window('Tallowin flash')
    if not check(table and flash, f'the browser windows are not listed: {windows()}'):
        return None
    print(f'gnome_probe: the table in the list: {json.dumps(table)}')
    version = call('org.tallowin.Shell', '/org/tallowin/Shell', 'org.freedesktop.DBus.Properties', 'Get',
                   GLib.Variant('(ss)', ('org.tallowin.Shell1', 'Version')), '(v)')[0]
    check(version == 2, f'Version is {version}')
    for key, kind in [('id', int), ('title', str), ('wm_class', str), ('app_id', str), ('pid', int),
                      ('x', int), ('y', int), ('width', int), ('height', int), ('focus', bool),
                      ('minimized', bool), ('type', str), ('xwayland', bool)]:
        check(isinstance(table.get(key), kind), f'{key} of the table window: {table.get(key)!r}')
    check(table['id'] > 0 and table['id'] != flash['id'], 'window ids')
    check(table['pid'] == table_browser.pid, f'pid {table["pid"]}, the browser is {table_browser.pid}')
    check(table['type'] == 'normal' and not table['xwayland'] and not table['minimized'],
          'a native, normal, shown window')
    check(table['wm_class'].startswith('chrome-'), f'wm_class {table["wm_class"]}')
    inside = (0 <= table['x'] and 0 <= table['y'] and table['width'] > 400 and table['height'] > 400 and
              table['x'] + table['width'] <= SCREEN[0] and table['y'] + table['height'] <= SCREEN[1])
    check(inside, f'the table window is not on the screen: {table}')

    # Front to back: the window brought in front comes first, and has focus
    # (once the newest window has taken the focus its start gives it).
    wait_for(lambda: windows()[0]['id'] == flash['id'] and windows()[0]['focus'], 10)
    for window in (table, flash):
        check(shell('Activate', GLib.Variant('(t)', (window['id'],)), '(b)') == (True,),
              f'Activate({window["id"]})')
        front = wait_for(lambda: (windows()[0] if windows()[0]['id'] == window['id'] and
                                  windows()[0]['focus'] else None), 5)
        check(front, f'{window["title"]} not first and focused after Activate: {windows()}')
    check(shell('Activate', GLib.Variant('(t)', (2 ** 40,)), '(b)') == (False,), 'Activate of no window')

    # Move is for the caller's own windows: the browser's is not the probe's.
    before = find_window('TriPeaks practice |')
    check(shell('Move', GLib.Variant('(tii)', (table['id'], 700, 300)), '(b)') == (False,),
          "Move of another program's window")
    check(shell('Move', GLib.Variant('(tii)', (2 ** 40, 700, 300)), '(b)') == (False,), 'Move of no window')
    time.sleep(0.5)
    after = find_window('TriPeaks practice |')
    check((after['x'], after['y']) == (before['x'], before['y']),
          f"another program's window moved: {before} then {after}")

    # The pointer where the test put it, its button state with it.
    tool('Move', GLib.Variant('(ii)', (300, 200)))
    check(wait_for(lambda: shell('Pointer', None, '(iiu)')[:2] == (300, 200), 3),
          f'Pointer {shell("Pointer", None, "(iiu)")} after a move to 300,200')
    tool('Button', GLib.Variant('(b)', (True,)))
    pressed = wait_for(lambda: shell('Pointer', None, '(iiu)')[2] & BUTTON1_MASK, 3)
    tool('Button', GLib.Variant('(b)', (False,)))
    released = wait_for(lambda: not shell('Pointer', None, '(iiu)')[2] & BUTTON1_MASK, 3)
    check(pressed and released, 'the button state in Pointer')
    return table


class Portal:
    """The ScreenCast portal's calls, each answered by a Response signal."""

    def __init__(self):
        self.sender = bus.get_unique_name()[1:].replace('.', '_')
        self.count = 0

    def request(self, method, params, during=None, seconds=60):
        self.count += 1
        token = f'probe{self.count}'
        params[-1]['handle_token'] = GLib.Variant('s', token)
        path = f'/org/freedesktop/portal/desktop/request/{self.sender}/{token}'
        loop = GLib.MainLoop()
        got = {}

        def on_response(_bus, _sender, _path, _interface, _signal, values):
            got['response'] = values.unpack()
            loop.quit()

        subscription = bus.signal_subscribe('org.freedesktop.portal.Desktop', 'org.freedesktop.portal.Request',
                                            'Response', path, None, Gio.DBusSignalFlags.NONE, on_response)
        signature = '(' + ''.join(p[0] for p in params[:-1]) + 'a{sv})'
        values = tuple(p[1] for p in params[:-1]) + (params[-1],)
        call('org.freedesktop.portal.Desktop', '/org/freedesktop/portal/desktop',
             'org.freedesktop.portal.ScreenCast', method, GLib.Variant(signature, values), '(o)')
        if during:
            GLib.timeout_add(1500, during)
        GLib.timeout_add(seconds * 1000, loop.quit)
        loop.run()
        bus.signal_unsubscribe(subscription)
        return got.get('response', (None, {}))

    def start(self, restore_token, answer):
        code, results = self.request('CreateSession', [{'session_handle_token': GLib.Variant('s', 'probe')}])
        if not check(code == 0, f'CreateSession answered {code}'):
            return None
        session = results['session_handle']
        options = {'types': GLib.Variant('u', 1), 'persist_mode': GLib.Variant('u', 2)}
        if restore_token:
            options['restore_token'] = GLib.Variant('s', restore_token)
        code, _ = self.request('SelectSources', [('o', session), options])
        if not check(code == 0, f'SelectSources answered {code}'):
            return None
        began = time.monotonic()
        code, results = self.request('Start', [('o', session), ('s', ''), {}], during=answer)
        if not check(code == 0, f'Start answered {code}'):
            return None
        return session, results, time.monotonic() - began

    def remote(self, session):
        reply, fds = bus.call_with_unix_fd_list_sync(
            'org.freedesktop.portal.Desktop', '/org/freedesktop/portal/desktop', 'org.freedesktop.portal.ScreenCast',
            'OpenPipeWireRemote', GLib.Variant('(oa{sv})', (session, {})), GLib.VariantType('(h)'),
            Gio.DBusCallFlags.NONE, 10000, None, None)
        return fds.get(reply.unpack()[0])


def dialog():
    """The ScreenCast dialog once it has its size (and has drawn)."""
    return next((w for w in windows() if w['title'] == 'Screen Share' and w['width'] >= 400 and
                 w['height'] >= 200), None)


def answer_dialog(seen):
    """Chooses the one monitor and presses Share, as a user would; the
    dialog's controls sit at fixed places in its 520x300 window. Tried
    again while the dialog is still there (a click before it has drawn is
    lost)."""
    def step():
        window = dialog()
        if not window:
            return True
        seen.append(window)
        x, y, width = window['x'], window['y'], window['width']
        # "Remember this selection" is on from the start; the monitor's row,
        # then Share in the header bar once the row is chosen.
        tool('Click', GLib.Variant('(ii)', (x + width // 2, y + 176)))
        time.sleep(0.5)
        tool('Click', GLib.Variant('(ii)', (x + width - 48, y + 23)))
        return True
    return step


class Stream:
    """The frames of the cast, as 32-bit pixels. mutter sends a frame only
    when the screen changed, so the last one is kept."""

    def __init__(self, fd, node):
        Gst.init(None)
        self.pipeline = Gst.parse_launch(
            f'pipewiresrc fd={fd} path={node} always-copy=true ! videoconvert ! video/x-raw,format=BGRx ! '
            'appsink name=sink max-buffers=1 drop=true sync=false')
        self.sink = self.pipeline.get_by_name('sink')
        self.pipeline.set_state(Gst.State.PLAYING)
        self.last = None

    def latest(self):
        """The newest frame: any that came since, else the last one."""
        while self.frame(0.05):
            pass
        return self.last

    def frame(self, timeout=0.5):
        """The next frame within TIMEOUT seconds, else None."""
        sample = self.sink.emit('try-pull-sample', int(timeout * Gst.SECOND))
        if not sample:
            return None
        structure = sample.get_caps().get_structure(0)
        width, height = structure.get_value('width'), structure.get_value('height')
        buffer = sample.get_buffer()
        began = time.monotonic()
        ok, info = buffer.map(Gst.MapFlags.READ)
        if not ok:
            return None
        data = bytes(info.data)
        buffer.unmap(info)
        self.last = (width, height, data, time.monotonic() - began)
        return self.last

    def close(self):
        self.pipeline.set_state(Gst.State.NULL)


def pixel(frame, x, y):
    width, _, data, _ = frame
    offset = (y * width + x) * 4
    return tuple(data[offset:offset + 3])


def measure_click_latency(stream, flash):
    """Clicks in the flash page (it turns black and white in turn on each
    press) and times each to the first frame that shows the new colour."""
    latencies = []
    for i in range(12):
        # Each press a little way from the last and a while after it: not
        # a double click.
        x = flash['x'] + flash['width'] // 2 + (40 if i % 2 else -40)
        y = flash['y'] + flash['height'] // 2
        time.sleep(0.6)
        before = stream.latest()
        if not check(before, 'no frame before a click'):
            return []
        colour = pixel(before, x, y)
        tool('Move', GLib.Variant('(ii)', (x, y)))
        time.sleep(0.03)  # the click's own wait before its press
        sent = time.monotonic()
        tool('Button', GLib.Variant('(b)', (True,)))
        tool('Button', GLib.Variant('(b)', (False,)))
        while time.monotonic() - sent < 5:
            frame = stream.frame(0.1)
            if frame and pixel(frame, x, y) != colour:
                latencies.append(time.monotonic() - sent)
                break
        else:
            # Whether the press was lost or its frame: the screen as the
            # shell draws it.
            shot = os.path.join(tempfile.gettempdir(), f'gnome-probe-{os.getpid()}.png')
            tool('Screenshot', GLib.Variant('(s)', (shot,)), '(b)')
            from PIL import Image
            drawn = Image.open(shot).convert('RGB').getpixel((x, y))
            os.remove(shot)
            check(False, f'no frame showed click {len(latencies) + 1} at {x},{y}: the frames hold {colour}, '
                  f'the screen {drawn}')
            return latencies
    return latencies


def main():
    scratch = tempfile.mkdtemp(prefix='gnome-probe-')
    table_page = os.path.join(WORK, 'table/index.html')
    # Black, then white and black in turn at each press (counted, so that
    # no press is taken for the colour it already shows).
    flash_page = ("data:text/html,<title>Tallowin flash</title><body style='margin:0;background:black' "
                  "onmousedown=\"this.n=(this.n||0)+1;this.style.background=this.n%252?'white':'black'\"></body>")
    browsers = [open_browser(f'file://{table_page}?seed=20&screen=table', os.path.join(scratch, 'table'))]
    try:
        if not check(wait_for(lambda: find_window('TriPeaks practice |'), 30), 'the table did not open'):
            return 1
        browsers.append(open_browser(flash_page, os.path.join(scratch, 'flash')))
        if not check(wait_for(lambda: find_window('Tallowin flash'), 30), 'the flash page did not open'):
            return 1
        check_window_list(browsers[0], browsers[1])
        flash = find_window('Tallowin flash')

        portal = Portal()
        seen = []
        started = portal.start('', answer_dialog(seen))
        if not started:
            return 1
        session, results, _ = started
        check(seen, 'the first start showed no dialog')
        token = results.get('restore_token', '')
        streams = results.get('streams', [])
        check(token, f'no restore token: {results}')
        if not check(len(streams) == 1, f'streams: {streams}'):
            return 1
        node, properties = streams[0]
        print(f'gnome_probe: cast node {node}, {dict(properties)}')
        fd = portal.remote(session)
        stream = Stream(fd, node)
        first = stream.frame(10)
        if not check(first, 'no frame from PipeWire'):
            return 1
        check(first[:2] == SCREEN, f'a frame of {first[:2]}')
        # The table's green is in the frame where its window is, once the
        # window is in front.
        table = find_window('TriPeaks practice |')
        shell('Activate', GLib.Variant('(t)', (table['id'],)), '(b)')
        wait_for(lambda: windows()[0]['id'] == table['id'], 5)
        time.sleep(0.5)
        green = pixel(stream.latest(), table['x'] + 20, table['y'] + table['height'] - 40)
        check(green[1] > green[0] + 30 and green[1] > green[2] + 30, f'not the table green: {green}')

        shell('Activate', GLib.Variant('(t)', (flash['id'],)), '(b)')
        wait_for(lambda: windows()[0]['id'] == flash['id'], 5)
        latencies = measure_click_latency(stream, flash)
        copies = [stream.frame(0.2) for _ in range(5)]
        stream.close()
        call('org.freedesktop.portal.Desktop', session, 'org.freedesktop.portal.Session', 'Close')
        if latencies:
            print(f'gnome_probe: click to frame: median {statistics.median(latencies) * 1000:.0f} ms, '
                  f'{min(latencies) * 1000:.0f}-{max(latencies) * 1000:.0f} ms over {len(latencies)} clicks')
        times = [c[3] for c in copies if c] + [first[3]]
        print(f'gnome_probe: frame copy out of the stream: median {statistics.median(times) * 1000:.1f} ms')

        # Again with the token: no dialog at all.
        seen = []
        again = portal.start(token, answer_dialog(seen))
        if again:
            check(not seen, 'the start with the restore token showed the dialog')
            check(again[1].get('streams'), 'no stream with the restore token')
            print(f'gnome_probe: start with the restore token: {again[2] * 1000:.0f} ms, no dialog')
            call('org.freedesktop.portal.Desktop', again[0], 'org.freedesktop.portal.Session', 'Close')
    finally:
        for browser in browsers:
            browser.terminate()
        for browser in browsers:
            browser.wait()
    if failures:
        return 1
    print('gnome_probe: passed')
    return 0


sys.exit(main())
