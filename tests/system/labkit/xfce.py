"""An X11 desktop whose panel shows StatusNotifierItems: xfce4-panel with its tray plugin, on an
Xvfb display of two screens, with the session's own D-Bus bus.

xfce4-panel's tray takes both kinds of tray icon. The panel sits on screen 0, where its X11
system tray is; the program runs on screen 1, which has no X11 system tray, so it takes the
StatusNotifierItem road and the panel on screen 0 shows its item. xdotool is the user's mouse."""

import os
import subprocess

from . import display as display_mod
from . import proc
from .wayland import Screen

WIDTH, HEIGHT = 800, 600

_PANEL_CONFIG = '''<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
'''


class XfceSession:
    def __init__(self, host, workdir):
        self.host = host
        self.folder = os.path.join(workdir, 'xfce-%s' % host.hostname)
        self.config = os.path.join(self.folder, 'config')
        self.runtime = os.path.join(self.folder, 'run')
        self.bus = 'unix:path=' + os.path.join(self.runtime, 'bus')
        self.xvfb = None
        self.procs = {}
        self.panel_strip = None

    def up(self):
        channel = os.path.join(self.config, 'xfce4', 'xfconf', 'xfce-perchannel-xml')
        os.makedirs(channel)
        os.makedirs(self.runtime, mode=0o700)
        with open(os.path.join(channel, 'xfce4-panel.xml'), 'w') as f:
            f.write(_PANEL_CONFIG)
        self._start_xvfb()
        self.start('bus', ['dbus-daemon', '--session', '--nofork', '--address=' + self.bus])
        proc.wait_until(lambda: os.path.exists(os.path.join(self.runtime, 'bus')),
                        'the session bus', describe=lambda: self.log('bus'))
        self.start('panel', ['xfce4-panel', '--disable-wm-check'])
        proc.wait_until(self.tray_host_registered, "xfce4-panel's tray",
                        describe=lambda: self.log('panel'))
        # What the panel shows before the program comes, to tell its item apart.
        self.panel_strip = proc.wait_until(self._settled_strip, 'the panel to settle')
        return self

    def _start_xvfb(self):
        number = display_mod.free_display_number()
        for number in range(number, number + 20):
            read, write = os.pipe()
            with open(os.path.join(self.folder, 'xvfb.log'), 'ab') as log:
                xvfb = subprocess.Popen(
                    ['Xvfb', ':%d' % number, '-screen', '0', '%dx%dx24' % (WIDTH, HEIGHT),
                     '-screen', '1', '%dx%dx24' % (WIDTH, HEIGHT), '-nolisten', 'tcp',
                     '-displayfd', str(write)], pass_fds=(write,), stdout=subprocess.DEVNULL,
                    stderr=log, preexec_fn=proc.die_with_parent)
            os.close(write)
            with os.fdopen(read) as ready:
                if ready.readline().strip() == str(number):
                    self.xvfb, self.number = xvfb, number
                    return
            proc.stop(xvfb)
        raise RuntimeError('no free display for Xvfb')

    def down(self):
        for name in reversed(list(self.procs)):
            proc.stop(self.procs[name][0])
        proc.stop(self.xvfb)

    def env(self, screen=0, extra=None):
        env = {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'HOME': self.folder,
               'LANG': os.environ.get('LANG', 'C.UTF-8'), 'XDG_CONFIG_HOME': self.config,
               'XDG_RUNTIME_DIR': self.runtime, 'DBUS_SESSION_BUS_ADDRESS': self.bus,
               'DISPLAY': ':%d.%d' % (self.number, screen), 'NO_AT_BRIDGE': '1'}
        env.update(extra or {})
        return env

    def start(self, name, argv, screen=0, extra_env=None, cwd=None):
        log_path = os.path.join(self.folder, name + '.log')
        with open(log_path, 'ab') as log:
            process = self.host.spawn(argv, env=self.env(screen, extra_env), stdout=log,
                                      stderr=log, cwd=cwd)
        self.procs[name] = (process, log_path)
        return process

    def run(self, argv, check=True, screen=0):
        return self.host.run(argv, env=self.env(screen), check=check)

    def log(self, name):
        try:
            with open(os.path.join(self.folder, name + '.log'), 'rb') as f:
                return f.read().decode(errors='replace')[-3000:]
        except OSError:
            return '(no log)'

    def tray_host_registered(self):
        out = self.run(['gdbus', 'call', '--session', '--dest', 'org.kde.StatusNotifierWatcher',
                        '--object-path', '/StatusNotifierWatcher', '--method',
                        'org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierWatcher',
                        'IsStatusNotifierHostRegistered'], check=False)
        return b'true' in out

    # -- what the desktop shows, and the mouse ------------------------------------------------

    def _xwd(self, number):
        # xwd gives up on a window that goes while it reads the screen (a menu closing).
        for attempt in range(3):
            try:
                return proc.run(['xwd', '-root', '-silent', '-display',
                                 ':%d.%d' % (self.number, number)])
            except RuntimeError:
                if attempt == 2:
                    raise

    def screen(self, number=0):
        xwd = self._xwd(number)
        return Screen(proc.run([display_mod.CONVERT, 'xwd:-', '-depth', '8', 'ppm:-'],
                               input=xwd, timeout=60))

    def save_screenshot(self, path, area=None, number=0):
        xwd = self._xwd(number)
        argv = [display_mod.CONVERT, 'xwd:-']
        if area is not None:
            x, y, w, h = area
            argv += ['-crop', '%dx%d+%d+%d' % (min(w, WIDTH - x), min(h, HEIGHT - y), x, y),
                     '+repage']
        proc.run(argv + ['-strip', 'png:' + path], input=xwd, timeout=60)
        return path

    def _strip(self):
        screen = self.screen()
        return [screen.pixel(x, y) for y in range(2, 28) for x in range(WIDTH)]

    def _settled_strip(self):
        first = self._strip()
        return first if self._strip() == first else None

    def icons(self):
        """The boxes of what the panel shows that it did not show before the program came."""
        strip = self._strip()
        columns = {i % WIDTH for i, (a, b) in enumerate(zip(strip, self.panel_strip)) if a != b}
        items, start = [], None
        for x in range(WIDTH + 1):
            if x in columns and start is None:
                start = x
            elif x not in columns and start is not None:
                items.append((start, 0, x - start, 30))
                start = None
        return items

    def panel(self):
        return self.screen()

    def menu_search_area(self, icon):
        # Below the panel; X11's pictures leave the pointer out.
        return (0, 31, WIDTH, HEIGHT - 31)

    def xdotool(self, *args, screen=0):
        return self.run(['xdotool'] + [str(a) for a in args], screen=screen).decode()

    def click(self, x, y, button):
        buttons = {'left': 1, 'middle': 2, 'right': 3}
        self.xdotool('mousemove', '--screen', 0, max(x - 1, 0), y)
        self.xdotool('mousemove', '--screen', 0, x, y, 'sleep', '0.3', 'click', buttons[button])

    def visible_windows(self, screen, name=None, pid=None):
        args = ['search', '--onlyvisible', '--all']
        args += ['--pid', pid] if pid else []
        args += ['--name', '^%s$' % name] if name else []
        out = self.run(['xdotool'] + [str(a) for a in args], check=False, screen=screen)
        return out.decode().split()

    def describe(self):
        return 'panel says:\n%s\nquillet says:\n%s' % (self.log('panel'), self.log('quillet'))
