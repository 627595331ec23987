"""An end asked for while start-up still waits on an error box (the port taken, a gateway name
that does not resolve) ends the program: the box goes, the icon goes, the process exits with
code 0 and saves nothing, and the next start is not refused."""

import signal

from labkit import case
from labkit.case import LabTestCase


class EndDuringStartUpTest(LabTestCase):
    HOSTS = 3

    def start_with_a_box(self, cause):
        """A copy on host 2 whose start-up waits on its error box, and what holds the port."""
        holder = None
        if cause == 'port taken':
            holder = self.lab.receiver(self.lab.host(2))  # holds port 8202 on host 2
            copy = self.start_on(2, receiving=False, gateway=self.address(3))
        else:
            copy = self.start_on(2, receiving=False, gateway='no-such-host.invalid')
        copy.message_box('Quillet')
        return copy, holder

    def test_signal_while_a_start_up_box_is_open_ends_the_program(self):
        for cause, sig in (('port taken', signal.SIGTERM), ('port taken', signal.SIGHUP),
                           ('unknown gateway', signal.SIGTERM)):
            with self.subTest(cause=cause, signal=sig.name):
                copy, holder = self.start_with_a_box(cause)
                settings = copy.settings_bytes()
                copy.send_signal(sig)
                self.assertEqual(copy.wait_exit(), 0)
                self.assertEqual(copy.settings_bytes(), settings)
                self.assertEqual(copy.tray_icons(), [])
                if holder:
                    holder.stop()
        # Nothing of the ended copies holds the lock.
        again = self.start_on(2)
        again.tray_icon()
        self.assertEqual(again.windows(), [])


if __name__ == '__main__':
    case.main()
