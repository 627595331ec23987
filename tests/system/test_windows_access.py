"""Quillet for Windows (quillet.exe under Wine) for every screen and every user: at 96, 144 and
192 pixels per inch the windows and their controls scale from their sizes at 96 by the density's
ratio and the tray picture comes at the notification area's size (each density is a prefix of its own whose registry says it; Wine gives every monitor that
one density); the Send/Receive window's controls are named for a screen reader, and its access
keys and tab order work without a mouse; the tray icon chosen from the keyboard opens its menus at
the icon (Wine's shell offers no keyboard in its notification area, so a tool of the tests sends
the callbacks that Windows' shell sends then)."""

import os

from labkit import case, proc
from labkit.case import LabTestCase
from labkit.wine import WINE

WINESERVER = WINE + 'server' if os.path.exists(WINE + 'server') else 'wineserver'
SEND = 'Send/Receive Messages'


def scaled(value, density):
    """A length of the design at the density, rounded as the program rounds (half away from 0)."""
    return (value * density * 2 + 96) // (96 * 2)


def report(copy, caption):
    """The window's density and sizes, and its children: [(class, bounds, name, role, text)]."""
    out = copy.host.run([WINE, copy.tool('window_report.exe'), caption], env=copy.wine_env(),
                        timeout=60).decode('utf-8').replace('\r\n', '\n').splitlines()
    head = out[0].split()
    assert head[0] == 'window', out
    children = []
    for line in out[1:]:
        kind, bounds, name, role, text = line.split('\t')
        children.append((kind, tuple(int(v) for v in bounds.split()), name, role, text))
    return tuple(int(v) for v in head[1:]), children


class WindowsAccessTest(LabTestCase):
    HOSTS = 3
    WINDOWS = True

    def start_at(self, number, density):
        copy = self.lab.quillet(self.lab.host(number), windows=True)
        env = copy.wine_env()
        copy.host.run([WINE, 'reg', 'add', r'HKCU\Control Panel\Desktop', '/v', 'LogPixels', '/t',
                       'REG_DWORD', '/d', str(density), '/f'], env=env, timeout=120)
        copy.host.run([WINESERVER, '-w'], env=env, timeout=120)
        copy.start()
        copy.wait_receiving(timeout=60)
        return copy

    def test_windows_scale_with_the_density(self):
        for number, density in ((2, 96), (3, 144), (4, 192)):
            with self.subTest(density=density):
                self.check_density(self.start_at(number, density), density)

    def check_density(self, w, density):
        px = lambda value: scaled(value, density)  # noqa: E731
        w.show_send_window()
        (seen, outer_w, outer_h, client_w, client_h), controls = report(w, SEND)
        self.assertEqual(seen, density)
        # No settings file: 400 x 300 at 96 pixels per inch, frame included.
        self.assertEqual((outer_w, outer_h), (px(400), px(300)))
        bounds = {c[0]: c[1] for c in controls}
        self.assertEqual(bounds['Button'], (px(4), px(8), px(49), px(21)))
        self.assertEqual(bounds['TLogView'][1], px(41))
        self.assertEqual(bounds['msctls_statusbar32'][3], px(21))
        boxes = [c[1] for c in controls if c[0] == 'ComboBox']
        self.assertEqual([(b[0], b[1]) for b in boxes], [(px(56), px(8)), (px(200), px(8))])
        self.assertEqual(boxes[0][2], px(137))
        self.assertEqual(boxes[1][0] + boxes[1][2], client_w - px(2))

        w.choose_from_tray_menu(3, 1)
        proc.wait_until(lambda: w.windows('About'), 'the About window')
        (seen, _, _, client_w, client_h), controls = report(w, 'About')
        self.assertEqual((client_w, client_h), (px(459), px(148)))
        # The picture, then Label1, Label2 and Label3.
        self.assertEqual([c[1] for c in controls],
                         [(px(4), px(3), px(200), px(138)), (px(208), px(24), px(233), px(48)),
                          (px(200), 0, px(108), px(20)), (px(208), px(88), px(238), px(32))])

        # The tray picture is drawn at the notification area's size for the density: a taskbar
        # in place of the shell's lists the pictures it gets.
        w.end_shell()
        taskbar = w.start_taskbar()
        self.addCleanup(taskbar.stop)
        side = px(16)
        proc.wait_until(lambda: 'picture %dx%d' % (side, side) in taskbar.requests(),
                        'the picture at %d pixels' % side, describe=taskbar.requests)
        self.assertEqual({r for r in taskbar.requests() if r.startswith('picture')},
                         {'picture %dx%d' % (side, side)})

    def test_send_window_names_and_keyboard(self):
        w = self.start_on(2)
        W, R = self.address(2), self.address(3)
        peer = self.lab.receiver(self.lab.host(3))
        ww = w.show_send_window()
        _, controls = report(w, SEND)
        # A screen reader names each box and the log after the label just before it, the button
        # by its text. Wine's Active Accessibility answers the button's name; it names no combo
        # box and takes the log, a window of the program's own, as a bare client area, so for
        # those the labels they follow are checked.
        labels = [(c[0], controls[i - 1][0], controls[i - 1][4]) for i, c in enumerate(controls)
                  if c[0] in ('ComboBox', 'TLogView')]
        self.assertEqual(labels, [('ComboBox', 'Static', '&Host:'),
                                  ('ComboBox', 'Static', '&Message:'),
                                  ('TLogView', 'Static', 'Received messages')])
        self.assertEqual([c[2] for c in controls if c[0] == 'Button'], ['Send'])

        # Alt+H and Alt+M go to the boxes, Alt+S sends.
        self.lab.display.focus(ww.wid)
        self.lab.display.key('alt+h')
        self.lab.display.type(R)
        self.lab.display.key('alt+m')
        self.lab.display.type('by keys')
        self.lab.display.key('alt+s')
        self.assertEqual(peer.next(), (W, b'by keys'))
        # From the Send button, Tab goes to the host box, then the message box, then round again.
        self.lab.display.key('Tab', 'ctrl+a', 'BackSpace')
        self.lab.display.type(W)
        self.lab.display.key('Tab')
        self.lab.display.type('round')
        self.lab.display.key('Tab', 'Tab', 'Tab', 'Return')
        ww.wait_logged('%s: round' % W)

    def shell_key(self, copy, what, x, y):
        copy.host.run([WINE, copy.tool('tray_callback.exe'), what, str(x), str(y)],
                      env=copy.wine_env(), timeout=60)

    def test_tray_menus_from_the_keyboard(self):
        w = self.start_on(2)
        w.tray_picture()
        # The pointer rests far from where the shell says the icon is: each menu opens at the
        # icon, not at the pointer.
        self.lab.display.move_to(5, 700)
        menu = w.open_menu(lambda: self.shell_key(w, 'select', 300, 200), 'the left menu')
        g = self.lab.display.geometry(menu)
        self.assertEqual((g.x, g.y), (300, 200))
        # Under Wine the X server's keyboard stays where it was; Windows' shell hands over the
        # foreground with the key that chose the icon.
        self.lab.display.focus(menu)
        w.choose(menu, 1)  # Send Message
        w.send_window()
        menu = w.open_menu(lambda: self.shell_key(w, 'menu', 320, 210), 'the right menu')
        g = self.lab.display.geometry(menu)
        self.assertEqual((g.x, g.y), (320, 210))
        self.lab.display.focus(menu)
        w.choose(menu, 1)  # About
        proc.wait_until(lambda: w.windows('About'), 'the About window')


if __name__ == '__main__':
    case.main()
