"""A message to the LAN's broadcast address reaches every copy on it. Broadcasts leave only
from inside the test hosts, never from the machine's own network."""

from labkit import case, net
from labkit.case import LabTestCase


class BroadcastTest(LabTestCase):
    HOSTS = 4

    def test_broadcast_reaches_every_copy(self):
        copies = [self.start_on(n) for n in (2, 3, 4)]
        peer = self.address(5)
        cases = [
            # who sends, how, the text
            ('peer', 'socat', 'hello everyone, says socat'),
            ('peer', 'nc', 'hello everyone, says nc'),
            ('copy', None, 'hello everyone, says the copy on 10.77.0.2'),
        ]
        windows = {}
        for sender, tool, text in cases:
            with self.subTest(sender=sender, tool=tool):
                if sender == 'peer':
                    self.send_from(5, text.encode(), net.BROADCAST, tool=tool)
                    address = peer
                else:
                    windows[copies[0]].send(text, host=net.BROADCAST)
                    address = self.address(2)
                # The sending copy hears its own broadcast like every other.
                for copy in copies:
                    window = windows.setdefault(copy, copy.send_window())
                    window.wait_logged('%s: %s' % (address, text))
                    self.assertEqual(window.host_text(), address)


if __name__ == '__main__':
    case.main()
