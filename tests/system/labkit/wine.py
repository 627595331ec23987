"""Quillet for Windows on the bench: quillet.exe under Wine on a test host.

Wine makes its sockets in its wineserver, so each host runs a Wine of its own: a prefix of its
own (hard-linked from one prepared prefix, with its registry copied) whose wineserver starts
inside the host's namespace with the host's first Wine process.

Debian's Wine keeps a wineserver's socket in a folder it makes under $TMPDIR (/tmp when unset)
and names that folder in the prefix's file `wineserver`, which it leaves there. Each prefix
therefore gets a $TMPDIR of its own beside it, which goes with the prefix, and no copy inherits
the template's `wineserver`: copies would share one folder under the template's $TMPDIR.
"""

import fcntl
import os
import shutil
import signal
import subprocess

from . import proc
from .program import MessageBox, Quillet

WINE = shutil.which('wine64') or '/usr/lib/wine/wine64'
# Wine asks for nothing it would have to download, and keeps its debugger quiet.
WINE_ENV = {'WINEDEBUG': '-all', 'WINEDLLOVERRIDES': 'mscoree,mshtml,winemenubuilder.exe=d'}


def wine_env(prefix, display=None):
    env = {k: v for k, v in os.environ.items()
           if k in ('PATH', 'HOME', 'LANG', 'LC_ALL', 'LC_CTYPE', 'USER', 'LOGNAME')}
    env.update(WINE_ENV)
    env['WINEPREFIX'] = prefix
    env['TMPDIR'] = server_folder(prefix)
    os.makedirs(env['TMPDIR'], exist_ok=True)
    if display is not None:
        env['DISPLAY'] = display
    return env


def prepared_prefix(folder):
    """A Wine prefix made once in `folder` (about 15 s), then reused by every run."""
    os.makedirs(folder, exist_ok=True)
    prefix = os.path.join(folder, 'prefix')
    with open(os.path.join(folder, '.lock'), 'w') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(prefix, '.ready')):
            shutil.rmtree(prefix, ignore_errors=True)
            env = wine_env(prefix)
            proc.run([WINE, 'wineboot', '-i'], env=env, timeout=300)
            proc.run([WINE, 'reg', 'add', r'HKCU\Software\Wine\WineDbg', '/v', 'ShowCrashDialog',
                      '/t', 'REG_DWORD', '/d', '0', '/f'], env=env, timeout=120)
            # The prefix's own wineserver ends once its last process has; the hosts start theirs.
            proc.run([WINE + 'server' if os.path.exists(WINE + 'server') else 'wineserver', '-w'],
                     env=env, timeout=120)
            open(os.path.join(prefix, '.ready'), 'w').close()
    return prefix


def server_folder(prefix):
    """The $TMPDIR of the wineservers of `prefix`: beside it, so that it goes with it."""
    return prefix.rstrip('/') + '-tmp'


def copy_prefix(template, prefix):
    """A prefix of its own for one host: the system files shared, what Wine writes copied."""
    if os.path.exists(prefix):
        return prefix
    subprocess.run(['cp', '-al', template, prefix], check=True)
    try:
        os.unlink(os.path.join(prefix, 'wineserver'))
    except FileNotFoundError:
        pass
    for name in os.listdir(prefix):
        if name.endswith('.reg'):
            target = os.path.join(prefix, name)
            os.unlink(target)
            shutil.copy2(os.path.join(template, name), target)
    return prefix


