"""Runs every benchmark on a release build and writes bench/REPORT.md, with each figure set
against a baseline measured in the same run, and bench/receive-rates.png, the delivered against
offered rate of the receive path and its baselines.

    report.py BUILD_DIR [--wine]      (run by bench/report.sh, as root: it makes namespaces)
"""

import datetime
import os
import platform
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, 'tests', 'system'))
sys.path.insert(0, HERE)
from labkit import net  # noqa: E402
import flood_bench  # noqa: E402
import startup_bench  # noqa: E402

RATES = [10000, 25000, 50000, 100000, 150000, 200000]
SECONDS_PER_RUN = 1.0
REPEATS = 3
LATENCY_RUNS = 10
PROBES = 1000
LATENCY_BLOCKS = 10  # the benchmark's blocks a run (receive_bench.cpp: latencyBlocks)
STREAM = 100000
# A start takes a few hundred milliseconds and varies by tens: the median of many is steady.
STARTUP_ROUNDS = 15
AIM_RATE = 100000
AIM_SHARE = 0.95
AIM_P99_US = 1000
AIM_MEDIAN_X = 2.0
AIM_P99_X = 3.0
AIM_FLOOD_MIB = 25
AIM_LAG_X = 1.5
ONE_PROCESSOR = os.cpu_count() - 1


def load_average():
    with open('/proc/loadavg') as f:
        return ' '.join(f.read().split()[:3])


def busy(load):
    """Whether other work held about a processor or more (the 1-minute load average; the build
    of the benchmarks just before counts in it too)."""
    return float(load.split()[0]) >= 1.0


def scheduling():
    """How the benchmarks were scheduled: bench/report.sh runs them in the real-time class, so
    that the machine's other work holds up the baseline and the program alike, and seldom."""
    if os.sched_getscheduler(0) == os.SCHED_FIFO:
        return ('Every benchmark process, baselines and program alike, ran in the real-time '
                'class (`chrt -f %d`), so that the other work held them up seldom.'
                % os.sched_getparam(0).sched_priority)
    return 'The benchmarks ran in the normal scheduling class, beside that work.'


def run(argv, **kwargs):
    print('+', ' '.join(argv), flush=True)
    out = subprocess.run(argv, stdout=subprocess.PIPE, check=True, **kwargs).stdout.decode()
    sys.stdout.write(out)
    return out


# -- receive path and latency ----------------------------------------------------------------

def namespaces_joined_by_a_cable():
    """Two test hosts, 10.78.0.2 (the receiver) and 10.78.0.1, joined directly by a virtual
    cable, as bench/run-receive-bench.sh makes them: the sender's path through the kernel is then
    short, and it can offer the highest rates."""
    tag = 'qperf%d' % os.getpid()
    receiver, sender = tag + '-recv', tag + '-send'
    for name in (receiver, sender):
        subprocess.run(['ip', 'netns', 'add', name], check=True)
    for argv in (['-n', sender, 'link', 'add', 'qbench0', 'type', 'veth', 'peer', 'name',
                  'qbench1', 'netns', receiver],
                 ['-n', sender, 'addr', 'add', '10.78.0.1/24', 'dev', 'qbench0'],
                 ['-n', receiver, 'addr', 'add', '10.78.0.2/24', 'dev', 'qbench1'],
                 ['-n', sender, 'link', 'set', 'lo', 'up'],
                 ['-n', receiver, 'link', 'set', 'lo', 'up'],
                 ['-n', sender, 'link', 'set', 'qbench0', 'up'],
                 ['-n', receiver, 'link', 'set', 'qbench1', 'up']):
        subprocess.run(['ip'] + argv, check=True)
    return receiver, sender


def latency_figures(out):
    """The latency runs a receive_bench printed: (plain, between two copies), each a list of
    (arrived, median µs, p99 µs) by run."""
    runs = re.findall(r'^\s+(plain sockets \(baseline\)|between two copies)\s+(\d+) arrived\s+'
                      r'median\s+([\d.]+) us.*?99th percentile\s+([\d.]+) us', out, re.M)
    figures = [(int(n), float(median), float(p99)) for _, n, median, p99 in runs]
    names = [name for name, *_ in runs]
    return ([f for name, f in zip(names, figures) if name.startswith('plain')],
            [f for name, f in zip(names, figures) if name.startswith('between')])


