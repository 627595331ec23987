"""An Xvfb display with trayer as the tray host, and xdotool as the user's mouse and keyboard."""

import contextlib
import ctypes
import ctypes.util
import os
import re
import signal
import subprocess
import sys
import time

from . import proc

TRAYER = ['trayer', '--edge', 'top', '--align', 'right', '--SetDockType', 'true',
          '--transparent', 'false', '--tint', '0xdddddd']
CONVERT = '/usr/bin/convert'  # another `convert` may come first on PATH
FIRST_DISPLAY = 77


def free_display_number(start=FIRST_DISPLAY):
    number = start
    while os.path.exists('/tmp/.X%d-lock' % number) or os.path.exists(
            '/tmp/.X11-unix/X%d' % number):
        number += 1
    return number


_CLIENT_MESSAGE = 33


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong),
                ('message_type', ctypes.c_ulong), ('format', ctypes.c_int),
                ('data', ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [('message', _XClientMessageEvent), ('pad', ctypes.c_long * 24)]


_xlib_handle = None


def _xlib():
    global _xlib_handle
    if _xlib_handle is None:
        xlib = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.c_void_p]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        window_return = ctypes.POINTER(ctypes.c_ulong)
        int_return = ctypes.POINTER(ctypes.c_int)
        xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, window_return,
                                       window_return, int_return, int_return, int_return,
                                       int_return, ctypes.POINTER(ctypes.c_uint)]
        _xlib_handle = xlib
    return _xlib_handle


_xtst_handle = None


def _xtst():
    """The XTEST extension, which xdotool uses too: the server takes its events as the user's."""
    global _xtst_handle
    if _xtst_handle is None:
        xtst = ctypes.CDLL(ctypes.util.find_library('Xtst') or 'libXtst.so.6')
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_int, ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        _xtst_handle = xtst
    return _xtst_handle


class Geometry:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return '%dx%d+%d+%d' % (self.width, self.height, self.x, self.y)

    def __eq__(self, other):
        return isinstance(other, Geometry) and repr(self) == repr(other)

    def contains(self, other):
        return (self.x <= other.x and self.y <= other.y and
                other.x + other.width <= self.x + self.width and
                other.y + other.height <= self.y + self.height)


