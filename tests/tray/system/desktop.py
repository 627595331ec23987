"""A throw-away X desktop for tray tests, on the system tests' display: Xvfb on a free display,
trayer as the tray, xdotool as the user's mouse, and helpers that read the screen. Every process
started here is ended by its PID when the desktop closes, also when a test fails."""

import ctypes
import os
import queue
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "system"))
from labkit.display import CONVERT, Display  # noqa: E402
from labkit.proc import PATIENCE, wait_until  # noqa: E402


class Program:
    """A started program whose standard output is read line by line in the background."""

    def __init__(self, argv, env, stdin=subprocess.PIPE, prefix=()):
        self.lines = []
        self._queue = queue.Queue()
        self.process = subprocess.Popen(list(prefix) + list(argv), env=env, stdin=stdin,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True, bufsize=1)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stdout:
            self._queue.put(line.rstrip("\n"))
        self._queue.put(None)

    def _drain(self):
        while True:
            try:
                line = self._queue.get_nowait()
            except queue.Empty:
                return
            if line is not None:
                self.lines.append(line)

    def wait_line(self, text, timeout=PATIENCE, start=0):
        """Waits for an output line equal to text, at or after index start; returns its index."""
        def found():
            self._drain()
            for index in range(start, len(self.lines)):
                if self.lines[index] == text:
                    return index + 1
            return None
        return wait_until(found, f"the line {text!r}", timeout,
                          describe=lambda: self.output()) - 1

    def output(self):
        self._drain()
        return list(self.lines)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def wait_exit(self, timeout=PATIENCE):
        return self.process.wait(timeout)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(5)
        self._reader.join(5)
        for stream in (self.process.stdin, self.process.stdout):
            if stream:
                try:
                    stream.close()
                except BrokenPipeError:
                    pass


class Desktop:
    """The system tests' display (Xvfb, with trayer started when a test wants it), plus what the
    tray tests read from it: the window tree with its depths, docked icons, stray windows and
    popups."""

    def __init__(self):
        self._programs = []
        self._workdir = tempfile.mkdtemp(prefix="quillet-tray-desktop-")
        self.screen = Display(self._workdir).up(tray=False)
        self.env = self.screen.env()
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)

    def close(self):
        for program in reversed(self._programs):
            program.stop()
        self._programs.clear()
        self.screen.down()
        shutil.rmtree(self._workdir, ignore_errors=True)

    def run(self, argv, check=True, **kwargs):
        return subprocess.run(argv, env=self.env, check=check, capture_output=True, text=True,
                              **kwargs)

    def start(self, argv, prefix=()):
        program = Program(argv, self.env, prefix=prefix)
        self._programs.append(program)
        return program

    # The tray.

    def start_tray(self):
        self.screen.start_tray()

    def stop_tray(self, sig=signal.SIGTERM):
        self.screen.stop_tray(sig)

    # Windows.

    def windows(self):
        """Every window: (depth, id, name, width, height, absolute x, absolute y)."""
        # xwininfo walks the tree one request at a time and gives up when a window it found
        # is destroyed before it asks about it (a menu closing, a tooltip going): walk again.
        for _ in range(20):
            listing = self.run(["xwininfo", "-root", "-tree"], check=False)
            if listing.returncode == 0:
                break
        else:
            listing.check_returncode()
        tree = listing.stdout
        found = []
        for line in tree.splitlines():
            match = re.match(r'^(\s*)(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): .*?'
                             r'(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)', line)
            if match:
                found.append((len(match.group(1)), match.group(2), match.group(3) or "",
                              int(match.group(4)), int(match.group(5)),
                              int(match.group(6)), int(match.group(7))))
        return found

    def mapped(self, window):
        return self.screen.is_viewable(window)

    def docked_icon(self, name):
        """The icon window of the named program inside the tray's panel, or None. Docked is not
        yet shown: the panel may not have grown to hold it (see Display.tray_icon_colours)."""
        inside_panel = False
        panel_depth = None
        for depth, window, title, width, height, x, y in self.windows():
            if panel_depth is not None and depth <= panel_depth:
                inside_panel = False
            if title == "panel":
                inside_panel, panel_depth = True, depth
                continue
            if inside_panel and title == name and width >= 16 and height >= 16 \
                    and self.mapped(window):
                return int(window, 16)
        return None

    def stray_windows(self, name):
        """Mapped windows of the named program sitting right on the desktop at icon size."""
        return [w for w in self.windows()
                if w[0] == 5 and w[2] == name and w[3] <= 48 and w[4] <= 48 and w[3] > 1
                and self.mapped(w[1])]

    def popups(self, name, other_than=(), tooltips=False):
        """Ids of the mapped top-level windows of the named program other than the given ones:
        its menus, or its tooltips."""
        return [int(w[1], 16) for w in self.windows()
                if w[0] == 5 and w[2] == name and w[3] > 3 and int(w[1], 16) not in other_than
                and self.mapped(w[1]) and self.screen.is_tooltip(w[1]) == tooltips]

    # Mouse and keyboard.

    def click(self, window, button=1, repeat=1):
        """Clicks the middle of a window, once the pointer is over it."""
        self.screen.click_window(window, button, repeat=repeat)

    def hover(self, window):
        self.screen.hover(window)

    def move(self, x, y):
        self.screen.move_to(x, y)

    def key(self, name):
        self.screen.key(name)

    # The screen.

    def screenshot(self, path, area, zoom=1):
        self.screen.screenshot(path, area, zoom)

    def wait_picture(self, icon, colour):
        """Waits until the docked icon shows a picture with `colour` whole in the tray, and
        returns all the colours it shows."""
        return self.screen.wait_tray_picture(icon, [colour])

    def width(self, window):
        return self.screen.geometry(window).width


def tools_missing():
    return [tool for tool in ("Xvfb", "trayer", "xdotool", "xwininfo", "xprop", "xwd",
                              "xdpyinfo") if shutil.which(tool) is None] + \
        ([] if os.path.exists(CONVERT) else [CONVERT])


def forge_manager_message(display):
    """Sends the root window a MANAGER message that names the root window itself as the tray of
    screen 0, as any client of the display may."""
    xcb = ctypes.CDLL("libxcb.so.1")
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    xcb.xcb_intern_atom.restype = ctypes.c_uint
    xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16,
                                    ctypes.c_char_p]
    xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(ctypes.c_uint32)
    xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
    xcb.xcb_send_event.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32,
                                   ctypes.c_uint32, ctypes.c_char_p]
    xcb.xcb_flush.argtypes = [ctypes.c_void_p]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    libc = ctypes.CDLL(None)
    libc.free.argtypes = [ctypes.c_void_p]

    connection = xcb.xcb_connect(display.encode(), None)

    def atom(name):
        reply = xcb.xcb_intern_atom_reply(
            connection, xcb.xcb_intern_atom(connection, 0, len(name), name.encode()), None)
        value = reply[2]  # after response type, pad, sequence and length
        libc.free(reply)
        return value

    root = int(subprocess.run(["xwininfo", "-root", "-int", "-display", display],
                              capture_output=True, text=True, check=True)
               .stdout.split("Window id: ")[1].split()[0])
    client_message, structure_notify = 33, 1 << 17
    event = struct.pack("<BBHII5I", client_message, 32, 0, root, atom("MANAGER"), 0,
                        atom("_NET_SYSTEM_TRAY_S0"), root, 0, 0)
    xcb.xcb_send_event(connection, 0, root, structure_notify, event)
    xcb.xcb_flush(connection)
    xcb.xcb_disconnect(connection)
