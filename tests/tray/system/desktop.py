"""A throw-away X desktop for tray tests: Xvfb on a free display, trayer as the tray, xdotool as
the user's mouse, and helpers that read the screen. Every process started here is ended by its
PID when the desktop closes, also when a test fails."""

import os
import queue
import re
import shutil
import signal
import subprocess
import threading
import time

CONVERT = "/usr/bin/convert"
TRAYER_ARGS = ["--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
               "--SetDockType", "true", "--transparent", "false", "--tint", "0xdddddd"]


def wait_for(condition, timeout=10.0, step=0.05, what="condition"):
    """Polls until condition() gives something true, and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(step)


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

    def wait_line(self, text, timeout=10.0, start=0):
        """Waits for an output line equal to text, at or after index start; returns its index."""
        def found():
            self._drain()
            for index in range(start, len(self.lines)):
                if self.lines[index] == text:
                    return index + 1
            return None
        return wait_for(found, timeout, what=f"line {text!r} in {self.lines}") - 1

    def output(self):
        self._drain()
        return list(self.lines)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def wait_exit(self, timeout=10.0):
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
    def __init__(self):
        self._processes = []
        self.trayer = None
        # Xvfb picks a free display itself and tells us which: no race with other test runs.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self._processes.append(xvfb)
        with os.fdopen(read_end) as answer:
            number = answer.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.number = int(number)
        self.display = f":{self.number}"
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)

    def close(self):
        for process in reversed(self._processes):
            if isinstance(process, Program):
                process.stop()
            elif process.poll() is None:
                process.kill()
                process.wait(5)
        self._processes.clear()

    def run(self, argv, check=True, **kwargs):
        return subprocess.run(argv, env=self.env, check=check, capture_output=True, text=True,
                              **kwargs)

    def start(self, argv, prefix=()):
        program = Program(argv, self.env, prefix=prefix)
        self._processes.append(program)
        return program

    # The tray.

    def start_tray(self):
        self.trayer = subprocess.Popen(["trayer"] + TRAYER_ARGS, env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       text=True)
        self._processes.append(self.trayer)
        trayer = self.trayer

        def up():
            if trayer.poll() is not None:
                raise AssertionError(f"trayer ended with {trayer.returncode}: "
                                     f"{trayer.stderr.read()}")
            return self.tray_owner()
        wait_for(up, what="trayer to show its panel")

    def stop_tray(self, sig=signal.SIGTERM):
        self.trayer.send_signal(sig)
        self.trayer.wait(5)
        self.trayer = None

    def tray_owner(self):
        # trayer takes the tray selection before it shows its panel window, named "panel".
        return '"panel"' in self.run(["xwininfo", "-root", "-children"], check=False).stdout

    # Windows.

    def windows(self):
        """Every window: (depth, id, name, width, height, absolute x, absolute y)."""
        tree = self.run(["xwininfo", "-root", "-tree"]).stdout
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
        out = self.run(["xwininfo", "-id", window], check=False).stdout
        return "IsViewable" in out

    def docked_icon(self, name):
        """The icon window of the named program inside the tray's panel, or None."""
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
                return {"id": window, "x": x, "y": y, "width": width, "height": height}
        return None

    def stray_windows(self, name):
        """Mapped windows of the named program sitting right on the desktop at icon size."""
        return [w for w in self.windows()
                if w[0] == 5 and w[2] == name and w[3] <= 48 and w[4] <= 48 and w[3] > 1
                and self.mapped(w[1])]

    def popups(self, name, other_than=()):
        """Mapped top-level windows of the named program other than the given ones."""
        return [w for w in self.windows()
                if w[0] == 5 and w[2] == name and w[1] not in other_than and w[3] > 3
                and self.mapped(w[1])]

    # Mouse and keyboard.

    def click(self, x, y, button=1, repeat=1):
        argv = ["xdotool", "mousemove", str(x), str(y), "click"]
        if repeat > 1:
            argv += ["--repeat", str(repeat), "--delay", "80"]
        self.run(argv + [str(button)])

    def move(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y)])

    def key(self, name):
        self.run(["xdotool", "key", name])

    # The screen.

    def screenshot(self, path, crop=None, zoom=1):
        xwd = subprocess.run(["xwd", "-root", "-display", self.display], check=True,
                             capture_output=True).stdout
        argv = [CONVERT, "xwd:-"]
        if crop:
            argv += ["-crop", crop, "+repage"]
        if zoom != 1:
            # Whole pixels, so the 16 x 16 pictures stay sharp.
            argv += ["-filter", "point", "-resize", f"{zoom * 100}%"]
        subprocess.run(argv + ["png:" + path], input=xwd, check=True)

    def pixels(self, x, y, width, height):
        """The colours of a screen area as a set of (r, g, b)."""
        xwd = subprocess.run(["xwd", "-root", "-display", self.display], check=True,
                             capture_output=True).stdout
        data = subprocess.run([CONVERT, "xwd:-", "-crop", f"{width}x{height}+{x}+{y}",
                               "+repage", "-depth", "8", "rgb:-"], input=xwd, check=True,
                              capture_output=True).stdout
        return {tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)}


def tools_missing():
    return [tool for tool in ("Xvfb", "trayer", "xdotool", "xwininfo", "xprop", "xwd",
                              "xdpyinfo") if shutil.which(tool) is None] + \
        ([] if os.path.exists(CONVERT) else [CONVERT])