def first_message_figures(out):
    """Each run's first messages after the other side's turn: (plain median µs, copies' median
    µs)."""
    return [(float(plain), float(copies)) for plain, copies in re.findall(
        r'^\s+first message after the other\'s turn: plain sockets \d+, median ([\d.]+) us; '
        r'between two copies \d+, median ([\d.]+) us', out, re.M)]


def receive_figures(build):
    receiver, sender = namespaces_joined_by_a_cable()
    bench = os.path.join(build, 'bench', 'receive_bench')
    latency_args = ['--latency-from', sender, '10.78.0.2', '--latency-runs', str(LATENCY_RUNS),
                    '--probes', str(PROBES)]
    try:
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
        out = run(['ip', 'netns', 'exec', receiver, bench, str(STREAM)] + latency_args +
                  ['--paced', ','.join(map(str, RATES)), str(SECONDS_PER_RUN), str(REPEATS)],
                  env=env)
        # The same probes again with every process on one processor: the copy started to send
        # them inherits the placement.
        one_processor = run(['taskset', '-c', str(ONE_PROCESSOR), 'ip', 'netns', 'exec',
                             receiver, bench, '0'] + latency_args, env=env)
    finally:
        for name in (receiver, sender):
            net.kill_namespace(name)
    paced = {}
    for m in re.finditer(r'^paced (\w+)\s+offered\s+(\d+) sent\s+(\d+) in ([\d.]+) s received\s+'
                         r'(\d+)', out, re.M):
        name, rate, sent, taken, received = m.groups()
        paced.setdefault((name, int(rate)), []).append((int(sent), float(taken), int(received)))
    latency = {placement: latency_figures(text) + (first_message_figures(text),)
               for placement, text in (('spread', out), ('one processor', one_processor))}
    stream = re.findall(r'^(plain recvfrom loop|socat into a file|program\'s receive path)\s+'
                        r'(\d+) sent\s+(\d+) taken\s+(\d+) lost\s+(\d+) /s\s+([\d.]+) x', out, re.M)
    bursts = re.search(r'^20 bursts of (\d+) datagrams.*: (\d+) lost', out, re.M)
    return paced, latency, stream, bursts


def idle_driver():
    try:
        with open('/sys/devices/system/cpu/cpuidle/current_driver') as f:
            return f.read().strip()
    except OSError:
        return 'unknown'


def latency_table(plains, copies):
    """Rows of one latency table, then how many runs met the aim: (rows, copies within, plain
    within)."""
    rows = ['| run | plain median µs | plain p99 µs | Quillet median µs (x) | '
            'Quillet p99 µs (x) | arrived |', '|---:|---:|---:|---:|---:|---:|']
    for i, (p, q) in enumerate(zip(plains, copies), 1):
        rows.append('| %d | %.0f | %.0f | %.0f (%.2f) | %.0f (%.2f) | %d of %d |' % (
            i, p[1], p[2], q[1], q[1] / p[1], q[2], q[2] / p[2], q[0], PROBES))
    def within(runs):
        return sum(1 for arrived, _, p99 in runs if p99 <= AIM_P99_US and arrived == PROBES)
    return rows, within(copies), within(plains)


def ratio_aims(plains, copies):
    """Runs whose median was at most AIM_MEDIAN_X of the plain sockets' in the same run, and
    runs that met that and a 99th percentile at most AIM_P99_X of theirs, none lost."""
    medians = sum(1 for p, q in zip(plains, copies)
                  if q[1] <= AIM_MEDIAN_X * p[1] and q[0] == PROBES)
    both = sum(1 for p, q in zip(plains, copies)
               if q[1] <= AIM_MEDIAN_X * p[1] and q[2] <= AIM_P99_X * p[2] and q[0] == PROBES)
    lost = sum(PROBES - q[0] for q in copies)
    return medians, both, lost


def spread_of(values, form):
    return (form + '–' + form) % (min(values), max(values)) if values else '-'


def spread(values):
    return spread_of(values, '%.2f')


