"""With Receive switched off in the tray menu, a copy logs what arrives, stays hidden and
answers the sender "!M Receive turned off", once per message.

To show that nothing more was sent, the answering copy's user then sends a message of their
own: it leaves through the same socket as the answers and travels the same way, so anything
the copy sent before it arrives before it.
"""

from labkit import case
from labkit.case import LabTestCase

ANSWER = b'!M Receive turned off'
SYSTEM_LINE = '%s: System Message >> Receive turned off'


def datagrams_until(peer, last):
    received = []
    while not received or received[-1] != last:
        received.append(peer.next())
    return received


class ReceiveOffTest(LabTestCase):
    HOSTS = 3

    def test_sending_copy_logs_the_answer_once(self):
        b = self.start_on(3)
        b.switch_receive()
        a = self.start_on(2)
        A, B = self.address(2), self.address(3)
        # A peer beside B's copy knocks on A, so that A's host box holds B's address.
        self.send_from(3, b'knock', to=A)
        wa = a.send_window()
        wa.wait_logged('%s: knock' % B)
        wa.send('are you there?')
        wa.wait_logged(SYSTEM_LINE % B)
        # A system message leaves the host box alone.
        self.assertEqual(wa.host_text(), B)

        self.assertFalse(b.send_window_shown(), 'receiving off, yet the window came up')
        wb = b.show_send_window()
        self.assertEqual(wb.wait_logged('%s: are you there?' % A), ['%s: are you there?' % A])
        self.assertEqual(wb.host_text(), A)
        wb.send('after the answer')
        self.assertEqual(wa.wait_logged('%s: after the answer' % B),
                         ['%s: knock' % B, SYSTEM_LINE % B, '%s: after the answer' % B])

    def test_plain_messages_draw_one_answer_each_and_nothing_else_does(self):
        b = self.start_on(3)
        b.switch_receive()
        peer = self.lab.receiver(self.lab.host(4))
        B, P = self.address(3), self.address(4)
        self.send_from(4, b'first', to=B)
        self.assertEqual(peer.next(), (B, ANSWER))
        self.assertFalse(b.send_window_shown(), 'receiving off, yet the window came up')
        for payload in (b'!M a system message', b'!S', b'!', b'!1', b'!m small m', b'second'):
            self.send_from(4, payload, to=B)
        # The system message showed the window.
        wb = b.send_window()
        wb.wait_logged('%s: second' % P)
        wb.send('end of answers')  # the host box holds the sender of the last plain message
        self.assertEqual(datagrams_until(peer, (B, b'end of answers')),
                         [(B, ANSWER), (B, b'end of answers')])

    def test_receive_switched_back_on_shows_the_window_again(self):
        b = self.start_on(3)
        b.switch_receive()
        peer = self.lab.receiver(self.lab.host(4))
        B, P = self.address(3), self.address(4)
        self.send_from(4, b'while off', to=B)
        self.assertEqual(peer.next(), (B, ANSWER))
        b.switch_receive()
        self.send_from(4, b'while on', to=B)
        wb = b.send_window()
        self.assertEqual(wb.wait_logged('%s: while on' % P),
                         ['%s: while off' % P, '%s: while on' % P])
        wb.send('no answer came before this')
        self.assertEqual(peer.next(), (B, b'no answer came before this'))

    def test_two_copies_with_receive_off_answer_once_and_no_more(self):
        a, b = self.start_on(2), self.start_on(3)
        a.switch_receive()
        b.switch_receive()
        A, B = self.address(2), self.address(3)
        wa = a.show_send_window()
        wa.send('hello B', host=B)
        # A shows the system message whatever its Receive flag says, and does not answer it.
        wa.wait_logged(SYSTEM_LINE % B)
        wb = b.show_send_window()
        self.assertEqual(wb.wait_logged('%s: hello B' % A), ['%s: hello B' % A])
        # A plain message would draw A's answer; a system message draws none from anybody.
        wb.send('!M over and out')
        self.assertEqual(wa.wait_logged('%s: System Message >> over and out' % B),
                         [SYSTEM_LINE % B, '%s: System Message >> over and out' % B])
        wa.send('!M last word')
        self.assertEqual(wb.wait_logged('%s: System Message >> last word' % A),
                         ['%s: hello B' % A, '%s: System Message >> last word' % A])


if __name__ == '__main__':
    case.main()
