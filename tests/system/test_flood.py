"""A million hostile datagrams, as fast as this machine can send them, at two copies: one with
Receive on, one with Receive off, so that the answers are exercised too.

The flood comes from a small tool of ours (tools/flood.cpp) that writes whole IPv4 datagrams to
the wire: random lengths from nothing to 9,000 bytes and beyond what a datagram holds,
control and bidirectional characters, forged lines, system messages and state reports, from
its own address and from spoofed ones: 0.0.0.0, the subnet's broadcast address, another host's.
Meanwhile a second copy is started on the first copy's host and refused.

Afterwards both copies run, their icons and menus answer, a normal message is logged, the
gateway state they show is what it was, and resident memory is at most 25 MB above its idle
figure. What each copy sent is captured on its host: no answer went to a broadcast address or
to 0.0.0.0, and no sender was answered more than a few times a second.
"""

import collections
import subprocess
import sys
import time

from labkit import capture, case, net, proc
from labkit.case import LabTestCase, Options

COUNT = 1000000
ANSWER = b'!M Receive turned off'
MEMORY_ALLOWANCE = 25 * 1024  # kB above the idle figure
# "A few times a second": more than this many answers to one sender within a second is a
# flood passed on.
ANSWERS_PER_SECOND = 10
LEFT, RIGHT = 1, 3
BROADCAST_MAC = 'ff:ff:ff:ff:ff:ff'


def memory_kb(copy, figure='VmRSS'):
    """Resident memory (VmRSS) of the copy now, or its peak (VmHWM), in kB."""
    with open('/proc/%d/status' % copy.pid) as f:
        return int(next(line for line in f if line.startswith(figure + ':')).split()[1])


def clear_log(window):
    """Empties the log through the edit menu's last item, Clear Received."""
    menu = window.open_edit_menu()
    window.display.key(*(['Down'] * 7 + ['Return']))
    proc.wait_until(lambda: menu not in window.quillet.windows(), 'the edit menu to close')


def receive_queue(copy):
    """Bytes waiting in the copy's receiving socket, and the datagrams it has dropped."""
    # A Windows copy's sockets live in its host's wineserver.
    mine = proc.socket_inodes(copy.wineserver_pid() if hasattr(copy, 'wineserver_pid')
                              else copy.pid)
    for line in copy.host.run(['cat', '/proc/net/udp']).decode().splitlines()[1:]:
        fields = line.split()
        if int(fields[9]) in mine and fields[1].endswith(':%04X' % 8202):
            return int(fields[4].split(':')[1], 16), int(fields[12])
    raise AssertionError('%s holds no socket on port 8202' % copy.host)


def udp_counters(host):
    """The kernel's UDP counters of `host`'s namespace ({name: value})."""
    lines = [line.split() for line in host.run(['cat', '/proc/net/snmp']).decode().splitlines()
             if line.startswith('Udp:')]
    return dict(zip(lines[0][1:], map(int, lines[1][1:])))


def busiest_second(times):
    """The most datagrams within any one second of `times` (sorted)."""
    most, first = 0, 0
    for last, time in enumerate(times):
        while time - times[first] >= 1.0:
            first += 1
        most = max(most, last - first + 1)
    return most