def median_run(runs):
    """The run whose delivered share is the median of the repeats: (sent, seconds, received)."""
    ordered = sorted(runs, key=lambda r: r[2] / max(r[0], 1))
    return ordered[len(ordered) // 2]


def paced_table(paced):
    lines = ['| offered /s | sent at /s | plain `recvfrom` loop /s | socat /s (x plain) | '
             'Quillet /s (x plain) | Quillet lost |',
             '|---:|---:|---:|---:|---:|---:|']
    points = {}
    for rate in RATES:
        row = {}
        for name in ('plain', 'socat', 'program'):
            sent, taken, received = median_run(paced[(name, rate)])
            row[name] = (sent / taken, received / taken, received, sent)
        points[rate] = row
        plain = row['plain'][1]
        sent_at = statistics.median(sent / taken for name in ('plain', 'socat', 'program')
                                    for sent, taken, _ in paced[(name, rate)])
        lines.append('| %d | %.0f | %.0f | %.0f (%.2f) | %.0f (%.2f) | %d of %d |' % (
            rate, sent_at, plain, row['socat'][1], row['socat'][1] / plain,
            row['program'][1], row['program'][1] / plain,
            row['program'][3] - row['program'][2], row['program'][3]))
    return lines, points


def plot(points, path):
    import matplotlib
    matplotlib.use('Agg')
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(7, 4.5), dpi=100)
    offered = [points[r]['plain'][0] / 1000 for r in RATES]
    top = max(offered) * 1.05
    ax.plot([0, top], [0, top], color='#bbbbbb', linestyle='--', label='all delivered')
    for name, label, style in (('plain', 'plain recvfrom loop', 'o-'), ('socat', 'socat', 's-'),
                               ('program', 'Quillet (logged)', '^-')):
        ax.plot([points[r][name][0] / 1000 for r in RATES],
                [points[r][name][1] / 1000 for r in RATES], style, label=label)
    ax.set_xlabel('offered, thousand datagrams a second (20 bytes, from another host)')
    ax.set_ylabel('delivered, thousand a second')
    ax.set_title('Receive path: delivered against offered rate')
    ax.grid(True, alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)


# -- the report --------------------------------------------------------------------------------

def settings_figures(build):
    """(rows of both lists at their largest, rows of sorted lists held in reverse order)."""
    out = run([os.path.join(build, 'bench', 'settings_bench')])
    full = re.findall(r'^\s*(\d+)\s+(\d+) \|\s+([\d.]+)\s+([\d.]+)\s+([\d.]+) \|\s+([\d.]+)\s+'
                      r'([\d.]+)\s+([\d.]+)', out, re.M)
    reverse = re.findall(r'^sorted\s+(\d+)\s+(\d+) \|\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)', out,
                         re.M)
    return full, reverse


def wine_lines():
    lines = []
    for script, arguments in (('run-wine-receive-bench.sh', []),
                              ('run-wine-startup-bench.sh', [str(STARTUP_ROUNDS)])):
        try:
            out = run([os.path.join(HERE, script)] + arguments)
        except subprocess.CalledProcessError as error:
            # One benchmark that fails leaves the others' figures standing.
            out = '%s failed (exit status %d); its figures are missing from this run' % (
                script, error.returncode)
        lines += ['    ' + line for line in out.splitlines() if line.strip()]
    return lines


def flood_figures(build, with_wine):
    """{'linux': memory, 'windows': memory or None, 'log': the Wine log figures or None}."""
    windows = os.path.join(ROOT, 'build', 'windows') if with_wine else None
    bench = flood_bench.Bench(os.path.join(build, 'bin', 'quillet'), os.path.join(build, 'bench'),
                              windows, os.path.join(windows, 'wine-cache') if windows else None)
    bench.lab.up()
    try:
        figures = {'linux': bench.memory(False), 'windows': None, 'log': None}
        if with_wine:
            figures['windows'] = bench.memory(True)
            figures['log'] = bench.wine_log()
        return figures
    finally:
        bench.lab.down()


def memory_table(build_name, memory):
    rows = ['| %s: content | sent | idle MiB | after MiB | growth MB | peak MiB |' % build_name,
            '|---|---:|---:|---:|---:|---:|']
    worst = None
    for kind in flood_bench.KINDS:
        idle, after, peak, sent = memory[kind]
        if after is None:
            rows.append('| %s | %d | %.1f | **ended** | - | - |' % (kind, sent, idle / 1024))
            worst = (kind, None)
            continue
        growth = (after - idle) * 1024 / 1e6
        rows.append('| %s | %d | %.1f | %.1f | %.1f | %.1f |' % (
            kind, sent, idle / 1024, after / 1024, growth, peak / 1024))
        if worst is None or (worst[1] is not None and growth > worst[1]):
            worst = (kind, growth)
    kind, growth = worst
    if growth is None:
        verdict = 'the program **ended** under the %s flood: not met' % kind
    else:
        verdict = 'worst content: **%s**, %.1f MB above idle (%s)' % (
            kind, growth, 'met' if growth <= AIM_FLOOD_MIB else 'not met')
    return rows + ['', 'Aim: at most idle + %d MB after %d datagrams; %s.' % (
        AIM_FLOOD_MIB, flood_bench.FLOOD, verdict), '']


