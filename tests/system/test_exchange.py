"""Copies of Quillet on different hosts talk to each other through their Send/Receive windows."""

import re

from labkit import case, peers
from labkit.case import LabTestCase
from labkit.program import SendWindow


def assert_message_box_empty(test, window):
    # An empty box copies nothing, so type a mark and see it come back alone.
    window.click(SendWindow.MESSAGE_BOX)
    window.display.key('End')
    window.display.type('#')
    test.assertEqual(window.message_text(), '#')
    window.set_message('')


class ExchangeTest(LabTestCase):
    HOSTS = 3

    def test_two_copies_exchange_messages_both_ways(self):
        a, b = self.start_on(2), self.start_on(3)
        A, B = self.address(2), self.address(3)
        # A peer beside B's copy knocks on A, which pops A's window up with B's address.
        self.send_from(3, b'knock knock', to=A)
        wa = a.send_window()
        wa.wait_logged('%s: knock knock' % B)
        self.assertEqual(wa.host_text(), B)

        wa.send('Hello B, this is A')  # Enter in the message box
        wb = b.send_window()
        wb.wait_logged('%s: Hello B, this is A' % A)
        self.assertEqual(wb.host_text(), A)
        assert_message_box_empty(self, wa)

        wb.send('Hi A, B here', by='button')
        self.assertEqual(wa.wait_logged('%s: Hi A, B here' % B),
                         ['%s: knock knock' % B, '%s: Hi A, B here' % B])
        assert_message_box_empty(self, wb)

        wa.send('one more')
        self.assertEqual(wb.wait_logged('%s: one more' % A),
                         ['%s: Hello B, this is A' % A, '%s: one more' % A])

    def test_typed_host_texts_reach_their_hosts(self):
        a, c = self.start_on(2), self.start_on(4)
        A, C = self.address(2), self.address(4)
        self.send_from(3, b'open up', to=A)
        wa = a.send_window()
        cases = [
            # host typed, copy that receives, sender's address it logs
            ('qhost4', c, A),
            (C, c, A),
            ('LOCALHOST', a, '127.0.0.1'),
            ('localHost', a, '127.0.0.1'),
            ('', a, A),  # the empty host is this computer
        ]
        for number, (host, receiver, sender) in enumerate(cases):
            with self.subTest(host=host):
                text = 'to %r, number %d' % (host, number)
                wa.send(text, host=host)
                receiver.send_window().wait_logged('%s: %s' % (sender, text))

    def test_enter_in_host_box_does_not_send(self):
        a = self.start_on(2)
        peer = self.lab.receiver(self.lab.host(4))
        self.send_from(4, b'hello', to=self.address(2))
        wa = a.send_window()
        wa.set_message('only once')
        wa.click(SendWindow.HOST_BOX)
        wa.display.key('Return')
        wa.click(SendWindow.MESSAGE_BOX)
        wa.display.key('Return')
        # Datagrams from one socket to one place arrive in order, so a send from the host
        # box would have come first.
        self.assertEqual(peer.next(), (self.address(2), b'only once'))

    def test_unknown_host_shows_error_and_keeps_the_text(self):
        a = self.start_on(2)
        self.send_from(3, b'hello', to=self.address(2))
        wa = a.send_window()
        wa.send('lost words', host='no-such-host.invalid')
        box = a.message_box('Quillet')
        self.assertRegex(box.text(), re.compile(r'^Socket Error # -?\d+\r?\n', re.S))
        box.close()
        self.assertEqual(wa.message_text(), 'lost words')
        self.assertEqual(wa.host_text(), 'no-such-host.invalid')


if __name__ == '__main__':
    case.main()