class Display:
    def __init__(self, workdir):
        self.workdir = workdir
        self.number = None
        self.xvfb = None
        self.trayer = None
        self.tray_width = None
        self.tray_height = 24  # a desktop at twice the density has a panel twice as high
        self._clipboard_owners = []
        self._kinds = {}
        self._panel = (None, None)

    @property
    def name(self):
        return ':%d' % self.number

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env['DISPLAY'] = self.name
        return env

    def up(self, tray=True, tray_width=None):
        """Starts Xvfb and, with `tray`, trayer: a panel as wide as its icons ask for, or
        `tray_width` pixels wide whatever it holds."""
        self.tray_width = tray_width
        for _ in range(20):
            self.number = free_display_number()
            if self._start_xvfb():
                break
        else:
            raise RuntimeError('could not start Xvfb on a free display')
        if tray:
            self.start_tray()
        return self

    def start_tray(self, attempts=3):
        # trayer is not ours: on a loaded machine it has now and then come up without its
        # panel. Such a start is ended and made again; what it said goes into the error.
        for attempt in range(1, attempts + 1):
            log_name = 'trayer-%d' % attempt
            with self._log(log_name) as log:
                width = ['--widthtype', 'request'] if self.tray_width is None else \
                    ['--widthtype', 'pixel', '--width', str(self.tray_width)]
                height = ['--height', str(self.tray_height)]
                self.trayer = proc.spawn(TRAYER + width + height, env=self.env(), stderr=log)
            try:
                proc.wait_until(self.tray_panel, 'trayer to map its panel')
                return
            except proc.WaitTimeout:
                state = 'running' if self.trayer.poll() is None else \
                    'exited %s' % self.trayer.returncode
                proc.stop(self.trayer)
                with open(os.path.join(self.workdir, log_name + '.log'), 'rb') as log:
                    said = log.read().decode(errors='replace').strip() or '(nothing)'
                sys.stderr.write('trayer start %d had no panel (%s); it said: %s\n'
                                 % (attempt, state, said))
                if attempt == attempts:
                    raise

    def stop_tray(self, sig=signal.SIGTERM):
        """Ends the tray host with `sig`, as a panel that crashes or is restarted ends."""
        proc.stop(self.trayer, sig)
        self.trayer = None

    def _log(self, what):
        return open(os.path.join(self.workdir, what + '.log'), 'wb')

    def _start_xvfb(self):
        # -displayfd tells when the server is ready to take clients; a display number taken
        # by a parallel bench in the meantime makes Xvfb exit, and the next number is tried.
        read, write = os.pipe()
        with self._log('xvfb-%d' % self.number) as log:
            xvfb = subprocess.Popen(
                ['Xvfb', self.name, '-screen', '0', '1024x768x24', '-nolisten', 'tcp',
                 '-displayfd', str(write)], pass_fds=(write,), stdout=subprocess.DEVNULL,
                stderr=log, preexec_fn=proc.die_with_parent)
        os.close(write)
        with os.fdopen(read) as ready:
            answer = ready.readline().strip()
        if answer == str(self.number):
            self.xvfb = xvfb
            return True
        proc.stop(xvfb)
        return False

    def down(self):
        for owner in self._clipboard_owners:
            proc.stop(owner)
        proc.stop(self.trayer)
        # A polite end lets Xvfb remove its lock file and socket.
        proc.stop(self.xvfb, signal.SIGTERM)

    # -- X queries -------------------------------------------------------------------------

    def x(self, *argv, check=True, input=None):
        return proc.run(list(argv), env=self.env(), check=check, input=input).decode(
            errors='replace')

    def xdotool(self, *args, check=True):
        return self.x('xdotool', *[str(a) for a in args], check=check)

    def search(self, name=None, pid=None, cls=None, visible=True):
        """Ids of the windows that have all that is given; `name` must match the whole title."""
        args = ['search', '--all']
        if visible:
            args.append('--onlyvisible')
        if pid is not None:
            args += ['--pid', pid]
        if cls is not None:
            args += ['--class', cls]
        if pid is None and cls is None:
            args += ['--name', '.*']
        windows = [int(w) for w in self.xdotool(*args, check=False).split()]
        if name is not None:
            windows = [w for w in windows if re.fullmatch(name, self.window_name(w))]
        return windows

    def window_name(self, wid):
        return self.xdotool('getwindowname', wid, check=False).rstrip('\n')

    def geometry(self, wid):
        """Absolute geometry of a window (xdotool double-counts offsets inside the tray)."""
        out = self.x('xwininfo', '-id', str(wid))
        value = {}
        for key in ('Absolute upper-left X', 'Absolute upper-left Y', 'Width', 'Height'):
            value[key] = int(re.search(r'%s:\s+(-?\d+)' % key, out).group(1))
        return Geometry(value['Absolute upper-left X'], value['Absolute upper-left Y'],
                        value['Width'], value['Height'])

    @contextlib.contextmanager
    def _connection(self):
        xlib = _xlib()
        connection = xlib.XOpenDisplay(self.name.encode())
        if not connection:
            raise RuntimeError('cannot open display %s' % self.name)
        try:
            yield xlib, connection
        finally:
            xlib.XCloseDisplay(connection)

    def close_window(self, wid):
        """Asks a window to close as a window manager's close button does: a WM_DELETE_WINDOW
        message (there is no window manager here to send it)."""
        with self._connection() as (xlib, connection):
            event = _XEvent()
            message = event.message
            message.type = _CLIENT_MESSAGE
            message.window = wid
            message.message_type = xlib.XInternAtom(connection, b'WM_PROTOCOLS', False)
            message.format = 32
            message.data[0] = xlib.XInternAtom(connection, b'WM_DELETE_WINDOW', False)
            message.data[1] = 0  # CurrentTime
            if not xlib.XSendEvent(connection, wid, False, 0, ctypes.byref(event)):
                raise RuntimeError('the close request for window %d was not sent' % wid)
            xlib.XFlush(connection)

    def windows_under_pointer(self):
        """The windows under the pointer, from the top-level one down to the deepest: the
        window that a click there goes to is the last of them."""
        with self._connection() as (xlib, connection):
            window = xlib.XDefaultRootWindow(connection)
            found = []
            root, child = ctypes.c_ulong(), ctypes.c_ulong()
            numbers = [ctypes.c_int() for _ in range(4)]
            mask = ctypes.c_uint()
            while xlib.XQueryPointer(connection, window, ctypes.byref(root), ctypes.byref(child),
                                     *[ctypes.byref(n) for n in numbers], ctypes.byref(mask)):
                if not child.value:
                    break
                window = child.value
                found.append(window)
            return found

    def is_viewable(self, wid):
        out = self.x('xwininfo', '-id', str(wid), check=False)
        return 'Map State: IsViewable' in out

    def window_pid(self, wid):
        out = self.x('xprop', '-id', str(wid), '_NET_WM_PID', check=False)
        match = re.search(r'= (\d+)', out)
        return int(match.group(1)) if match else None

    def tree(self, wid='root'):
        """(id, name, geometry text) of every window under `wid`, at any depth."""
        args = ['xwininfo', '-tree'] + (['-root'] if wid == 'root' else ['-id', str(wid)])
        out = self.x(*args, check=False)
        rows = []
        for line in out.splitlines():
            match = re.match(r'\s+(0x[0-9a-f]+) (.*?): \((.*?)\)\s+(\d+x\d+[+-]-?\d+[+-]-?\d+)',
                             line)
            if match:
                rows.append((int(match.group(1), 16), match.group(2), match.group(4)))
        return rows

    # -- the tray --------------------------------------------------------------------------

    def tray_panel(self):
        """trayer's panel once it is shown. A trayer keeps its panel while it runs, so it is
        looked for once per trayer: polls that read the tray run many times a second."""
        trayer = self.trayer
        if trayer is None or trayer.poll() is not None:
            return None
        if self._panel[0] is not trayer:
            panel = next((wid for wid in self.search(cls='trayer')
                          if self.window_name(wid) == 'panel'), None)
            if panel is None:
                return None
            self._panel = (trayer, panel)
        return self._panel[1]

    def tray_icons(self):
        """Ids of the icons docked in trayer: its 22 x 22 descendants that are mapped."""
        panel = self.tray_panel()
        if panel is None:
            return []
        return [wid for wid, _, geometry in self.tree(panel)
                if geometry.startswith('22x22') and self.is_viewable(wid)]

    def tray_icon_colours(self, wid):
        """The colours that the docked icon `wid` shows, read where it is now; None while the
        tray has not made room for it yet (the icon lies outside the panel, which grows to hold
        it only after the icon has docked, and on a busy machine seconds after) or while it
        moves. A picture seen here is painted, so the icon's program has shown the icon and
        takes its clicks."""
        panel = self.tray_panel()
        if panel is None or not self.is_viewable(wid):
            return None
        try:
            place = self.geometry(wid)
            if not self.geometry(panel).contains(place):
                return None
            colours = self.colours(place)
            return colours if self.geometry(wid) == place else None
        except RuntimeError:  # the icon or the panel went meanwhile
            return None

    def wait_tray_picture(self, wid, marks, timeout=proc.PATIENCE):
        """Waits until the docked icon `wid` shows a picture with one of the colours `marks`
        whole in the tray, and returns all the colours it shows."""
        def showing():
            colours = self.tray_icon_colours(wid)
            return colours if colours and colours & set(marks) else None

        def last_seen():
            panel = self.tray_panel()
            return 'icon %d at %r, panel at %r, colours %s' % (
                wid, self.geometry(wid), panel and self.geometry(panel),
                sorted(self.tray_icon_colours(wid) or []))
        return proc.wait_until(showing, 'the tray icon %d to show one of %s' % (wid, list(marks)),
                               timeout=timeout, interval=0.1, describe=last_seen)

    # -- kinds of windows -------------------------------------------------------------------

    def window_kind(self, wid):
        """What the program said window `wid` is ('normal', 'dialog', 'tooltip', ...: its first
        _NET_WM_WINDOW_TYPE, in small letters), or None. Programs say it before they show the
        window and keep it, so a shown window's kind is asked only once."""
        wid = int(wid, 0) if isinstance(wid, str) else wid
        if wid not in self._kinds:
            out = self.x('xprop', '-id', str(wid), '_NET_WM_WINDOW_TYPE', check=False)
            match = re.search(r'= _NET_WM_WINDOW_TYPE_(\w+)', out)
            if not match:
                return None
            self._kinds[wid] = match.group(1).lower()
        return self._kinds[wid]

    def is_tooltip(self, wid):
        return self.window_kind(wid) == 'tooltip'

    # -- mouse and keyboard ----------------------------------------------------------------

    # Clicks and moves go as XTEST events on a connection of our own. Closing it waits until the
    # server has taken them, so whatever is asked of the server next sees them done.

    def move_to(self, x, y):
        with self._connection() as (_, connection):
            _xtst().XTestFakeMotionEvent(connection, -1, x, y, 0)

    def click_at(self, x, y, button=1, repeat=1):
        self.move_to(x, y)
        self._click(button, repeat)

    def _click(self, button, repeat):
        # All presses and releases go in one batch, with the pause between two clicks kept by
        # the server: a busy machine cannot hold the batch back halfway and so turn a double
        # click into two single ones.
        xtst = _xtst()
        with self._connection() as (_, connection):
            for click in range(repeat):
                xtst.XTestFakeButtonEvent(connection, button, True, 60 if click else 0)
                xtst.XTestFakeButtonEvent(connection, button, False, 0)

    def point_at(self, wid, at=None, timeout=proc.PATIENCE):
        """Moves the pointer to `at` (x, y from the top-left corner of window `wid`; its middle
        when not given) and waits until the pointer is over the window indeed.

        The place is read afresh on every try: a window may still be on its way, and a tray
        may show an icon as docked before its panel has grown to hold it. A click sent then
        would go to whatever lies there, often the desktop."""
        def pointing():
            g = self.geometry(wid)
            x, y = (g.width // 2, g.height // 2) if at is None else at
            self.move_to(g.x + x, g.y + y)
            return wid in self.windows_under_pointer()

        def last_seen():
            panel = self.tray_panel()
            return 'window %d at %r, %s; under the pointer %s%s' % (
                wid, self.geometry(wid), 'viewable' if self.is_viewable(wid) else 'not viewable',
                self.windows_under_pointer(),
                '' if panel is None else '; tray panel at %r' % self.geometry(panel))
        proc.wait_until(pointing, 'the pointer to be over window %d' % wid, timeout=timeout,
                        interval=0.1, describe=last_seen)

    def click_window(self, wid, button=1, at=None, repeat=1):
        """Clicks window `wid` at `at` (x, y from its top-left corner; its middle when not
        given), once the pointer is over it (see point_at)."""
        self.point_at(wid, at)
        self._click(button, repeat)

    def hover(self, wid):
        """Rests the pointer on the middle of window `wid`, coming from a little beside it: Qt
        starts a tooltip's wait on a motion inside the window, not on the entry alone."""
        size = self.geometry(wid)
        self.point_at(wid, at=(size.width // 2 - 3, size.height // 2 - 3))
        self.point_at(wid)

    def click_in(self, wid, x, y, button=1):
        """Clicks at (x, y) inside window `wid`, from its top-left corner."""
        self.click_window(wid, button, at=(x, y))

    def focus(self, wid):
        # There is no window manager to give a clicked window the keyboard.
        self.xdotool('windowraise', wid)
        self.xdotool('windowfocus', '--sync', wid)

    def key(self, *keys):
        self.xdotool('key', '--delay', 30, *keys)

    def type(self, text):
        self.xdotool('type', '--delay', 15, '--', text)

    # -- clipboard -------------------------------------------------------------------------

    def clipboard(self):
        done = subprocess.run(['xclip', '-o', '-selection', 'clipboard', '-t', 'UTF8_STRING'],
                              env=self.env(), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=proc.PATIENCE)
        return done.stdout.decode('utf-8', errors='replace') if done.returncode == 0 else None

    def copy_through_clipboard(self, do_copy, what, timeout=proc.PATIENCE / 3, attempts=3):
        """Runs `do_copy` (which makes a window copy to the clipboard) and returns what it copied.

        The clipboard first holds a marker of our own, so a copy that did not happen is never
        mistaken for the text it would have given.
        """
        for attempt in range(attempts):
            marker = '\x01bench-marker-%d-%f\x01' % (attempt, time.monotonic())
            owner = proc.spawn(['xclip', '-quiet', '-selection', 'clipboard', '-i'],
                               env=self.env(), stdin=subprocess.PIPE)
            self._clipboard_owners.append(owner)
            owner.stdin.write(marker.encode())
            owner.stdin.close()
            proc.wait_until(lambda: self.clipboard() == marker, 'xclip to own the clipboard')
            do_copy()
            try:
                return proc.wait_until(
                    lambda: (lambda text: text if text is not None and text != marker else None)(
                        self.clipboard()), 'the copy of %s' % what, timeout=timeout)
            except proc.WaitTimeout:
                if attempt == attempts - 1:
                    raise
            finally:
                proc.stop(owner)
                self._clipboard_owners.remove(owner)

    # -- screenshots -----------------------------------------------------------------------

    def _screen(self, area):
        """`convert` arguments that read the screen, or the `area` (a Geometry) of it."""
        argv = [CONVERT, 'xwd:-']
        if area is not None:
            argv += ['-crop', '%dx%d+%d+%d' % (area.width, area.height, area.x, area.y),
                     '+repage']
        return argv

    def screenshot(self, path, area=None, zoom=1):
        """Saves the screen, or the `area` (a Geometry) of it, as a PNG file; `zoom` enlarges
        it by whole pixels, so that small pictures stay sharp."""
        xwd = proc.run(['xwd', '-root', '-silent', '-display', self.name])
        argv = self._screen(area)
        if zoom != 1:
            argv += ['-filter', 'point', '-resize', '%d%%' % (zoom * 100)]
        # Without the time stamps the same screen gives the same file.
        argv += ['-strip', '-define', 'png:exclude-chunks=date,time', 'png:' + path]
        proc.run(argv, input=xwd, timeout=60)
        return path

    def pixels(self, area):
        """The `area` (a Geometry) of the screen as rows of (r, g, b), top row first."""
        xwd = proc.run(['xwd', '-root', '-silent', '-display', self.name])
        data = proc.run(self._screen(area) + ['-depth', '8', 'rgb:-'], input=xwd, timeout=60)
        return [[tuple(data[(y * area.width + x) * 3:(y * area.width + x) * 3 + 3])
                 for x in range(area.width)] for y in range(area.height)]

    def colours(self, area):
        """The colours shown in the `area` (a Geometry) of the screen, as a set of (r, g, b)."""
        xwd = proc.run(['xwd', '-root', '-silent', '-display', self.name])
        data = proc.run(self._screen(area) + ['-depth', '8', 'rgb:-'], input=xwd, timeout=60)
        return {tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)}
