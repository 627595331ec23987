"""The Windows installer under Wine: its silent install and uninstall, for one user and for every
user, and what each leaves on the computer (files, Start menu entry, Apps & Features entry, the
start at log-in, the firewall rule it asks netsh for).

Wine runs the installer as an administrator, as an elevated Windows process: a default install
is for every user, and /CURRENTUSER makes the one for a user. Wine has no firewall, so a stand-in
for netsh.exe records the command lines the installer and the uninstaller give it.

    test_installer.py --installer SETUP.exe --netsh STAND-IN.exe --work FOLDER --version V
                      --publisher P
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'system'))
from labkit.wine import WINE, copy_prefix, prepared_prefix, server_folder, wine_env  # noqa: E402

ARGS = None
UNINSTALL_KEY = r'Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillet'
RUN_KEY = r'Software\Microsoft\Windows\CurrentVersion\Run'
WINESERVER = WINE + 'server' if os.path.exists(WINE + 'server') else 'wineserver'


def read_registry(path):
    """The keys of a Wine registry file: {key path: {value name: value}}; strings unescaped,
    dwords as ints."""
    keys = {}
    current = None
    with open(path, encoding='utf-8', errors='replace') as f:
        for line in f:
            line = line.rstrip('\n')
            header = re.match(r'^\[(.*)\] \d+', line)
            if header:
                current = keys.setdefault(header.group(1).replace('\\\\', '\\').lower(), {})
                continue
            value = re.match(r'^"((?:[^"\\]|\\.)*)"=(.*)$', line)
            if current is None or not value:
                continue
            name, data = value.group(1), value.group(2)
            if data.startswith('"'):
                data = re.sub(r'\\(.)', r'\1', data[1:-1])
            elif data.startswith('dword:'):
                data = int(data[6:], 16)
            current[name] = data
    return keys


class WineMachine:
    """A Wine prefix of the test's own with the netsh stand-in in System32."""

    def __init__(self, work):
        self.work = work
        self.prefix = os.path.join(work, 'prefix')
        for folder in (self.prefix, server_folder(self.prefix)):
            shutil.rmtree(folder, ignore_errors=True)
        copy_prefix(prepared_prefix(os.path.join(work, 'wine-cache')), self.prefix)
        self.drive = os.path.join(self.prefix, 'drive_c')
        netsh = os.path.join(self.drive, 'windows', 'system32', 'netsh.exe')
        os.unlink(netsh)  # hard-linked from the prepared prefix
        shutil.copy(ARGS.netsh, netsh)
        self.netsh_log = os.path.join(work, 'netsh.log')
        self.env = wine_env(self.prefix)
        self.env['WINEDLLOVERRIDES'] += ';netsh.exe=n'
        self.env['QUILLET_NETSH_LOG'] = 'Z:' + self.netsh_log.replace('/', '\\')
        # Run from its own folder with its run bit set, as a downloaded installer is.
        self.setup = os.path.join(work, 'quillet-setup.exe')
        shutil.copy(ARGS.installer, self.setup)
        os.chmod(self.setup, 0o755)
        users = [u for u in os.listdir(os.path.join(self.drive, 'users')) if u != 'Public']
        self.profile = os.path.join(self.drive, 'users', users[0])

    def close(self):
        subprocess.run([WINESERVER, '-k'], env=self.env, check=False)
        subprocess.run([WINESERVER, '-w'], env=self.env, check=False)
        shutil.rmtree(self.prefix, ignore_errors=True)
        shutil.rmtree(server_folder(self.prefix), ignore_errors=True)

    def run(self, command):
        """Runs a Windows command line's program, waits until every process of the prefix has
        ended (an uninstaller goes on in a copy of itself) and the registry is saved; returns
        the exit status."""
        status = subprocess.run([WINE] + command, env=self.env, cwd=self.work,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                timeout=120).returncode
        subprocess.run([WINESERVER, '-w'], env=self.env, timeout=120, check=True)
        return status

    def netsh_calls(self):
        """The command lines netsh was started with since the last call, without netsh's path."""
        try:
            with open(self.netsh_log, encoding='utf-8') as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        os.unlink(self.netsh_log)
        return [re.sub(r'^"[^"]*\\netsh\.exe" ', '', line, flags=re.I) for line in lines]

    def key(self, hive, path):
        """A registry key's values ({} when the key is missing); hive HKCU or HKLM."""
        name = 'user.reg' if hive == 'HKCU' else 'system.reg'
        return read_registry(os.path.join(self.prefix, name)).get(path.lower(), {})

    def unix(self, windows_path):
        assert windows_path[:3].upper() == 'C:\\', windows_path
        return os.path.join(self.drive, *windows_path[3:].split('\\'))


class Scope:
    """Where an installation for one user or for every user puts its parts."""

    def __init__(self, machine, all_users):
        self.hive = 'HKLM' if all_users else 'HKCU'
        self.other_hive = 'HKCU' if all_users else 'HKLM'
        if all_users:
            self.folder = r'C:\Program Files\Quillet'
            menu = os.path.join(machine.drive, 'ProgramData')
        else:
            self.folder = r'C:\users\%s\AppData\Local\Programs\Quillet' % os.path.basename(
                machine.profile)
            menu = os.path.join(machine.profile, 'AppData', 'Roaming')
        self.shortcut = os.path.join(menu, 'Microsoft', 'Windows', 'Start Menu', 'Programs',
                                     'Quillet.lnk')


