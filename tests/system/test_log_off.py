"""SIGTERM and SIGHUP end the program as a log-off does: it exits with code 0 and saves
nothing, neither the Send/Receive window's settings nor a changed gateway address. Exit from
the tray menu, by contrast, saves the gateway address and nothing else."""

import os
import signal

from labkit import case
from labkit.case import LabTestCase

# Written by hand, not as the program writes: any save would change it.
HAND_WRITTEN = (b'[MsgBox]\r\nLeft = 10\r\nTop=$28\r\nWidth=330\r\nHeight=240\r\nHSort=2\r\n'
                b'[Hosts]\r\nb=10.77.0.3\r\na= qhost3 \r\n'
                b'[DUN]\r\nGateway=10.77.0.3 \r\n')


def sections(data):
    """{section: {key: value}} of a settings file, in the simple form the program writes."""
    result, current = {}, None
    for line in data.decode().splitlines():
        if line.startswith('[') and line.endswith(']'):
            current = result.setdefault(line[1:-1], {})
        elif '=' in line and current is not None:
            key, _, value = line.partition('=')
            current[key] = value
    return result


class LogOffTest(LabTestCase):
    HOSTS = 2

    def start_and_change(self, settings_file):
        host = self.lab.host(2)
        copy = self.lab.quillet(host)
        if settings_file is None:
            if os.path.exists(copy.ini):
                os.remove(copy.ini)
        else:
            with open(copy.ini, 'wb') as f:
                f.write(settings_file)
        copy.start().wait_receiving()
        # The window is open and the gateway has changed when the session ends.
        self.send_from(3, b'are you leaving?', to=host.address)
        window = copy.send_window()
        window.wait_logged('%s: are you leaving?' % self.address(3))
        copy.set_gateway('10.77.0.9')
        return copy

    def test_signal_ends_the_program_without_saving(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            for name, settings_file in (('hand-written file', HAND_WRITTEN), ('no file', None)):
                with self.subTest(signal=sig.name, settings=name):
                    copy = self.start_and_change(settings_file)
                    copy.send_signal(sig)
                    self.assertEqual(copy.wait_exit(), 0)
                    self.assertEqual(copy.settings_bytes(), settings_file)

    def test_exit_from_the_tray_saves_only_the_gateway(self):
        copy = self.start_and_change(None)
        copy.exit_from_tray()
        self.assertEqual(copy.wait_exit(), 0)
        self.assertEqual(sections(copy.settings_bytes()), {'DUN': {'Gateway': '10.77.0.9'}})


if __name__ == '__main__':
    case.main()
