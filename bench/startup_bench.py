"""Start-up to icon docked, idle wake-ups and resident memory of the Linux program, against a
minimal Qt tray program (bench/startup/minimal_qt_tray.cpp) in the same run, with Xvfb and
trayer as the desktop. Both run on a test host (a network namespace of the bench's own), so the
program's port and its single-instance lock are its own.

    startup_bench.py QUILLET MINIMAL_TRAY [ROUNDS]
"""

import os
import signal
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), os.pardir, 'tests', 'system'))
from labkit import proc  # noqa: E402
from labkit.case import Lab  # noqa: E402

IDLE_SECONDS = 10
SETTLE_SECONDS = 2


def docked_icons(display):
    """The icons trayer holds, from one look at its tree (a cheap poll, so that both programs are
    timed alike and finely)."""
    panel = display.tray_panel()
    if panel is None:
        return []
    return [wid for wid, _, geometry in display.tree(panel) if geometry.startswith('22x22')]


class Minimal:
    """The baseline program on `host`, started as the program is."""

    def __init__(self, lab, host, exe):
        self.lab, self.host, self.exe, self.proc = lab, host, exe, None
        self.folder = os.path.join(lab.workdir, 'minimal')
        os.makedirs(os.path.join(self.folder, 'runtime'), mode=0o700, exist_ok=True)

    def start(self):
        env = {k: v for k, v in os.environ.items() if k in ('PATH', 'HOME', 'LANG', 'LC_ALL')}
        env.update({'DISPLAY': self.lab.display.name, 'QT_QPA_PLATFORM': 'xcb',
                    'XDG_RUNTIME_DIR': os.path.join(self.folder, 'runtime')})
        self.proc = self.host.spawn([self.exe], env=env, cwd=self.folder)
        return self

    @property
    def pid(self):
        return self.proc.pid

    def end(self):
        proc.stop(self.proc, signal.SIGTERM, timeout=15)


class Program:
    def __init__(self, lab, host):
        self.copy = lab.quillet(host, {'DUN': {'Gateway': '127.0.0.1'}})

    def start(self):
        self.copy.start()
        return self

    @property
    def pid(self):
        return self.copy.pid

    def end(self):
        self.copy.send_signal(signal.SIGTERM)
        self.copy.wait_exit(15)


def time_to_dock(display, program):
    """Seconds from the start of `program` to its icon in the tray; the program then runs on."""
    before = set(docked_icons(display))
    started = time.monotonic()
    program.start()
    proc.wait_until(lambda: set(docked_icons(display)) - before, 'an icon to dock',
                    timeout=60, interval=0.01)
    return time.monotonic() - started


def scheduled_runs(pid):
    """Times any thread of `pid` has been put on a processor (the kernel's schedstat), which is
    the number of times it woke up, plus its first run."""
    total = 0
    for task in os.listdir('/proc/%d/task' % pid):
        try:
            with open('/proc/%d/task/%s/schedstat' % (pid, task)) as f:
                total += int(f.read().split()[2])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def resident_kib(pid):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


def measure(quillet_exe, minimal_exe, rounds=5):
    """{'startup': {name: [seconds]}, 'idle': {name: (wake-ups a second, resident KiB)}}."""
    lab = Lab(quillet_exe, hosts=1).up()
    try:
        host = lab.hosts[0]
        programs = {'minimal': Minimal(lab, host, minimal_exe), 'quillet': Program(lab, host)}
        starts = {name: [] for name in programs}
        # The first start of each warms the caches (files, fonts) and is not counted.
        for round_number in range(rounds + 1):
            for name, program in programs.items():
                elapsed = time_to_dock(lab.display, program)
                program.end()
                proc.wait_until(lambda: not docked_icons(lab.display), 'the icon to go')
                if round_number:
                    starts[name].append(elapsed)
        # Idle: both run side by side, docked, with nothing to do.
        for program in programs.values():
            time_to_dock(lab.display, program)
        time.sleep(SETTLE_SECONDS)
        first = {name: scheduled_runs(p.pid) for name, p in programs.items()}
        time.sleep(IDLE_SECONDS)
        idle = {name: ((scheduled_runs(p.pid) - first[name]) / IDLE_SECONDS,
                       resident_kib(p.pid)) for name, p in programs.items()}
        for program in programs.values():
            program.end()
        return {'startup': starts, 'idle': idle}
    finally:
        lab.down()


def main():
    # Absolute: the baseline starts in a folder of its own.
    quillet, minimal = (os.path.abspath(a) for a in sys.argv[1:3])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    figures = measure(quillet, minimal, rounds)
    base = statistics.median(figures['startup']['minimal'])
    mine = statistics.median(figures['startup']['quillet'])
    print('start-up to icon docked, median of %d: minimal Qt tray %.1f ms, quillet %.1f ms '
          '(%.2f x)' % (rounds, base * 1000, mine * 1000, mine / base))
    for name, (wakeups, rss) in figures['idle'].items():
        print('idle %-8s %6.1f wake-ups a second, %7.1f MiB resident' % (name, wakeups,
                                                                          rss / 1024))


if __name__ == '__main__':
    main()
