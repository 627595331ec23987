"""Bad moments for the real program: a kill in the middle of a save, a full disk, a folder that
refuses new files, the tray gone while a menu is open, and a host name that does not resolve.
Whatever happens, the settings file is whole (the old one or the new one), the user is told in
a box, and the program runs on or ends as asked. (A signal while a start-up box is open:
test_end_during_start_up.py.)"""

import os
import re
import signal
import subprocess
import sys
import time

from labkit import case, proc
from labkit.case import LabTestCase

# Written by hand, not as the program writes, so that any save changes it.
OLD = (b'[MsgBox]\r\nLeft = 10\r\nTop=$28\r\nWidth=330\r\nHeight=240\r\n'
       b'[Hosts]\r\nb=qhost3\r\n[DUN]\r\nGateway=10.77.0.3\r\n')
LEFT, RIGHT = 1, 3
FSYNC, RENAME, RENAMEAT, RENAMEAT2 = 74, 82, 264, 316  # x86-64 system call numbers


def in_mount_namespace(script, folder):
    """A wrapper that runs `script` (sh, with the program's folder as $0) in a mount namespace
    of its own and then the program in its place; the mounts go when the program ends."""
    return ['unshare', '--mount', '--propagation', 'private', 'sh', '-ec',
            script + '\nexec "$@"', folder]


# The folder as a small file system of its own, filled up: the program, its settings and a file
# that takes every block left.
FULL_DISK = '''
stage=$(mktemp -d)
cp -a "$0/quillet" "$0/quillet.ini" "$0/runtime" "$stage/"
mount -t tmpfs -o size=$(( $(stat -c %s "$0/quillet") / 1024 + 256 ))k tmpfs "$0"
cp -a "$stage/." "$0/"
rm -rf "$stage"
dd if=/dev/zero of="$0/filler" bs=4k 2>/dev/null || true
'''
# The folder read-only, with its settings file writable or not.
READ_ONLY_FOLDER = 'mount --bind "$0" "$0"\n'
WRITABLE_FILE = 'mount --bind "$0/quillet.ini" "$0/quillet.ini"\n'
MAKE_READ_ONLY = 'mount -o remount,bind,ro "$0"\n'


