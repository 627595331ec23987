"""The bench itself: hosts that reach one another and nothing else, peers that pass bytes
unchanged, a display with a tray, and a teardown that leaves nothing behind."""

import os
import subprocess
import unittest

from labkit import case, net, peers, proc
from labkit.case import Lab, LabTestCase, Options

PAYLOADS = [
    ('plain', b'hello'),
    ('600 bytes', bytes(range(32, 127)) * 6 + b'abcdefghijklmnopqrstuvwxyz0123456789'),
    ('zero byte', b'ab\x00cd'),
    ('line break', b'one\ntwo\r\nthree'),
    ('not UTF-8', b'\xe4\xf6\xfc\xff\x80'),
]


class NetworkTest(LabTestCase):
    HOSTS = 3
    TRAY = False

    def test_hosts_reach_each_other_by_address_and_by_name(self):
        a, b, c = self.lab.hosts
        receiver = self.lab.receiver(b)
        for to in (b.address, b.hostname):
            with self.subTest(to=to):
                peers.send(a, b'hi', to, tool='python')
                self.assertEqual(receiver.next(), (a.address, b'hi'))

    def test_machine_name_means_the_host_itself(self):
        # An empty host text is looked up as this computer's name.
        a = self.lab.hosts[0]
        receiver = self.lab.receiver(a)
        peers.send(a, b'me', os.uname().nodename, tool='python')
        self.assertEqual(receiver.next(), (a.address, b'me'))

    def test_broadcast_reaches_every_host_the_sender_included(self):
        receivers = [self.lab.receiver(h) for h in self.lab.hosts]
        for tool in ('socat', 'nc', 'python'):
            with self.subTest(tool=tool):
                sender = self.lab.hosts[1]
                peers.send(sender, tool.encode(), net.BROADCAST, tool=tool)
                for receiver in receivers:
                    self.assertEqual(receiver.next(), (sender.address, tool.encode()))

    def test_unknown_name_fails_at_once(self):
        a = self.lab.hosts[0]
        done = subprocess.run(a.command(['getent', 'hosts', 'no-such-host.invalid']),
                              stdout=subprocess.PIPE, timeout=10)
        self.assertNotEqual(done.returncode, 0)

    def test_peers_pass_bytes_unchanged(self):
        a, b, _ = self.lab.hosts
        receiver = self.lab.receiver(b)
        for tool in ('socat', 'nc'):
            for name, payload in PAYLOADS:
                with self.subTest(sender=tool, payload=name):
                    peers.send(a, payload, b.address, tool=tool)
                    self.assertEqual(receiver.next(), (a.address, payload))
        receiver.stop()
        for tool in ('socat', 'nc'):
            for name, payload in PAYLOADS:
                with self.subTest(receiver=tool, payload=name):
                    sink = self.lab.tool_receiver(b, tool)
                    peers.send(a, payload, b.address, tool='python')
                    self.assertEqual(sink.wait_for(len(payload)), payload)
                    sink.stop()


class DisplayTest(LabTestCase):
    HOSTS = 1

    def test_tray_is_up_and_empty(self):
        self.assertIsNotNone(self.lab.display.tray_panel())
        self.assertEqual(self.lab.display.tray_icons(), [])

    def test_clipboard_read_gives_what_was_copied(self):
        display = self.lab.display
        for text in ('one line', 'two\nlines', 'grüße'):
            with self.subTest(text=text):
                owner = []

                def copy():
                    owner.append(proc.spawn(['xclip', '-quiet', '-selection', 'clipboard', '-i'],
                                            env=display.env(), stdin=subprocess.PIPE))
                    owner[0].stdin.write(text.encode())
                    owner[0].stdin.close()
                try:
                    self.assertEqual(display.copy_through_clipboard(copy, 'a test text'), text)
                finally:
                    proc.stop(owner[0])

    def test_screenshot_of_an_area_has_its_size(self):
        path = os.path.join(self.lab.workdir, 'shot.png')
        self.lab.display.screenshot(path, case.display_mod.Geometry(10, 20, 120, 80))
        with open(path, 'rb') as f:
            head = f.read(24)
        self.assertEqual(head[:8], b'\x89PNG\r\n\x1a\n')
        self.assertEqual((int.from_bytes(head[16:20], 'big'), int.from_bytes(head[20:24], 'big')),
                         (120, 80))


class TeardownTest(unittest.TestCase):

    def test_teardown_leaves_nothing_behind(self):
        lab = Lab(Options.quillet, hosts=2).up()
        try:
            lab.receiver(lab.hosts[0])
            # A process started inside a host without the bench's knowledge must go too.
            stray = lab.hosts[1].spawn(['sleep', '600'])
            names = [lab.network.bridge_ns] + [h.ns for h in lab.hosts]
            display = lab.display
            self.assertTrue(set(names) <= set(net.namespaces()))
        finally:
            lab.down()
        self.assertFalse(set(names) & set(net.namespaces()))
        self.assertIsNotNone(stray.wait(5))
        for name in names:
            self.assertFalse(os.path.exists(os.path.join(net.ETC_NETNS, name)))
        self.assertIsNotNone(display.xvfb.poll())
        self.assertIsNotNone(display.trayer.poll())
        proc.wait_until(lambda: not os.path.exists('/tmp/.X%d-lock' % display.number),
                        'the display lock to go')
        self.assertFalse(os.path.exists(lab.workdir))

    def test_leftovers_of_a_killed_bench_are_swept(self):
        dead = subprocess.Popen(['true'])
        dead.wait()
        name = '%s%dx0dead0-h9' % (net.PREFIX, dead.pid)
        proc.run(['ip', 'netns', 'add', name])
        os.makedirs(os.path.join(net.ETC_NETNS, name), exist_ok=True)
        try:
            net.sweep_leftovers()
            self.assertNotIn(name, net.namespaces())
            self.assertFalse(os.path.exists(os.path.join(net.ETC_NETNS, name)))
        finally:
            net.kill_namespace(name)


if __name__ == '__main__':
    case.main()
