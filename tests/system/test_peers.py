"""socat and nc as peers: what they send shows in the log byte for byte (as far as a log line
can show it), and what a user sends reaches them byte for byte."""

from labkit import case
from labkit.case import LabTestCase

LONG = ''.join(chr(ord('a') + i % 26) for i in range(600))

# payload, the log line it gives after "<sender>: " (None: no line at all)
RECEIVED = [
    (b'hello from a peer', 'hello from a peer'),
    ('grüße, ça va?'.encode(), 'grüße, ça va?'),
    (LONG.encode(), LONG[:512]),  # the first 512 bytes count
    (b'ab\x00cd', 'ab'),  # the text ends at a zero byte
    (b'!M hello', 'System Message >> hello'),
    (b'!Mx', 'System Message >>x'),
    (b'!M', 'System Message >>'),
    (b'!', None),
    (b'!m lower case m', None),
    (b'!S', None),
    (b'!D', None),
    (b'!H', None),
    (b'!1 a state reply from a host that is not the gateway', None),
]

SENT = ['plain words', 'grüße', '!M typed like a system message', '  blanks at both ends  ']


class PeersTest(LabTestCase):
    HOSTS = 2

    def setUp(self):
        super().setUp()
        self.quillet = self.start_on(2)
        self.peer = self.address(3)
        self.send_from(3, b'first', to=self.address(2))
        self.window = self.quillet.send_window()
        self.window.wait_logged('%s: first' % self.peer)

    def expect_next_line(self, payload, line, tool):
        """Sends `payload` and then a marker; datagrams from one host arrive in order, so
        whatever `payload` gives is logged before the marker."""
        before = self.window.log_lines()
        self.send_from(3, payload, to=self.address(2), tool=tool)
        marker = 'marker after %r' % payload[:20]
        self.send_from(3, marker.encode(), to=self.address(2), tool=tool)
        lines = self.window.wait_logged('%s: %s' % (self.peer, marker))
        added = lines[len(before):-1]
        self.assertEqual(lines[:len(before)], before)
        return added

    def test_peers_messages_are_logged_after_their_address(self):
        for tool in ('socat', 'nc'):
            for payload, line in RECEIVED:
                with self.subTest(tool=tool, payload=payload[:24]):
                    added = self.expect_next_line(payload, line, tool)
                    self.assertEqual(added, [] if line is None else ['%s: %s' % (self.peer, line)])
        self.assertEqual(self.window.host_text(), self.peer)

    def test_line_breaks_never_make_a_second_log_line(self):
        # A received text that could start a line of its own could pass itself off as coming
        # from another address.
        for payload in (b'one\ntwo', b'one\r\ntwo', b'one\rtwo', b'hi\n10.77.0.9: forged'):
            with self.subTest(payload=payload):
                added = self.expect_next_line(payload, None, 'socat')
                self.assertEqual(len(added), 1, added)
                head, tail = payload.split(b'\n')[0].split(b'\r')[0], payload[-3:]
                self.assertTrue(added[0].startswith('%s: %s' % (self.peer, head.decode())), added)
                self.assertTrue(added[0].endswith(tail.decode()), added)
                self.assertGreater(len(added[0]), len('%s: %s' % (self.peer, head.decode())) + 3)

    def test_typed_messages_reach_peers_byte_for_byte(self):
        for tool in ('socat', 'nc'):
            for text in SENT:
                with self.subTest(tool=tool, text=text):
                    # Stopped whatever the case gives: the next case binds the same port.
                    sink = self.lab.tool_receiver(self.lab.host(3), tool)
                    try:
                        self.window.send(text, host=self.peer)
                        expected = text.encode()
                        self.assertEqual(sink.wait_for(len(expected)), expected)
                    finally:
                        sink.stop()


if __name__ == '__main__':
    case.main()