class FaultsTest(LabTestCase):
    HOSTS = 2

    def copy_with(self, settings=OLD):
        copy = self.lab.quillet(self.lab.host(2))
        with open(copy.ini, 'wb') as f:
            f.write(settings)
        return copy

    def close_send_window(self, copy, window):
        self.lab.display.close_window(window.wid)
        proc.wait_until(lambda: not copy.send_window_shown(), 'the Send/Receive window to close')

    def leftovers(self, copy):
        return sorted(n for n in os.listdir(copy.folder) if n.startswith('.quillet.ini'))

    # -- a kill during a save --------------------------------------------------------------

    def hold_in(self, copy, syscalls, when):
        """Attaches strace to the program so that its next call of one of `syscalls` waits
        (`when`: 'enter' before the call, 'exit' after it) until the program is killed."""
        names = {FSYNC: 'fsync', RENAMEAT: 'renameat', RENAMEAT2: 'renameat2', RENAME: 'rename'}
        wanted = ','.join(names[s] for s in syscalls)
        tracer = subprocess.Popen(
            ['strace', '-p', str(copy.pid), '-o', os.devnull, '-e', 'trace=' + wanted,
             '-e', 'inject=%s:delay_%s=600000000' % (wanted, when)],
            stderr=subprocess.PIPE, preexec_fn=proc.die_with_parent)
        self.addCleanup(proc.stop, tracer)
        self.assertIn(b'attached', tracer.stderr.readline())
        return tracer

    def held_in(self, copy, syscalls):
        # The number of the call that the program's main thread is stopped in ("running" while
        # it runs).
        with open('/proc/%d/syscall' % copy.pid) as f:
            first = f.read().split()[0]
        return first.isdigit() and int(first) in syscalls

    def test_killed_save_leaves_the_old_file_or_the_new_one_whole(self):
        # (where the save is held when the kill comes, the call, before or after it, and which
        # file the folder holds afterwards)
        cases = [('writing the new file', (FSYNC,), 'enter', 'old'),
                 ('replacing the old file', (RENAME, RENAMEAT, RENAMEAT2), 'enter', 'old'),
                 ('just replaced', (RENAME, RENAMEAT, RENAMEAT2), 'exit', 'new')]
        for where, syscalls, when, left in cases:
            with self.subTest(where):
                copy = self.copy_with().start().wait_receiving()
                copy.tray_icon()
                # A save left alone shows what the new file is.
                self.close_send_window(copy, copy.show_send_window())
                new = copy.settings_bytes()
                self.assertNotEqual(new, OLD)
                with open(copy.ini, 'wb') as f:
                    f.write(OLD)

                window = copy.show_send_window()
                tracer = self.hold_in(copy, syscalls, when)
                self.lab.display.close_window(window.wid)
                proc.wait_until(lambda: self.held_in(copy, syscalls),
                                'the save to reach %s' % where, describe=copy.describe)
                copy.send_signal(signal.SIGKILL)
                # The killed program is the tracer's to reap first.
                proc.stop(tracer)
                copy.wait_exit()
                self.assertEqual(copy.settings_bytes(), OLD if left == 'old' else new)

                # The next start reads that file, and its first save leaves nothing else behind.
                copy = self.lab.quillet(self.lab.host(2)).start().wait_receiving()
                copy.tray_icon()
                self.close_send_window(copy, copy.show_send_window())
                saved, left_behind = copy.settings_bytes(), self.leftovers(copy)
                copy.kill()
                for name in left_behind:  # reported below; the next case starts clean
                    os.remove(os.path.join(copy.folder, name))
                self.assertEqual(saved, new)
                self.assertEqual(left_behind, [], 'temporary files left behind')

    # -- a full disk -----------------------------------------------------------------------

    def test_full_disk_fails_the_save_with_a_box_and_keeps_the_old_file(self):
        copy = self.copy_with()
        copy.start(wrapper=in_mount_namespace(FULL_DISK, copy.folder)).wait_receiving()
        # The program's own view of its folder: the small file system.
        inside = '/proc/%d/root%s' % (copy.pid, copy.folder)
        copy.tray_icon()
        window = copy.show_send_window()
        self.lab.display.close_window(window.wid)
        box = copy.message_box('Quillet')
        self.assertEqual(box.text(), 'Unable to write to %s.' % copy.ini)
        with open(os.path.join(inside, 'quillet.ini'), 'rb') as f:
            self.assertEqual(f.read(), OLD)
        self.assertEqual([n for n in os.listdir(inside) if n.startswith('.quillet.ini')], [])
        box.close()
        self.assertTrue(copy.send_window_shown(), 'the window closed without its save')

        # Room again: the same close saves.
        os.remove(os.path.join(inside, 'filler'))
        self.close_send_window(copy, window)
        with open(os.path.join(inside, 'quillet.ini'), 'rb') as f:
            saved = f.read()
        self.assertIn(b'HSort=0\r\n', saved)
        self.assertIn(b'[DUN]\r\nGateway=10.77.0.3\r\n', saved)
        self.assertTrue(copy.running())

    # -- a read-only folder ----------------------------------------------------------------

    def test_read_only_folder_with_and_without_a_writable_settings_file(self):
        # (how the folder refuses new files, whether the settings file can be written)
        cases = [('read-only mount, the file mounted writable', lambda folder: in_mount_namespace(
                     READ_ONLY_FOLDER + WRITABLE_FILE + MAKE_READ_ONLY, folder), True),
                 # Root may write anywhere, but not into an immutable folder.
                 ('immutable folder',
                  lambda folder: ['sh', '-ec', 'chattr +i "$0"\nexec "$@"', folder], True),
                 ('read-only mount, the file too',
                  lambda folder: in_mount_namespace(READ_ONLY_FOLDER + MAKE_READ_ONLY, folder),
                  False)]
        for number, (folder, wrapper, writable) in enumerate(cases):
            with self.subTest(folder=folder, settings_file_writable=writable):
                config = os.path.join(self.lab.workdir, 'config-%d' % number)
                elsewhere = os.path.join(config, 'quillet', 'quillet.ini')
                copy = self.copy_with()
                try:
                    copy.start(environment={'XDG_CONFIG_HOME': config},
                               wrapper=wrapper(copy.folder))
                    copy.wait_receiving()
                    copy.tray_icon()
                    self.close_send_window(copy, copy.show_send_window())
                    self.assertEqual(copy.windows(), [], 'a box came up')
                    copy.set_gateway('10.77.0.9')
                    copy.exit_from_tray()
                    self.assertEqual(copy.wait_exit(), 0, 'Exit did not end the program')
                finally:
                    copy.kill()
                    subprocess.run(['chattr', '-i', copy.folder], check=True)
                if writable:
                    # Written in place, with what the file held kept.
                    saved = copy.settings_bytes()
                    self.assertIn(b'HSort=0\r\n', saved)
                    self.assertIn(b'[Hosts]\r\n0=qhost3\r\n', saved)
                    self.assertIn(b'[DUN]\r\nGateway=10.77.0.9\r\n', saved)
                    self.assertFalse(os.path.exists(elsewhere))
                    self.assertEqual(self.leftovers(copy), [])
                else:
                    # The file that cannot be written stays as it is; the settings go to the
                    # user's configuration folder.
                    self.assertEqual(copy.settings_bytes(), OLD)
                    with open(elsewhere, 'rb') as f:
                        saved = f.read()
                    self.assertIn(b'HSort=0\r\n', saved)
                    self.assertIn(b'[DUN]\r\nGateway=10.77.0.9\r\n', saved)

    # -- the tray host killed while a menu is open -----------------------------------------

    def test_tray_killed_while_a_menu_is_open(self):
        display = self.lab.display
        copy = self.copy_with().start().wait_receiving()
        for button in (LEFT, RIGHT):
            with self.subTest(menu='left' if button == LEFT else 'right'):
                copy.tray_picture()
                menu = copy.open_tray_menu(button)
                display.stop_tray(signal.SIGKILL)
                proc.wait_until(lambda: copy.tray_icons() == [], 'the icon to go with the tray')
                if menu in copy.windows():
                    copy.dismiss(menu)
                self.assertTrue(copy.running(), copy.describe())
                display.start_tray()
                copy.tray_picture()
                copy.dismiss(copy.open_tray_menu(button))
        # Still the same program in every way: a message arrives and is logged.
        self.send_from(3, b'still here?', to=self.address(2))
        copy.send_window().wait_logged('%s: still here?' % self.address(3))

    # -- a host name that does not resolve -------------------------------------------------

    def test_unresolvable_host_is_reported_in_a_box(self):
        copy = self.copy_with().start().wait_receiving()
        copy.tray_icon()
        window = copy.show_send_window()
        host = self.lab.host(2)
        for name in ('no-such-host.invalid', 'nohost', 'a' * 64 + '.example'):
            with self.subTest(name=name):
                looked_up = subprocess.run(host.command(['getent', 'ahostsv4', name]),
                                           stdout=subprocess.DEVNULL, timeout=60)
                self.assertNotEqual(looked_up.returncode, 0, 'the name resolves')

                window.set_host(name)
                window.set_message('lost words')
                started = time.monotonic()
                self.lab.display.key('Return')
                # How long the error takes is the resolver's business and is shown, not judged.
                box = copy.message_box('Quillet')
                taken = time.monotonic() - started
                sys.stderr.write('\n%s: error box after %.2f s\n' % (name, taken))
                self.assertRegex(box.text(), re.compile(r'^Socket Error # -?\d+\r?\n', re.S))
                box.close()
                self.assertEqual(window.message_text(), 'lost words')
        self.assertTrue(copy.running())


if __name__ == '__main__':
    case.main()
