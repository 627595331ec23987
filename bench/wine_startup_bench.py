"""Start-up to icon docked, under Wine with trayer as the tray: quillet.exe against a minimal
Win32 tray program (one hidden window, one icon) in the same run, rounds taken in turn. Then each
runs once more, alone, docked and idle: its wake-ups a second (the times any thread of its process
was put on a processor) and its resident memory.

Each program runs in a folder of its own; Quillet's settings send its start-up status request to
loopback. A round ends with a right double click on the icon, which ends both programs.

Under Wine with trayer, a docked icon now and then takes no mouse input at all (its window is
made active and hears the keyboard, never the mouse), whichever program owns it. Such a start
still counts, for its icon docked; the program is then ended by its PID and, since explorer
would keep its dead icon, the desktop and Wine's processes are started anew.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), os.pardir, 'tests', 'system'))
from labkit import proc  # noqa: E402
from labkit.display import Display  # noqa: E402
from labkit.wine import WINE, copy_prefix, prepared_prefix, wine_env  # noqa: E402
from startup_bench import IDLE_SECONDS, SETTLE_SECONDS, resident_kib, scheduled_runs  # noqa: E402


def docked(display, panel):
    """The icon window that Wine's explorer docked in the panel, from one look at its tree (a
    cheap poll, so that both programs are timed alike and finely)."""
    out = display.x('xwininfo', '-tree', '-id', str(panel), check=False)
    for line in out.splitlines():
        if '"explorer.exe"' in line:
            return int(line.split()[0], 16)
    return None


class DeafIcon(Exception):
    """The icon took none of the closing double clicks."""


def one_start(display, env, exe, folder, idle=None):
    """Seconds from the start to the icon docked; with `idle` (a list), the program then idles
    and (wake-ups a second, resident KiB) goes into the list."""
    panel = proc.wait_until(display.tray_panel, "trayer's panel")
    started = time.monotonic()
    # The loader execs the program in place, so the PID is the program's own.
    program = proc.spawn([WINE, exe], env=env, cwd=folder)
    icon = proc.wait_until(lambda: docked(display, panel), 'the icon of %s' % exe,
                           timeout=60, interval=0.01)
    elapsed = time.monotonic() - started
    if idle is not None:
        time.sleep(SETTLE_SECONDS)
        first = scheduled_runs(program.pid)
        time.sleep(IDLE_SECONDS)
        idle += [(scheduled_runs(program.pid) - first) / IDLE_SECONDS, resident_kib(program.pid)]
    # The icon is docked before trayer has grown its panel to hold it, so the click waits until
    # the pointer is over the icon where it is now. On a busy machine the two clicks can come too
    # far apart and open the right menu instead: the menu is closed and the double click given
    # again.
    for attempt in range(3):
        display.click_window(icon, 3, repeat=2)
        try:
            program.wait(10)
            break
        except subprocess.TimeoutExpired:
            display.key('Escape')
    else:
        proc.stop(program)
        raise DeafIcon(elapsed)
    proc.wait_until(lambda: docked(display, panel) is None, 'the icon to go', timeout=30)
    return elapsed


class Desktop:
    """Xvfb, trayer and Wine's processes on a prefix of the run's own, warmed by one uncounted
    start of `warm_up` (an exe and its folder)."""

    def __init__(self, workdir, cache, warm_up):
        self.workdir = workdir
        self.prefix = copy_prefix(prepared_prefix(cache), os.path.join(workdir, 'wine'))
        self.warm_up = warm_up
        self.display = None
        self.deaf = {}  # exe: its counted starts whose icon took no clicks
        self.fresh()

    def fresh(self, attempts=3):
        for attempt in range(attempts):
            self.down()
            self.display = Display(self.workdir).up()
            self.env = wine_env(self.prefix, self.display.name)
            try:
                one_start(self.display, self.env, *self.warm_up)
                return
            except DeafIcon:
                if attempt == attempts - 1:
                    raise

    def start(self, exe, folder, idle=None):
        """Seconds to docked of one start of `exe`; a start whose icon was deaf counts too."""
        try:
            return one_start(self.display, self.env, exe, folder, idle)
        except DeafIcon as deaf:
            sys.stderr.write('%s: the icon took no clicks; the desktop is started anew\n' % exe)
            self.deaf[exe] = self.deaf.get(exe, 0) + 1
            self.fresh()
            return deaf.args[0]

    def down(self):
        if self.display:
            self.display.down()
        proc.run([WINE + 'server' if os.path.exists(WINE + 'server') else 'wineserver', '-k'],
                 env=wine_env(self.prefix), check=False)


def main():
    # Wine takes only an absolute prefix.
    quillet, baseline, cache = (os.path.abspath(a) for a in sys.argv[1:4])
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    workdir = tempfile.mkdtemp(prefix='quillet-startup-')
    desktop = None
    try:
        runs = {}
        for name, exe in (('baseline', baseline), ('quillet', quillet)):
            folder = os.path.join(workdir, name)
            os.makedirs(folder)
            shutil.copy2(exe, folder)
            runs[name] = (os.path.join(folder, os.path.basename(exe)), folder, [])
        with open(os.path.join(runs['quillet'][1], 'quillet.ini'), 'wb') as f:
            f.write(b'[DUN]\r\nGateway=127.0.0.1\r\n')
        # The first start brings up the wineserver and explorer for both; it is not counted.
        desktop = Desktop(workdir, cache, runs['baseline'][:2])
        for _ in range(rounds):
            for name in ('baseline', 'quillet'):
                exe, folder, times = runs[name]
                times.append(desktop.start(exe, folder))
        idle = {}
        for name in ('baseline', 'quillet'):
            exe, folder, _ = runs[name]
            idle[name] = []
            desktop.start(exe, folder, idle[name])
        base = statistics.median(runs['baseline'][2])
        mine = statistics.median(runs['quillet'][2])
        print('start-up to icon docked, median of %d under Wine:' % rounds)
        print('  minimal Win32 tray program  %7.1f ms' % (base * 1000))
        print('  quillet.exe                 %7.1f ms   (%.2f x the baseline)' % (mine * 1000,
                                                                                mine / base))
        print('  starts whose docked icon then took no clicks (counted; the desktop was started '
              'anew): baseline %d, quillet.exe %d' % tuple(desktop.deaf.get(runs[name][0], 0)
                                                          for name in ('baseline', 'quillet')))
        (bw, br), (qw, qr) = idle['baseline'], idle['quillet']
        print('idle for %d s under Wine, wake-ups a second of the process:' % IDLE_SECONDS)
        print('  minimal Win32 tray program  %7.1f' % bw)
        print('  quillet.exe                 %7.1f   (%s the baseline)'
              % (qw, '%.2f x' % (qw / bw) if bw else 'baseline at 0:'))
        print('resident memory under Wine:')
        print('  minimal Win32 tray program  %7.1f MiB' % (br / 1024))
        print('  quillet.exe                 %7.1f MiB   (%.2f x the baseline)' % (qr / 1024,
                                                                                  qr / br))
    finally:
        if desktop:
            desktop.down()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == '__main__':
    main()
