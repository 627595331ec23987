"""An Xvfb display with trayer as the tray host, and xdotool as the user's mouse and keyboard."""

import ctypes
import ctypes.util
import os
import re
import signal
import subprocess
import sys
import time

from . import proc

TRAYER = ['trayer', '--edge', 'top', '--align', 'right', '--widthtype', 'request', '--height',
          '24', '--SetDockType', 'true', '--transparent', 'false', '--tint', '0xdddddd']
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
        _xlib_handle = xlib
    return _xlib_handle


class Geometry:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return '%dx%d+%d+%d' % (self.width, self.height, self.x, self.y)


class Display:
    def __init__(self, workdir):
        self.workdir = workdir
        self.number = None
        self.xvfb = None
        self.trayer = None
        self._clipboard_owners = []

    @property
    def name(self):
        return ':%d' % self.number

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env['DISPLAY'] = self.name
        return env

    def up(self, tray=True):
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
                self.trayer = proc.spawn(TRAYER, env=self.env(), stderr=log)
            try:
                proc.wait_until(self.tray_panel, 'trayer to map its panel', timeout=10)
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

    def close_window(self, wid):
        """Asks a window to close as a window manager's close button does: a WM_DELETE_WINDOW
        message (there is no window manager here to send it)."""
        xlib = _xlib()
        connection = xlib.XOpenDisplay(self.name.encode())
        if not connection:
            raise RuntimeError('cannot open display %s' % self.name)
        try:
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
        finally:
            xlib.XCloseDisplay(connection)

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
        for wid in self.search(cls='trayer'):
            if self.window_name(wid) == 'panel':
                return wid
        return None

    def tray_icons(self):
        """Ids of the icons docked in trayer: its 22 x 22 descendants that are mapped."""
        panel = self.tray_panel()
        if panel is None:
            return []
        return [wid for wid, _, geometry in self.tree(panel)
                if geometry.startswith('22x22') and self.is_viewable(wid)]

    # -- mouse and keyboard ----------------------------------------------------------------

    def move_to(self, x, y):
        # No --sync: it waits for a motion that never comes when the pointer is there already.
        # The server takes the test events in order, so a click that follows lands here.
        self.xdotool('mousemove', x, y)

    def click_at(self, x, y, button=1, repeat=1):
        self.move_to(x, y)
        if repeat > 1:
            self.xdotool('click', '--repeat', repeat, '--delay', 80, button)
        else:
            self.xdotool('click', button)

    def click_in(self, wid, x, y, button=1):
        """Clicks at (x, y) inside window `wid`, from its top-left corner."""
        g = self.geometry(wid)
        self.click_at(g.x + x, g.y + y, button)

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
                              stderr=subprocess.DEVNULL, timeout=10)
        return done.stdout.decode('utf-8', errors='replace') if done.returncode == 0 else None

    def copy_through_clipboard(self, do_copy, what, timeout=5, attempts=3):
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
