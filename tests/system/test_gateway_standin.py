"""The gateway stand-in answers as the gateway program does, from its own address to the asking
host's configured port, and does what a test tells it: other replies, none, held dials."""

from labkit import case, peers
from labkit.case import LabTestCase
from labkit.gateway import AUTO


class GatewayStandInTest(LabTestCase):
    HOSTS = 3
    TRAY = False

    def setUp(self):
        super().setUp()
        self.asker, self.gateway_host, self.other = self.lab.hosts
        # The asker sends from a port of the moment; answers come to the configured port.
        self.inbox = self.lab.receiver(self.asker)
        self.gateway = self.lab.gateway(self.gateway_host, delay=0.2)
        self.G = self.gateway_host.address

    def ask(self, command):
        peers.send(self.asker, command, self.G, tool='python')

    def test_answers_status_dial_and_hang_up(self):
        for command, answer in ((b'!S', b'!0'), (b'!D', b'!1'), (b'!S', b'!1'), (b'!H', b'!0'),
                                (b'!S', b'!0')):
            with self.subTest(command=command):
                self.ask(command)
                self.assertEqual(self.inbox.next(), (self.G, answer))
        self.assertEqual(self.gateway.received,
                         [(self.asker.address, c) for c in (b'!S', b'!D', b'!S', b'!H', b'!S')])
        self.assertEqual({(to, port) for to, port, _ in self.gateway.sent},
                         {(self.asker.address, peers.PORT)})

    def test_held_dial_finishes_when_released(self):
        self.gateway.hold()
        self.ask(b'!D')
        self.assertEqual(self.gateway.next(), (self.asker.address, b'!D'))
        self.ask(b'!S')
        self.assertEqual(self.inbox.next(), (self.G, b'!0'))
        self.gateway.release()
        self.assertEqual(self.inbox.next(), (self.G, b'!1'))
        self.assertEqual(self.gateway.state, 1)

    def test_told_replies_and_silence(self):
        self.gateway.reply_with(b'!7', command=b'!S')
        self.ask(b'!S')
        self.assertEqual(self.inbox.next(), (self.G, b'!7'))
        self.assertEqual(self.gateway.next(), (self.asker.address, b'!S'))
        self.gateway.reply_with(None)
        for command in (b'!S', b'!D', b'hello'):
            self.ask(command)
            self.assertEqual(self.gateway.next(), (self.asker.address, command))
        self.gateway.reply_with(AUTO)
        self.gateway.set_state(4)
        self.ask(b'!S')
        # The first datagram back is the answer to the last question: the others drew none.
        self.assertEqual(self.inbox.next(), (self.G, b'!4'))

    def test_sends_unasked_from_its_own_address(self):
        elsewhere = self.lab.receiver(self.other)
        self.gateway.send(b'!1 and more', to=self.other.address)
        self.assertEqual(elsewhere.next(), (self.G, b'!1 and more'))
        self.assertEqual(self.gateway.sent, [(self.other.address, peers.PORT, b'!1 and more')])


if __name__ == '__main__':
    case.main()