class FloodTest(LabTestCase):
    # .2 Receive on, .3 Receive off, .4 the gateway, .5 the flood, .6 the host whose address
    # the flood borrows, .7 a peer that sends one normal message.
    HOSTS = 6

    def setUp(self):
        if not Options.flood:
            self.skipTest('no flood tool given (--flood)')
        super().setUp()

    def mac(self, number):
        return self.lab.host(number).run(['cat', '/sys/class/net/eth0/address']).decode().strip()

    def routes(self):
        A, B, V = self.address(2), self.address(3), self.address(6)
        F = self.address(5)
        to_a, to_b = self.mac(2), self.mac(3)
        return [
            (F, A, to_a),                             # the flood's own address
            (F, B, to_b),                             # ... drawing answers
            (V, B, to_b),                             # another host's address
            (net.BROADCAST, B, to_b),                 # the subnet's broadcast address
            ('0.0.0.0', '255.255.255.255', BROADCAST_MAC),
            (V, net.BROADCAST, BROADCAST_MAC),        # every copy at once
            (net.BROADCAST, net.BROADCAST, BROADCAST_MAC),
            (F, net.BROADCAST, BROADCAST_MAC),
        ]

    def start_flood(self):
        argv = [Options.flood, '--interface', 'eth0', '--port', '8202', '--count', str(COUNT),
                '--hold']
        for route in self.routes():
            argv += ['--route', ','.join(route)]
        flood = self.lab.host(5).spawn(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(proc.stop, flood)
        self.assertEqual(flood.stdout.readline(), b'flooding\n')
        return flood

    def end_flood(self, flood):
        flood.stdin.close()
        figures = flood.stdout.read().decode().split()
        self.assertEqual(flood.wait(proc.PATIENCE * 10), 0)
        return dict(zip(figures[::2], figures[1::2]))

    def assert_refused(self, second):
        # The refusal box, titled with the executable's name: the title is not set yet. Its
        # text is not read here: a copy with Receive on brings its window to the front with
        # every message, so the keyboard cannot be kept on the box during the flood.
        box = second.message_box('quillet')
        self.assertEqual(second.windows(), [box.wid])
        self.assertEqual(second.host.udp_bound_by(second.pid), [])
        self.assertEqual(second.tray_icons(), [])
        self.lab.display.close_window(box.wid)
        self.assertEqual(second.wait_exit(), 0)

    def wait_drained(self, copy):
        proc.wait_until(lambda: receive_queue(copy)[0] == 0,
                        'the socket of %s to be read empty' % copy.host, timeout=proc.PATIENCE * 4)

    def assert_menus_answer(self, copy):
        copy.tray_picture()
        self.assertEqual(copy.icon_picture(), 'offline', 'the gateway state changed')
        menu = copy.open_tray_menu(LEFT, below_picture=True)
        shown = copy.read_menu(menu)
        # Send Message, a separator, and "Dial" beside the online picture: still offline.
        self.assertEqual(shown.layout, ['item', 'separator', 'item'], shown)
        self.assertEqual(shown.items[1].picture, 'online', shown)
        copy.dismiss(menu)
        copy.dismiss(copy.open_tray_menu(RIGHT))

    def test_copies_come_through_a_million_hostile_datagrams(self):
        A, B, G, P = (self.address(n) for n in (2, 3, 4, 7))
        gateway = self.lab.gateway(self.lab.host(4))
        a = self.start_on(2, gateway=G)
        b = self.start_on(3, gateway=G)
        self.assertEqual(sorted([gateway.next(), gateway.next()]), [(A, b'!S'), (B, b'!S')])
        for copy in (a, b):
            copy.tray_picture()
            copy.wait_icon_picture('offline')
        b.switch_receive()
        # The gateway's stand-in has done its part; it would only drown in the broadcasts.
        gateway.stop()

        self.send_from(7, b'before the flood', to=A)
        self.send_from(7, b'before the flood', to=B)
        wa = a.send_window()
        wa.wait_logged('%s: before the flood' % P)
        wb = b.show_send_window()
        wb.wait_logged('%s: before the flood' % P)
        idle = {copy: memory_kb(copy) for copy in (a, b)}
        captures = {copy: capture.Capture(copy.host) for copy in (a, b)}
        self.lab.peers.extend(captures.values())
        counters = {copy: udp_counters(copy.host) for copy in (a, b)}

        flood = self.start_flood()
        icon = a.tray_icon()
        with self.subTest('a second start during the flood is refused'):
            self.assert_refused(self.lab.quillet(self.lab.host(2)).start())
            self.assertTrue(a.running())
            self.assertEqual(a.tray_icon(), icon)
        sent = self.end_flood(flood)

        for copy in (a, b):
            self.wait_drained(copy)
            self.assertTrue(copy.running(), copy.describe())
        after = {copy: memory_kb(copy) for copy in (a, b)}
        peak = {copy: memory_kb(copy, 'VmHWM') for copy in (a, b)}
        for copy, window in ((a, wa), (b, wb)):
            with self.subTest('no box piled up', host=copy.host):
                self.assertEqual(copy.windows(), [window.wid])
            with self.subTest('the icon and menus answer', host=copy.host):
                self.assert_menus_answer(copy)
            # A full log is too much to read back through the clipboard.
            clear_log(window)
        self.send_from(7, b'after the flood', to=A)
        self.send_from(7, b'after the flood', to=B)
        for copy, window in ((a, wa), (b, wb)):
            with self.subTest('a normal message is logged', host=copy.host):
                self.assertEqual(window.wait_logged('%s: after the flood' % P),
                                 ['%s: after the flood' % P])
        taken = {copy: {name: udp_counters(copy.host)[name] - counters[copy][name]
                        for name in ('InDatagrams', 'RcvbufErrors')} for copy in (a, b)}
        # B's answer to the peer's message leaves before anything B sends later.
        proc.wait_until(lambda: any(d.destination == P and d.payload == ANSWER
                                    for d in captures[b].sent), 'the answer to %s' % P)
        sent_by = {copy: captures[copy].stop() for copy in (a, b)}

        answers = [d for d in sent_by[b] if d.payload.startswith(ANSWER)]
        by_destination = collections.defaultdict(list)
        for d in answers:
            by_destination[d.destination].append(d.time)
        sys.stderr.write(
            '\nflood: %s datagrams (%s frames, %s bytes of text) in %s s, %s datagrams/s\n'
            % (sent['datagrams'], sent['frames'], sent['bytes'], sent['seconds'], sent['rate']))
        for name, copy in (('Receive on', a), ('Receive off', b)):
            sys.stderr.write('%s (%s): taken by the socket %d, dropped there %d; resident memory '
                             'idle %d kB, after the flood %d kB (%+d kB), peak %d kB\n'
                             % (name, copy.host.address, taken[copy]['InDatagrams'],
                                taken[copy]['RcvbufErrors'], idle[copy], after[copy],
                                after[copy] - idle[copy], peak[copy]))
        sys.stderr.write('answers by destination (all, busiest second): %s\n' % {
            to: (len(times), busiest_second(times)) for to, times in by_destination.items()})

        self.assertGreaterEqual(int(sent['datagrams']), COUNT)
        with self.subTest('Receive on answers nobody'):
            self.assertEqual([d for d in sent_by[a] if d.payload.startswith(ANSWER)], [])
        with self.subTest('no answer to a broadcast or unspecified address'):
            forbidden = {'0.0.0.0', '255.255.255.255', net.BROADCAST}
            self.assertEqual(collections.Counter(
                d.destination for d in answers
                if d.destination in forbidden or d.destination.startswith('127.')), {})
        with self.subTest('a few answers a second to one sender at most'):
            busiest = {to: busiest_second(times) for to, times in by_destination.items()}
            self.assertLessEqual(max(busiest.values()), ANSWERS_PER_SECOND, busiest)
        for copy in (a, b):
            with self.subTest('resident memory within 25 MB above idle', host=copy.host):
                self.assertLessEqual(after[copy] - idle[copy], MEMORY_ALLOWANCE)


class RandomFloodTest(LabTestCase):
    """100,000 datagrams of random bytes from one host, then a message from another: it is
    handled and logged within a minute of the flood's end, by the Linux and the Windows build.
    A single such datagram used to end the Windows build under Wine."""
    # .2 the copy, .3 the flood, .4 the peer.
    HOSTS = 3
    COUNT = 100000
    PATIENCE = 60

    def setUp(self):
        if not Options.flood:
            self.skipTest('no flood tool given (--flood)')
        super().setUp()

    def flood_then_message(self, windows):
        A, F, P = (self.address(n) for n in (2, 3, 4))
        copy = self.start_on(2, windows=windows)
        self.send_from(4, b'before the flood', to=A)
        window = copy.send_window()
        self.assertEqual(window.last_log_line(), '%s: before the flood' % P)
        mac = self.lab.host(2).run(['cat', '/sys/class/net/eth0/address']).decode().strip()
        flood = self.lab.host(3).spawn(
            [Options.flood, '--interface', 'eth0', '--port', '8202', '--count', str(self.COUNT),
             '--bytes', '--seed', '20', '--route', ','.join((F, A, mac))],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(proc.stop, flood)
        flood.stdin.close()
        self.assertEqual(flood.stdout.readline(), b'flooding\n')
        self.assertEqual(flood.wait(proc.PATIENCE * 10), 0)
        ended = time.monotonic()
        with flood.stdout:
            figures = flood.stdout.read().decode().split()
        sent = dict(zip(figures[::2], figures[1::2]))
        self.assertGreaterEqual(int(sent['datagrams']), self.COUNT)
        # A message sent while the socket's buffer is full would be dropped by the system: it
        # goes once the copy has read what the flood left there.
        proc.wait_until(lambda: receive_queue(copy)[0] == 0, 'the socket of %s to be read empty'
                        % copy.host, timeout=self.PATIENCE, interval=0.05)
        drained = time.monotonic()
        self.send_from(4, b'after the flood', to=A)
        proc.wait_until(lambda: window.last_log_line() == '%s: after the flood' % P,
                        'the message after the flood in the log',
                        timeout=max(self.PATIENCE - (time.monotonic() - ended), 1),
                        describe=window.last_log_line)
        logged = time.monotonic()
        sys.stderr.write('\n%s build: %s random datagrams in %s s; socket read empty %.1f s '
                         'after the flood, the next message logged %.1f s after it\n'
                         % ('Windows' if windows else 'Linux', sent['datagrams'], sent['seconds'],
                            drained - ended, logged - ended))
        self.assertTrue(copy.running(), copy.describe())
        self.assertLessEqual(logged - ended, self.PATIENCE)

    def test_linux_build_logs_a_message_after_random_datagrams(self):
        self.flood_then_message(windows=False)

    def test_windows_build_logs_a_message_after_random_datagrams(self):
        if not Options.windows:
            self.skipTest('no Windows build given (--quillet-exe)')
        self.flood_then_message(windows=True)


if __name__ == '__main__':
    case.main()
