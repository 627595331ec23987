"""Floods on the test bench: resident memory after a million datagrams of each kind of content,
for the Linux program and, with a Windows build, for quillet.exe under Wine; and for the Windows
build the window's log under Wine against a plain Winsock loop in the same Wine: the share it
logs at each rate, and how soon after a flood the next message from another host is in the log.

    flood_bench.py QUILLET BENCH_DIR [--windows WIN_BUILD_DIR WINE_CACHE]
                   [--memory-only | --log-only | --lag-only]

BENCH_DIR holds flood_sender (the release build's bench folder); WIN_BUILD_DIR is the Windows
build, with bin/quillet.exe, bench/log_probe.exe and bench/winsock_receive_bench.exe. Each copy
runs on test host .2; the floods come from .3, the next message from .4 (network namespaces of
the bench's own, never the machine's network).
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), os.pardir, 'tests', 'system'))
from labkit import proc  # noqa: E402
from labkit.case import Lab  # noqa: E402
from labkit.wine import WINE  # noqa: E402

PORT = 8202
FLOOD = 1000000
KINDS = ('short', 'control', 'long', 'combining', 'random')
WINE_RATES = (2000, 4000, 6000, 8000, 10000, 12000)
LAG_FLOOD = 100000
# A second at each rate, but never more lines than the log keeps (10,000), which would cap the count.
RATE_LINES = 9000
SETTLE_SECONDS = 3


def status_kib(pid, figure):
    with open('/proc/%d/status' % pid) as f:
        return int(next(line for line in f if line.startswith(figure + ':')).split()[1])


def cpu_ticks(pid):
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return int(fields[11]) + int(fields[12])


def receive_queue(host):
    """Bytes waiting in the socket bound to PORT on `host` (0 when there is none)."""
    for line in host.run(['cat', '/proc/net/udp']).decode().splitlines()[1:]:
        fields = line.split()
        if fields[1].endswith(':%04X' % PORT):
            return int(fields[4].split(':')[1], 16)
    return 0


def wait_quiet(host, pid):
    """Until the socket is read empty and the process has used no processor time for a second."""
    proc.wait_until(lambda: receive_queue(host) == 0, 'the socket to be read empty',
                    timeout=600, interval=0.1)
    last = cpu_ticks(pid)
    while True:
        time.sleep(1)
        now = cpu_ticks(pid)
        if now == last:
            return
        last = now


class Bench:
    def __init__(self, quillet, bench_dir, windows_dir=None, wine_cache=None):
        self.sender = os.path.join(bench_dir, 'flood_sender')
        self.windows_dir = windows_dir
        exe = os.path.join(windows_dir, 'bin', 'quillet.exe') if windows_dir else None
        self.lab = Lab(quillet, hosts=3, windows_exe=exe, wine_cache=wine_cache)
        self.receiver, self.flooder, self.other = (self.lab.host(n) for n in (2, 3, 4))

    def send(self, host, count, kind, rate=0):
        out = host.run([self.sender, self.receiver.address, str(PORT), str(count), kind,
                        str(rate)], timeout=1200).decode()
        return int(re.search(r'sent (\d+)', out).group(1))

    def start(self, windows):
        # The gateway is this host itself: the start's status request goes nowhere else.
        copy = self.lab.quillet(self.receiver, {'DUN': {'Gateway': '127.0.0.1'}}, windows=windows)
        copy.start()
        copy.wait_receiving(timeout=90 if windows else 15)
        return copy

    def end(self, copy):
        copy.kill()
        copy.proc.wait(30)

    # -- memory ---------------------------------------------------------------------------------

    def memory(self, windows):
        """{kind: (idle KiB, after KiB, peak KiB, sent)}: a fresh copy for each kind, idle after
        one message has shown its window, then the flood, read empty."""
        figures = {}
        for kind in KINDS:
            copy = self.start(windows)
            try:
                self.send(self.other, 1, 'short')
                time.sleep(SETTLE_SECONDS)
                wait_quiet(self.receiver, copy.pid)
                idle = status_kib(copy.pid, 'VmRSS')
                sent = self.send(self.flooder, FLOOD, kind)
                wait_quiet(self.receiver, copy.pid)
                if not copy.running():
                    figures[kind] = (idle, None, None, sent)
                    continue
                figures[kind] = (idle, status_kib(copy.pid, 'VmRSS'),
                                 status_kib(copy.pid, 'VmHWM'), sent)
                print('memory %s %-9s idle %7d KiB after %7d KiB (%+d) peak %7d KiB, %d sent'
                      % ('windows' if windows else 'linux', kind, idle, figures[kind][1],
                         figures[kind][1] - idle, figures[kind][2], sent), flush=True)
            finally:
                if copy.running():
                    self.end(copy)
        return figures

    # -- the Windows build's log under Wine -----------------------------------------------------

    def wine_tool(self, copy, name, *args):
        return [WINE, os.path.join(self.windows_dir, 'bench', name)] + list(args)

    def plain_loop(self, copy, count, kind, rate):
        """(taken, seconds from its first datagram to its last) of the plain Winsock loop."""
        loop = self.receiver.spawn(
            self.wine_tool(copy, 'winsock_receive_bench.exe', '--listen', str(PORT)),
            env=copy.wine_env(), stdout=subprocess.PIPE)
        try:
            if loop.stdout.readline().strip() != b'listening':
                raise RuntimeError('the plain Winsock loop did not start')
            self.send(self.flooder, count, kind, rate)
            out = loop.stdout.read().decode()
            loop.wait(60)
        finally:
            proc.stop(loop)
        taken, seconds = re.search(r'taken (\d+) in ([\d.]+) s', out).groups()
        return int(taken), float(seconds)

    def probe(self, copy, *args, **kwargs):
        return self.receiver.run(self.wine_tool(copy, 'log_probe.exe', *args),
                                 env=copy.wine_env(), timeout=600, **kwargs).decode()

    def wine_log(self):
        """{'rates': [(rate, sent, plain taken, logged)], 'lag': (plain seconds, lag seconds,
        plain taken, sent)}."""
        return {'rates': self.wine_rates(), 'lag': self.wine_lag()}

    def wine_rates(self):
        copy = self.lab.quillet(self.receiver, {'DUN': {'Gateway': '127.0.0.1'}}, windows=True)
        rates = []
        for rate in WINE_RATES:
            count = min(rate, RATE_LINES)
            plain, _ = self.plain_loop(copy, count, 'short', rate)
            copy = self.start(True)
            try:
                sent = self.send(self.flooder, count, 'short', rate)
                wait_quiet(self.receiver, copy.pid)
                logged = int(self.probe(copy, 'count', ': flood '))
            finally:
                self.end(copy)
            rates.append((rate, sent, plain, logged))
            print('wine log at %d/s: %d sent, plain loop took %d, the log shows %d (%.3f x)'
                  % (rate, sent, plain, logged, logged / plain if plain else 0), flush=True)
        return rates

    def wine_lag(self):
        copy = self.lab.quillet(self.receiver, {'DUN': {'Gateway': '127.0.0.1'}}, windows=True)
        plain_taken, plain_seconds = self.plain_loop(copy, LAG_FLOOD, 'short', 0)
        copy = self.start(True)
        try:
            watcher = self.receiver.spawn(
                self.wine_tool(copy, 'log_probe.exe', 'wait', self.other.address,
                               '%s: flood ' % self.other.address),
                env=copy.wine_env(), stdout=subprocess.PIPE)
            time.sleep(2)  # the probe has found the window and watches the host box
            sent = self.send(self.flooder, LAG_FLOOD, 'short')
            flood_end = time.time()
            # The next message, sent again every 10 ms: a full socket drops what comes, as it
            # would drop a user's message, who would send it again.
            again = self.other.spawn([self.sender, self.receiver.address, str(PORT), '100000',
                                      'short', '100'])
            try:
                out = watcher.stdout.read().decode()
                watcher.wait(600)
            finally:
                proc.stop(again)
            lag = float(re.search(r'seen ([\d.]+)', out).group(1)) - flood_end
        finally:
            self.end(copy)
        print('wine flood of %d: plain loop took %d in %.3f s; the next message logged %.3f s '
              'after the flood (%.2f x)' % (sent, plain_taken, plain_seconds, lag,
                                             lag / plain_seconds), flush=True)
        return plain_seconds, lag, plain_taken, sent


def main():
    args = sys.argv[1:]
    quillet, bench_dir = (os.path.abspath(a) for a in args[:2])
    windows_dir = wine_cache = None
    if '--windows' in args:
        at = args.index('--windows')
        windows_dir, wine_cache = (os.path.abspath(a) for a in args[at + 1:at + 3])
    bench = Bench(quillet, bench_dir, windows_dir, wine_cache)
    bench.lab.up()
    try:
        if '--lag-only' in args:
            bench.wine_lag()
        elif '--log-only' not in args:
            bench.memory(False)
            if windows_dir:
                bench.memory(True)
        if windows_dir and '--memory-only' not in args and '--lag-only' not in args:
            bench.wine_log()
    finally:
        bench.lab.down()


if __name__ == '__main__':
    main()
