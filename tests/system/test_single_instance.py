"""Only one copy runs on a computer: a second start shows its refusal box and ends with exit
code 0, while the first copy goes on receiving; nothing of the guard outlives a copy."""

import subprocess

from labkit import case, proc
from labkit.case import LabTestCase

REFUSAL = 'Tarrow or Quillet already Running'

# Holds the name with sockets of the types given as arguments.
_HOLD_NAME = r'''
import socket, sys
held = []
for kind in sys.argv[1:]:
    s = socket.socket(socket.AF_UNIX, getattr(socket, kind))
    s.bind('\0QuilletRun')
    held.append(s)
print('held', flush=True)
sys.stdin.read()
'''


class SingleInstanceTest(LabTestCase):
    HOSTS = 2

    def assert_refused(self, second, folder_before):
        box = second.message_box('quillet')  # the executable's name: the title is not set yet
        # Nothing else of the refused start: no other window, no socket, no tray icon.
        self.assertEqual(second.windows(), [box.wid])
        self.assertEqual(second.host.udp_bound_by(second.pid), [])
        self.assertEqual(second.tray_icons(), [])
        with self.subTest('the text of the refusal box'):
            self.assertEqual(box.text(), REFUSAL)
        box.close()
        self.assertEqual(second.wait_exit(), 0)
        self.assertEqual(second.settings_bytes(), folder_before)

    def test_second_start_is_refused_while_the_first_copy_keeps_receiving(self):
        first = self.start_on(2)
        icon = first.tray_icon()
        second = self.lab.quillet(self.lab.host(2)).start()  # the same program again
        self.assert_refused(second, first.settings_bytes())

        self.assertEqual(first.tray_icon(), icon)
        self.send_from(3, b'still there?', to=self.address(2))
        first.send_window().wait_logged('%s: still there?' % self.address(3))

    def test_any_holder_of_the_name_refuses_the_start(self):
        # The gateway program takes the same name as this one; a stand-in holds it here, with
        # sockets of every type, and then of each type alone.
        for kinds in (['SOCK_STREAM', 'SOCK_DGRAM', 'SOCK_SEQPACKET'], ['SOCK_STREAM'],
                      ['SOCK_DGRAM'], ['SOCK_SEQPACKET']):
            with self.subTest(held_with=kinds):
                holder = self.lab.host(2).spawn(
                    ['/usr/bin/python3', '-u', '-c', _HOLD_NAME] + kinds,
                    stdin=subprocess.PIPE, stdout=subprocess.PIPE)
                try:
                    self.assertEqual(holder.stdout.readline(), b'held\n')
                    copy = self.lab.quillet(self.lab.host(2)).start()
                    self.assert_refused(copy, None)
                finally:
                    holder.stdout.close()
                    proc.stop(holder)

    def test_start_after_a_forced_end_succeeds(self):
        first = self.start_on(2)
        first.tray_icon()
        first.kill()
        second = self.start_on(2)
        self.send_from(3, b'back again', to=self.address(2))
        second.send_window().wait_logged('%s: back again' % self.address(3))
        self.assertEqual(second.windows(), [second.send_window().wid])


if __name__ == '__main__':
    case.main()