class InstallerTest(unittest.TestCase):
    PROGRAM_FILES = ('quillet.exe', 'Quillet.html', 'uninstall.exe')

    @classmethod
    def setUpClass(cls):
        cls.machine = WineMachine(ARGS.work)

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()

    def setUp(self):
        self.machine.netsh_calls()

    def install(self, *switches):
        self.assertEqual(self.machine.run([self.machine.setup, '/S'] + list(switches)), 0,
                         'installer %s' % ' '.join(switches))

    def assert_installed(self, scope, autostart):
        m = self.machine
        folder = m.unix(scope.folder)
        for name in self.PROGRAM_FILES:
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), name)
        with open(scope.shortcut, 'rb') as f:
            link = f.read().lower()
        target = scope.folder.lower() + '\\quillet.exe'
        self.assertTrue(target.encode('cp1252') in link or target.encode('utf-16-le') in link,
                        'the Start menu entry starts %s' % target)

        entry = m.key(scope.hive, UNINSTALL_KEY)
        uninstaller = '"%s\\uninstall.exe"' % scope.folder
        self.assertEqual({name: entry.get(name) for name in (
            'DisplayName', 'DisplayVersion', 'Publisher', 'DisplayIcon', 'InstallLocation',
            'UninstallString', 'QuietUninstallString', 'NoModify', 'NoRepair')}, {
            'DisplayName': 'Quillet',
            'DisplayVersion': ARGS.version,
            'Publisher': ARGS.publisher,
            'DisplayIcon': '"%s\\quillet.exe",0' % scope.folder,
            'InstallLocation': scope.folder,
            'UninstallString': uninstaller,
            'QuietUninstallString': uninstaller + ' /S',
            'NoModify': 1,
            'NoRepair': 1})
        # In KiB: the program is several hundred, far from a whole megabyte's worth.
        self.assertGreater(entry.get('EstimatedSize', 0), 100)
        self.assertEqual(m.key(scope.other_hive, UNINSTALL_KEY), {})
        run = m.key(scope.hive, RUN_KEY).get('Quillet')
        self.assertEqual(run, '"%s\\quillet.exe"' % scope.folder if autostart else None)
        return entry

    def uninstall(self, scope, entry):
        """Runs the quiet uninstall string, as Windows and package managers do."""
        command = entry['QuietUninstallString']
        program, switch = re.match(r'^"([^"]+)" (.*)$', command).groups()
        self.assertEqual(self.machine.run([program, switch]), 0)

    def assert_removed(self, scope, settings_beside=False):
        m = self.machine
        folder = m.unix(scope.folder)
        if settings_beside:
            self.assertEqual(os.listdir(folder), ['quillet.ini'])
        else:
            self.assertFalse(os.path.exists(folder))
        self.assertFalse(os.path.exists(scope.shortcut))
        self.assertEqual(m.key(scope.hive, UNINSTALL_KEY), {})
        self.assertNotIn('Quillet', m.key(scope.hive, RUN_KEY))

    def firewall_rule(self, scope, port):
        program = 'program="%s\\quillet.exe"' % scope.folder
        return ('advfirewall firewall add rule name="Quillet" dir=in action=allow %s protocol=UDP '
                'localport=%d profile=private,domain enable=yes description="Messages to Quillet '
                'on the local network"' % (program, port))

    def firewall_removal(self, scope):
        return ('advfirewall firewall delete rule name="Quillet" dir=in '
                'program="%s\\quillet.exe"' % scope.folder)

    def test_for_one_user_leaves_the_users_settings(self):
        scope = Scope(self.machine, all_users=False)
        self.install('/CURRENTUSER', '/AUTOSTART')
        entry = self.assert_installed(scope, autostart=True)
        self.assertEqual(self.machine.netsh_calls(), [], 'a user may not change the firewall')

        beside = os.path.join(self.machine.unix(scope.folder), 'quillet.ini')
        roaming = os.path.join(self.machine.profile, 'AppData', 'Roaming', 'Quillet',
                               'quillet.ini')
        os.makedirs(os.path.dirname(roaming))
        for path in (beside, roaming):
            with open(path, 'w') as f:
                f.write('[Settings]\r\nPort=8202\r\n')
        self.uninstall(scope, entry)
        self.assert_removed(scope, settings_beside=True)
        self.assertTrue(os.path.isfile(roaming))
        self.assertEqual(self.machine.netsh_calls(), [])

    def test_for_every_user_with_its_firewall_rule(self):
        scope = Scope(self.machine, all_users=True)
        for switches, port in (([], 8202), (['/PORT=9000', '/ALLUSERS'], 9000),
                               (['/NOFIREWALL'], None)):
            with self.subTest(switches=switches):
                self.install(*switches)
                entry = self.assert_installed(scope, autostart=False)
                # An earlier rule for the program goes before the new one comes.
                expected = [] if port is None else [self.firewall_removal(scope),
                                                    self.firewall_rule(scope, port)]
                self.assertEqual(self.machine.netsh_calls(), expected)
                self.uninstall(scope, entry)
                self.assert_removed(scope)
                self.assertEqual(self.machine.netsh_calls(), [self.firewall_removal(scope)])

    def test_refuses_a_port_that_is_none(self):
        scope = Scope(self.machine, all_users=True)
        for port in ('0', '65536', '80x', '', '-1'):
            with self.subTest(port=port):
                self.assertEqual(self.machine.run([self.machine.setup, '/S', '/PORT=' + port]), 2)
                self.assertFalse(os.path.exists(self.machine.unix(scope.folder)))
                self.assertEqual(self.machine.key('HKLM', UNINSTALL_KEY), {})
                self.assertEqual(self.machine.netsh_calls(), [])


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    for option in ('installer', 'netsh', 'work', 'version', 'publisher'):
        parser.add_argument('--' + option, required=True)
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.work, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest)