def main():
    build = os.path.abspath(sys.argv[1])
    with_wine = '--wine' in sys.argv[2:]
    started = datetime.datetime.now(datetime.timezone.utc)
    load_before = load_average()
    paced, latency, stream, bursts = receive_figures(build)
    settings = settings_figures(build)
    startup = startup_bench.measure(os.path.join(build, 'bin', 'quillet'),
                                    os.path.join(build, 'bench', 'minimal_qt_tray'),
                                    STARTUP_ROUNDS)
    floods = flood_figures(build, with_wine)
    wine = wine_lines() if with_wine else None
    load_after = load_average()
    minutes = (datetime.datetime.now(datetime.timezone.utc) - started).total_seconds() / 60

    commit = subprocess.run(['git', '-C', ROOT, 'rev-parse', '--short', 'HEAD'],
                            stdout=subprocess.PIPE).stdout.decode().strip()
    out = ['# Performance report', '',
           'Written by `bench/report.sh` on %s UTC (%.1f minutes), release build of %s; '
           '%s, %d processors. Every ratio is against a baseline measured in the same run.' % (
               started.strftime('%Y-%m-%d %H:%M'), minutes, commit, platform.platform(),
               os.cpu_count()), '',
           '%s while this ran: load average %s (1, 5, 15 minutes) at the start, %s at the '
           'end, on %d processors. %s Figures from a quiet machine are steadier; the ratios are '
           'what to compare.' % (
               '**The machine was busy** with other work' if busy(load_before)
               else 'The machine had little other work', load_before, load_after,
               os.cpu_count(), scheduling()), '']

    table, points = paced_table(paced)
    share = points[AIM_RATE]['program'][1] / points[AIM_RATE]['plain'][1]
    out += ['## Receive path: delivered against offered rate', '',
            'A sender on another test host (a network namespace of the bench, joined by a virtual cable) '
            'sends 20-byte datagrams at a steady pace for %.0f s to each receiver in turn; '
            'each rate %d times, the run with the median share shown. Delivered: datagrams '
            'taken (for Quillet: lines in its log) per second of sending.' % (
                SECONDS_PER_RUN, REPEATS), '']
    out += table
    out += ['', 'Aim at %d/s offered: at least %.2f of the plain loop. Measured: **%.3f** (%s).' % (
        AIM_RATE, AIM_SHARE, share, 'met' if share >= AIM_SHARE else 'not met'), '',
        '![Delivered against offered rate](receive-rates.png)', '']

    if stream:
        out += ['Unpaced, on loopback (the sender as fast as the socket takes datagrams, '
                '%d of them):' % STREAM, '', '| receiver | taken | lost | /s | x plain |',
                '|---|---:|---:|---:|---:|']
        out += ['| %s | %s | %s | %s | %s |' % (name, taken, lost, rate, ratio)
                for name, _, taken, lost, rate, ratio in stream]
        if bursts:
            out += ['', '20 bursts of %s datagrams (inside the receive buffer): %s lost.' %
                    bursts.groups()]
        out.append('')

    out += ['## Send-to-logged latency', '',
            '%d messages 2 ms apart from a copy on another test host, from its `SendText` to '
            'the line in this copy\'s log; the baseline sends the same probes between plain '
            'sockets. The two take turns in ten blocks a run, each block\'s new sender first '
            'sending a warm-up message that is not counted, so that a machine whose speed drifts '
            'during a run weighs on both alike. Ten runs with the processes where the scheduler put them, then ten with '
            'every process (both copies, both ends of the baseline) on processor %d. Aims, as '
            'ratios to the plain sockets of the same run: on one processor median at most %.0fx '
            'and 99th percentile at most %.0fx in ten runs of ten, none lost; where the '
            'scheduler puts them, median at most %.0fx.' % (
                PROBES, ONE_PROCESSOR, AIM_MEDIAN_X, AIM_P99_X, AIM_MEDIAN_X), '']
    for placement, title in (('spread', 'Placed by the scheduler'),
                             ('one processor', 'On one processor')):
        plains, copies, firsts = latency[placement]
        rows, within, plain_within = latency_table(plains, copies)
        medians, both, lost = ratio_aims(plains, copies)
        out += ['### %s' % title, ''] + rows + [
            '', 'As ratios to the plain sockets of the same run: median %s x, 99th percentile '
            '%s x; %d probes lost in all.' % (
                spread([q[1] / p[1] for p, q in zip(plains, copies)]),
                spread([q[2] / p[2] for p, q in zip(plains, copies)]), lost),
            'Median at most %.0fx the plain sockets\': **%d of %d** runs; median at most %.0fx '
            'and 99th percentile at most %.0fx, none lost: **%d of %d** runs.' % (
                AIM_MEDIAN_X, medians, len(copies), AIM_MEDIAN_X, AIM_P99_X, both, len(copies)),
            'Absolute: Quillet\'s 99th percentile within %d µs in %d of %d runs; the plain '
            'baseline\'s in %d of %d.' % (AIM_P99_US, within, len(copies), plain_within,
                                            len(plains)),
            'The first message of each block, after the other side\'s turn (half a second or so '
            'without messages; each run\'s median of its %d): plain sockets %s µs, Quillet %s '
            'µs, %s x theirs.' % (
                LATENCY_BLOCKS, spread_of([p for p, _ in firsts], '%.0f'),
                spread_of([c for _, c in firsts], '%.0f'),
                spread([c / p for p, c in firsts if p > 0])), '']
    out += ['On a virtual machine whose idle processors halt (this machine\'s cpuidle driver: '
            '`%s`), a thread woken on another processor waits until the host runs that virtual '
            'processor again, which makes long tails. The receiving copy\'s main thread reads the '
            'socket itself, so a message pays that wake-up once there, as the plain baseline '
            'does; on one processor neither pays it, and what is left is the program\'s own work.'
            % idle_driver(), '']

    out += ['## Settings load and save', '',
            'The Send/Receive window\'s settings with both lists of N items, against plain file '
            'I/O of the same bytes (medians; `bench/settings/settings_bench.cpp`).', '',
            '| N | bytes | save ms | plain ms | x | load ms | plain ms | x |',
            '|---:|---:|---:|---:|---:|---:|---:|---:|']
    full, reverse = settings
    out += ['| %s |' % ' | '.join(row) for row in full]
    out += ['', 'Lists that the file says are sorted but that hold their items in reverse order '
            '(a hand-edited or hostile file: each item belongs at the front), both lists of N '
            'short items:', '',
            '| N | bytes | load ms | plain read ms | x |', '|---:|---:|---:|---:|---:|']
    out += ['| %s |' % ' | '.join(row) for row in reverse]
    if len(reverse) == 2:
        growth = float(reverse[1][2]) / float(reverse[0][2])
        out += ['', 'Load time from N/4 to N items: %.1f times (linear: 4; in the square of N: '
                '16).' % growth]
    out.append('')

    base = statistics.median(startup['startup']['minimal'])
    mine = statistics.median(startup['startup']['quillet'])
    out += ['## Start-up, idle wake-ups and memory', '',
            'Xvfb with trayer as the desktop; from the start of the process to its icon docked '
            'in the tray, median of %d starts after one uncounted; the baseline is a minimal Qt '
            'program with one `QSystemTrayIcon` (`bench/startup/minimal_qt_tray.cpp`). Then both '
            'run side by side, docked and idle, for %d s: wake-ups are the times any of their '
            'threads was put on a processor (`/proc/PID/task/*/schedstat`).' % (
                STARTUP_ROUNDS, startup_bench.IDLE_SECONDS), '',
            '| | minimal Qt tray | Quillet | x |', '|---|---:|---:|---:|',
            '| start-up to icon docked, ms | %.0f | %.0f | %.2f |' % (base * 1000, mine * 1000,
                                                                     mine / base)]
    (mw, mr), (qw, qr) = startup['idle']['minimal'], startup['idle']['quillet']
    out += ['| idle wake-ups a second | %.1f | %.1f | %s |' % (
                mw, qw, '%.2f' % (qw / mw) if mw else '-'),
            '| resident memory, MiB | %.1f | %.1f | %.2f |' % (mr / 1024, qr / 1024, qr / mr), '']

    out += ['## Notes', '',
            '- The receiving socket asks for a 2 MiB buffer (`UdpServer::receiveBufferBytes`). '
            'The program reads at most a batch at a time and handles it before it reads again, '
            'so with the system\'s default buffer (256 datagrams of 20 bytes, 2.5 ms at 100k a second) any hold-up of '
            'the main thread, drawing the log or on a busy machine, lost the rest of a fast '
            'stream. '
            '`UdpServerBatches.AFloodWhileTheMainThreadIsBusyWaitsInTheSocket` holds 3,000 '
            'datagrams sent while the main thread is held; with the default buffer 257 arrived.',
            '- Where Quillet falls behind the plain loop, its main thread is the limit: each '
            'datagram is classified, made a log line and added to the log (which drops its oldest '
            'lines once it holds 10,000), where the plain loop only counts.',
            '- Latency on one processor: what separates the copies from the plain sockets is the '
            'program\'s own work on each message. The sending copy goes back through its event '
            'loop before the processor is free for the receiver, where the plain sender simply '
            'sleeps; the receiving copy\'s main thread wakes from its event loop, reads the socket, '
            'applies the receive rules and makes the log line (a few microseconds), and brings '
            'the log\'s view up to date: its scroll bars, set quietly, and the new line, set from '
            'the font\'s glyphs when it is plain ASCII and laid out in full otherwise, for the '
            'lines in view only. A batch is shown in the same turn of the event loop in which it '
            'is handled.',
            '- Idle: the event loop waits on the socket without a time limit (the Windows '
            'build\'s listener likewise; closing wakes it through an event of its own), and no '
            'timer runs while nothing happens.', '']

    out += ['## Floods and resident memory', '',
            'A fresh copy for each kind of content on a test host; after one message has shown '
            'its window, its resident memory is the idle figure. Another test host then sends '
            '%d datagrams of that kind as fast as its socket takes them '
            '(`bench/net/flood_sender.cpp`): short numbered lines; 496 control bytes, each '
            'shown as a mark; 9,000 letters, cut at the receiver\'s buffer; valid UTF-8 of one '
            'letter under 4,000 combining marks; random bytes of random length. Memory is read '
            'once the socket is read empty and the program has been idle for a second. Most '
            'datagrams of a flood this fast are dropped by the receiving socket, as they would '
            'be for any receiver; "sent" is what left the sender.' % flood_bench.FLOOD, '']
    out += memory_table('Linux', floods['linux'])
    if floods['windows'] is not None:
        out += memory_table('Windows build under Wine', floods['windows'])

    if wine is None:
        out += ['The Windows build\'s benchmarks under Wine (`bench/report.sh --wine`) were not '
                'part of this run.', '']
    if wine is not None:
        out += ['## The Windows build under Wine', '', 'As the two Wine benchmarks print them:',
                ''] + wine + ['']
    if floods['log'] is not None:
        log = floods['log']
        out += ['### The window\'s log under Wine', '',
                'quillet.exe on a test host under Wine against a plain Winsock `recvfrom` loop '
                '(`bench/wine/winsock_receive_bench.cpp --listen`, with the program\'s receive '
                'buffer) in the same Wine, each taking the same paced stream of 20-byte '
                'datagrams for a second (at most %d datagrams, fewer than the log keeps) from '
                'another test host. For Quillet the count is of the '
                'lines in its window\'s log, read from the log control by '
                '`bench/wine/log_probe.cpp`.' % flood_bench.RATE_LINES, '',
                '| offered /s | sent | plain loop took | Quillet logged | x plain |',
                '|---:|---:|---:|---:|---:|']
        held = []
        for rate, sent, plain, logged in log['rates']:
            share = logged / plain if plain else 0
            out.append('| %d | %d | %d | %d | %.3f |' % (rate, sent, plain, logged, share))
            if plain >= 0.99 * sent:
                held.append(share)
        out += ['', 'At the rates the plain loop holds (it took 99%% or more): %s x the plain '
                'loop; aim at least %.2f at each: %s.' % (
                    spread(held), AIM_SHARE,
                    'met' if held and min(held) >= AIM_SHARE else 'not met'), '']
        plain_seconds, lag, plain_taken, sent = log['lag']
        out += ['A flood of %d short datagrams, unpaced, from one test host; then a message '
                'from another, sent again every 10 ms until it shows (a socket still full drops '
                'it, as it would drop a user\'s message). The plain loop took %d of the flood in %.2f s (first datagram to '
                'last). Quillet showed the next message\'s line %.2f s after the flood\'s last '
                'datagram: **%.2f x** the plain loop\'s time; aim at most %.1f x: %s.' % (
                    sent, plain_taken, plain_seconds, lag, lag / plain_seconds, AIM_LAG_X,
                    'met' if lag <= AIM_LAG_X * plain_seconds else 'not met'), '']
    with open(os.path.join(HERE, 'REPORT.md'), 'w') as f:
        f.write('\n'.join(out))
    plot(points, os.path.join(HERE, 'receive-rates.png'))
    print('\n'.join(out))


if __name__ == '__main__':
    main()
