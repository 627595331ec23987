"""Start-up sends "!S" to the gateway. When another program holds the port, start-up shows one
error box instead and skips the "!S"; the program runs on, sends, and never receives."""

from labkit import case
from labkit.case import LabTestCase

BIND_ERROR = 'Could not bind socket. Address and port are already in use.'


class PortTakenTest(LabTestCase):
    HOSTS = 3

    def test_start_with_the_port_free_asks_the_gateway_first(self):
        gateway = self.lab.receiver(self.lab.host(3))
        copy = self.start_on(2, gateway=self.address(3))
        self.assertEqual(gateway.next(), (self.address(2), b'!S'))
        self.assertEqual(copy.windows(), [])

    def test_port_taken_gives_one_box_and_the_program_still_sends(self):
        A, G = self.address(2), self.address(3)
        holder = self.lab.receiver(self.lab.host(2))  # holds port 8202 on all of A's addresses
        gateway = self.lab.receiver(self.lab.host(3))
        copy = self.start_on(2, receiving=False, gateway=G)

        box = copy.message_box('Quillet')
        self.assertEqual(copy.windows(), [box.wid])
        with self.subTest('the text of the error box'):
            self.assertEqual(box.text(), BIND_ERROR)
        box.close()

        window = copy.show_send_window()
        self.assertEqual(copy.windows(), [window.wid], 'another box came up')
        window.send('sent all the same', host=G)
        # The start-up "!S" would have left through the same socket before this.
        self.assertEqual(gateway.next(), (A, b'sent all the same'))

        # Nothing retries the bind: the port stays with the other program.
        self.assertNotIn(8202, copy.receiving_ports())
        self.send_from(4, b'for host 2', to=A)
        self.assertEqual(holder.next(), (self.address(4), b'for host 2'))
        window.send('still sending', host=G)
        self.assertEqual(gateway.next(), (A, b'still sending'))
        self.assertNotIn(8202, copy.receiving_ports())


if __name__ == '__main__':
    case.main()
