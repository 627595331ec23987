"""Installed where its folder cannot be written (as in /usr/bin), Quillet keeps its settings in
the user's configuration folder: the start decides that without writing anything, the saves go
there, Exit ends the program, and the next start reads them back. Until the user's file exists,
the settings start from a quillet.ini beside the program, which is only read."""

import os

from labkit import case, proc
from labkit.case import LabTestCase


def read_only(folder):
    """A wrapper that runs the program with `folder` mounted read-only, in a mount namespace of
    its own, so the mount goes when the program ends (root could write anywhere else)."""
    return ['unshare', '--mount', '--propagation', 'private', 'sh', '-c',
            'mount --bind -o ro "$0" "$0" && exec "$@"', folder]


class SettingsFallbackTest(LabTestCase):
    HOSTS = 2

    def test_read_only_program_folder_saves_to_the_configuration_folder(self):
        config = os.path.join(self.lab.workdir, 'config')
        settings = os.path.join(config, 'quillet', 'quillet.ini')
        gateway = self.lab.receiver(self.lab.host(3))

        def start():
            copy = self.lab.quillet(self.lab.host(2))
            copy.start(environment={'XDG_CONFIG_HOME': config}, wrapper=read_only(copy.folder))
            return copy.wait_receiving()

        copy = start()
        copy.tray_icon()
        with self.subTest('the start writes nothing'):
            self.assertFalse(os.path.exists(config))
            self.assertIsNone(copy.settings_bytes())

        window = copy.show_send_window()
        self.lab.display.close_window(window.wid)
        proc.wait_until(lambda: not copy.send_window_shown(), 'the window to close')
        with self.subTest('closing the window saves into the configuration folder'):
            with open(settings, 'rb') as f:
                self.assertIn(b'[MsgBox]\r\n', f.read())
            self.assertEqual(oct(os.stat(os.path.dirname(settings)).st_mode & 0o777), '0o700')

        copy.set_gateway(self.address(3))
        copy.exit_from_tray()
        self.assertEqual(copy.wait_exit(), 0, 'Exit did not end the program')
        with open(settings, 'rb') as f:
            self.assertIn(b'[DUN]\r\nGateway=%s\r\n' % self.address(3).encode(), f.read())
        self.assertIsNone(copy.settings_bytes())

        # The next start reads the gateway's address from there and asks it for its state.
        start()
        self.assertEqual(gateway.next(), (self.address(2), b'!S'))

    def test_read_only_program_folder_starts_from_the_file_beside_it(self):
        config = os.path.join(self.lab.workdir, 'config')
        settings = os.path.join(config, 'quillet', 'quillet.ini')
        gateway = self.lab.receiver(self.lab.host(3))
        copy = self.lab.quillet(self.lab.host(2))
        beside = b'[DUN]\r\nGateway=%s\r\n[Hosts]\r\n0=alpha\r\n' % self.address(3).encode()
        with open(copy.ini, 'wb') as f:
            f.write(beside)
        copy.start(environment={'XDG_CONFIG_HOME': config}, wrapper=read_only(copy.folder))
        copy.wait_receiving()
        # The administrator's gateway is asked for its state at the start.
        self.assertEqual(gateway.next(), (self.address(2), b'!S'))
        window = copy.show_send_window()
        self.lab.display.close_window(window.wid)
        proc.wait_until(lambda: not copy.send_window_shown(), 'the window to close')
        with open(settings, 'rb') as f:
            saved = f.read()
        self.assertIn(b'[DUN]\r\nGateway=%s\r\n' % self.address(3).encode(), saved)
        self.assertIn(b'[Hosts]\r\n0=alpha\r\n', saved)
        self.assertEqual(copy.settings_bytes(), beside)


if __name__ == '__main__':
    case.main()