class WineQuillet(Quillet):
    """quillet.exe run by Wine on `host`: what the Linux copy offers, with the Windows names."""

    EXE = 'quillet.exe'

    def __init__(self, lab, host, folder):
        super().__init__(lab, host, folder)
        self.exe = os.path.join(folder, self.EXE)
        self.prefix = copy_prefix(lab.wine_template, os.path.join(folder, 'wine'))

    def wine_env(self):
        """The environment of a Wine process on this copy's host, `env` added."""
        env = wine_env(self.prefix, self.display.name)
        env.update(self.env)
        return env

    def start(self, environment=None):
        """Starts the program; `environment` adds to or overrides its variables (LC_ALL, which
        Wine turns into the system's language and ANSI code page, for instance)."""
        env = self.wine_env()
        env.update(environment or {})
        self.output_path = os.path.join(self.folder, 'output-%d.txt' % self._run)
        with open(self.output_path, 'wb') as out:
            # The loader execs the program in place, so the PID is the program's own.
            self.proc = self.host.spawn([WINE, self.exe], env=env, stdout=out, stderr=out,
                                        cwd=self.folder)
        return self

    def host_pids(self):
        return set(int(p) for p in proc.run(['ip', 'netns', 'pids', self.host.ns],
                                             check=False).split())

    def host_process(self, name):
        """The PID of the host's process whose name starts with `name`, or None."""
        for pid in self.host_pids():
            try:
                with open('/proc/%d/comm' % pid) as f:
                    if f.read().strip().startswith(name):
                        return pid
            except OSError:
                continue
        return None

    def wineserver_pid(self):
        return self.host_process('wineserver')

    def receiving_ports(self):
        # Wine's sockets live in the host's wineserver.
        server = self.wineserver_pid()
        if server is None or not self.running():
            return []
        return [port for address, port in self.host.udp_bound_by(server) if address == '0.0.0.0']

    def tray_icons(self):
        # The icon's window belongs to the host's explorer.exe, which docks it for the program
        # (at its own size, not trayer's 22 x 22).
        panel = self.display.tray_panel()
        if panel is None or not self.running():
            return []
        pids = self.host_pids()
        return [w for w, _, _ in self.display.tree(panel)
                if self.display.window_pid(w) in pids and self.display.is_viewable(w)]

    def message_box(self, title, timeout=proc.PATIENCE):
        box = super().message_box(title, timeout)
        return WineMessageBox(self, box.wid, title)

    def tool(self, name):
        """A Windows program of the tests' own, built beside quillet.exe."""
        return os.path.abspath(os.path.join(os.path.dirname(self.lab.windows_exe), os.pardir,
                                            'tests', name))

    def end_shell(self):
        """The host's shell, Wine's explorer, ends as in a crash; the icons it holds go with it."""
        os.kill(self.host_process('explorer'), signal.SIGKILL)
        proc.wait_until(lambda: self.host_process('explorer') is None, 'the shell to end')

    def start_taskbar(self):
        """A taskbar in the ended shell's place, which announces itself as a new one does."""
        return StandInTaskbar(self)

    def end_session(self):
        """The user logs off: Wine asks every window of the host's session and then tells it."""
        return self.host.run([WINE, 'wineboot', '--end-session'], env=self.wine_env(),
                             check=False, timeout=60)


class StandInTaskbar:
    """The tests' own taskbar on a copy's host: it lists each icon request it gets, one line each
    ("add TTrayCompWindow 1124 icon Quillet": the request, the class of the icon's window, its
    callback message, whether a picture came, the tooltip)."""

    def __init__(self, copy):
        self.output = os.path.join(copy.folder, 'taskbar-%d.txt' % copy._run)
        with open(self.output, 'wb') as out:
            self.proc = copy.host.spawn([WINE, copy.tool('stand_in_taskbar.exe')],
                                        env=copy.wine_env(), stdout=out, stderr=out)

    def requests(self):
        with open(self.output, encoding='utf-8', errors='replace') as f:
            return [line.rstrip('\n') for line in f if line.endswith('\n')]

    def stop(self):
        proc.stop(self.proc)


class WineMessageBox(MessageBox):
    """A box of a Windows copy. Wine's boxes copy nothing on Ctrl+C, so a small Windows program
    in the same Wine reads the box's text from its controls."""

    def __init__(self, copy, wid, title):
        super().__init__(copy.display, wid)
        self.copy = copy
        self.caption = title

    def text(self):
        probe = os.path.join(os.path.dirname(self.copy.lab.windows_exe), os.pardir, 'tests',
                             'window_text.exe')
        out = self.copy.host.run([WINE, os.path.abspath(probe), self.caption],
                                 env=self.copy.wine_env(), timeout=60)
        return out.decode('utf-8').replace('\r\n', '\n').rstrip('\n')
