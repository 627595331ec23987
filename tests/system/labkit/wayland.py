"""A Wayland desktop on a test host: sway (headless) with waybar's tray, the session's own D-Bus
bus and wayvnc for the pointer, all run as an unprivileged user (sway refuses root) with a
private runtime folder. Windows are read from sway's tree, the screen with grim."""

import glob
import json
import os
import shutil

from . import proc
from . import rfb

USER, GROUP = 'nobody', 'nogroup'
WIDTH, HEIGHT = 800, 600
BAR_HEIGHT = 30
BAR_COLOUR = (0xdd, 0xdd, 0xdd)

# The output keeps its logical size at any scale; grim's pictures come in the output's pixels.
_SWAY_CONFIG = '''xwayland disable
output HEADLESS-1 resolution %dx%d scale %d bg #336699 solid_color
default_border normal
'''

_WAYBAR_CONFIG = {'layer': 'top', 'position': 'top', 'height': BAR_HEIGHT,
                  'modules-right': ['tray'], 'tray': {'icon-size': 22, 'spacing': 6}}
_WAYBAR_STYLE = '''* { font-family: sans-serif; font-size: 12px; }
window#waybar { background: #dddddd; color: #000000; }
'''


class WaylandSession:
    def __init__(self, host, workdir, scale=1):
        self.host = host
        self.scale = scale
        self.folder = os.path.join(workdir, 'wayland-%s' % host.hostname)
        self.runtime = os.path.join(self.folder, 'run')
        self.home = os.path.join(self.folder, 'home')
        self.bus = 'unix:path=' + os.path.join(self.runtime, 'bus')
        self.vnc_socket = os.path.join(self.runtime, 'vnc.sock')
        self.procs = {}
        self.pointer = None

    # -- life -----------------------------------------------------------------------------

    def up(self, panel=True):
        os.makedirs(self.folder)
        os.chmod(self.folder, 0o755)
        for folder in (self.runtime, self.home):
            os.makedirs(folder, mode=0o700)
            shutil.chown(folder, USER, GROUP)
        self._write('sway.conf', _SWAY_CONFIG % (WIDTH * self.scale, HEIGHT * self.scale,
                                                 self.scale))
        self._write('waybar.json', json.dumps(_WAYBAR_CONFIG))
        self._write('waybar.css', _WAYBAR_STYLE)
        self.start('bus', ['dbus-daemon', '--session', '--nofork', '--address=' + self.bus])
        proc.wait_until(lambda: os.path.exists(os.path.join(self.runtime, 'bus')),
                        'the session bus', describe=lambda: self.log('bus'))
        self.start('sway', ['sway', '-c', os.path.join(self.folder, 'sway.conf')])
        proc.wait_until(lambda: self._socket('wayland-*') and self._socket('sway-ipc.*'),
                        'sway', describe=lambda: self.log('sway'))
        if panel:
            self.start_panel()
        self.start('wayvnc', ['wayvnc', '-u', self.vnc_socket])
        proc.wait_until(lambda: os.path.exists(self.vnc_socket), 'wayvnc',
                        describe=lambda: self.log('wayvnc'))
        self.pointer = rfb.Remote(self.vnc_socket)
        return self

    def down(self):
        if self.pointer is not None:
            self.pointer.close()
        for name in reversed(list(self.procs)):
            proc.stop(self.procs[name][0])
        # What the bus started on its own (the accessibility bus) goes with the host.
        shutil.rmtree(self.folder, ignore_errors=True)

    def start_panel(self):
        self.start('waybar', ['waybar', '-c', os.path.join(self.folder, 'waybar.json'),
                              '-s', os.path.join(self.folder, 'waybar.css')])
        proc.wait_until(self.tray_host_registered, 'waybar to show its tray',
                        describe=lambda: self.log('waybar'))

    def click(self, x, y, button):
        self.pointer.click(x, y, button)

    def icons(self):
        return self.bar_items()

    def panel(self):
        return self.screen(BAR_HEIGHT)

    def menu_search_area(self, icon):
        # The pointer shows in the pictures: the menu is looked for left of the item, where the
        # panel at the right edge opens it.
        return (0, 0, icon[0] - 2, HEIGHT)

    def describe(self):
        return 'windows %r; quillet says:\n%s' % (self.windows(), self.log('quillet'))

    def stop_panel(self):
        proc.stop(self.procs.pop('waybar')[0])

    def _write(self, name, text):
        with open(os.path.join(self.folder, name), 'w') as f:
            f.write(text)

    def _socket(self, pattern):
        found = glob.glob(os.path.join(self.runtime, pattern))
        return next((path for path in found if not path.endswith('.lock')), None)

    def env(self, extra=None):
        env = {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'HOME': self.home,
               'LANG': os.environ.get('LANG', 'C.UTF-8'), 'XDG_RUNTIME_DIR': self.runtime,
               'DBUS_SESSION_BUS_ADDRESS': self.bus, 'WLR_BACKENDS': 'headless',
               'WLR_RENDERER': 'pixman', 'WLR_LIBINPUT_NO_DEVICES': '1',
               'XDG_CURRENT_DESKTOP': 'sway', 'NO_AT_BRIDGE': '1'}
        display = self._socket('wayland-*')
        if display:
            env['WAYLAND_DISPLAY'] = os.path.basename(display)
        ipc = self._socket('sway-ipc.*')
        if ipc:
            env['SWAYSOCK'] = ipc
        env.update(extra or {})
        return env

    def command(self, argv):
        return self.host.command(['setpriv', '--reuid=' + USER, '--regid=' + GROUP,
                                  '--clear-groups', '--'] + list(argv))

    def start(self, name, argv, extra_env=None, cwd=None):
        """Starts `argv` in the session as `name`; its output goes to a log of that name."""
        log_path = os.path.join(self.folder, name + '.log')
        with open(log_path, 'ab') as log:
            process = proc.spawn(self.command(argv), env=self.env(extra_env), stdout=log,
                                 stderr=log, cwd=cwd)
        self.procs[name] = (process, log_path)
        return process

    def run(self, argv, check=True):
        return proc.run(self.command(argv), env=self.env(), check=check)

    def log(self, name):
        path = os.path.join(self.folder, name + '.log')
        try:
            with open(path, 'rb') as f:
                return f.read().decode(errors='replace')[-3000:]
        except OSError:
            return '(no log)'

    # -- what the desktop shows -----------------------------------------------------------

    def tray_host_registered(self):
        out = self.run(['gdbus', 'call', '--session', '--dest', 'org.kde.StatusNotifierWatcher',
                        '--object-path', '/StatusNotifierWatcher', '--method',
                        'org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierWatcher',
                        'IsStatusNotifierHostRegistered'], check=False)
        return b'true' in out

    def windows(self):
        """The names of the windows sway shows, by the program's PID: [(name, pid)]."""
        tree = json.loads(self.run(['swaymsg', '-r', '-t', 'get_tree']))
        found = []

        def walk(node):
            if node.get('pid') and node.get('type') in ('con', 'floating_con'):
                found.append((node.get('name'), node.get('pid')))
            for child in node.get('nodes', []) + node.get('floating_nodes', []):
                walk(child)
        walk(tree)
        return found

    def screen(self, height=HEIGHT):
        """The screen, or its top `height` rows, as a Screen (grim's picture)."""
        path = os.path.join(self.runtime, 'screen.ppm')
        self.run(['grim', '-t', 'ppm', '-g', '0,0 %dx%d' % (WIDTH, height), path])
        with open(path, 'rb') as f:
            data = f.read()
        os.remove(path)
        return Screen(data)

    def save_screenshot(self, path, area=None):
        """Saves the screen, or `area` (x, y, width, height) of it, as a PNG file."""
        inside = os.path.join(self.runtime, 'shot.png')
        argv = ['grim']
        if area is not None:
            x, y, w, h = area
            argv += ['-g', '%d,%d %dx%d' % (x, y, min(w, WIDTH - x), min(h, HEIGHT - y))]
        self.run(argv + [inside])
        shutil.copyfile(inside, path)
        os.remove(inside)
        return path

    def bar_items(self):
        """The boxes (x, y, width, height) of what the bar shows on its background, left to
        right: the tray's icons, as the bar has nothing else. In the output's pixels."""
        screen = self.screen(BAR_HEIGHT)
        items, start = [], None
        for x in range(screen.width + 1):
            inside = x < screen.width and any(
                _off(screen.pixel(x, y), BAR_COLOUR) for y in range(2, screen.height - 2))
            if inside and start is None:
                start = x
            elif not inside and start is not None:
                items.append((start, 0, x - start, screen.height))
                start = None
        return items


class Screen:
    """A picture of the screen in binary PPM (P6, 8 bits), read in place."""

    def __init__(self, ppm):
        fields, at = [], 0
        while len(fields) < 4:
            end = ppm.index(b'\n', at)
            line = ppm[at:end].split(b'#', 1)[0]
            fields += line.split()
            at = end + 1
        if fields[0] != b'P6' or fields[3] != b'255':
            raise RuntimeError('not an 8-bit PPM picture')
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[at:]

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])

    def row(self, y, x, width):
        """The bytes of `width` pixels of row `y` from `x` on."""
        at = (y * self.width + x) * 3
        return self.data[at:at + width * 3]

    def colours(self, area):
        x0, y0, w, h = area
        return {self.pixel(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)}


def _off(colour, other, tolerance=24):
    return any(abs(a - b) > tolerance for a, b in zip(colour, other))
