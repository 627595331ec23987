"""Quillet on a Wayland desktop whose panel shows StatusNotifierItems: sway with waybar's tray,
run as an unprivileged user. The panel draws the program's menu; the pointer is the VNC
server's. The gateway stand-in lives on a second test host."""

import os
import shutil
import tempfile
import time
import unittest

from labkit import case
from labkit import gateway as gateway_mod
from labkit import net, proc, sni
from labkit.program import SEND_TITLE, ini_text
from labkit.wayland import USER, GROUP, WaylandSession, has_colour

OFFLINE_RED = (0xe0, 0x18, 0x18)
ONLINE_YELLOW = (0xff, 0xd8, 0x10)
DESKTOP_MENU = ['Send Message', '-', 'Dial', 'Status', '-', 'About', 'Help', 'Gateway',
                'Receive', 'Exit']


class WaylandTrayTest(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix='quillet-wayland-')
        os.chmod(self.workdir, 0o755)
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        self.network = net.Network(2).up()
        self.addCleanup(self.network.down)
        self.me, self.gateway_host = self.network.hosts
        self.session = WaylandSession(self.me, self.workdir)
        self.addCleanup(self.session.down)
        self.session.up(panel=False)
        self.gateway = gateway_mod.GatewayStandIn(self.gateway_host, delay=None)
        self.addCleanup(self.gateway.stop)

    def start_quillet(self):
        folder = os.path.join(self.workdir, 'quillet')
        os.makedirs(folder)
        shutil.copy2(case.Options.quillet, os.path.join(folder, 'quillet'))
        self.ini = os.path.join(folder, 'quillet.ini')
        with open(self.ini, 'wb') as f:
            f.write(ini_text({'DUN': {'Gateway': self.gateway_host.address}}))
        shutil.chown(folder, USER, GROUP)
        shutil.chown(self.ini, USER, GROUP)
        self.quillet = self.session.start(
            'quillet', [os.path.join(folder, 'quillet')], cwd=folder,
            extra_env={'QT_QPA_PLATFORM': 'wayland'})
        self.addCleanup(proc.stop, self.quillet)
        self.item = sni.Item(self.session.run, self.quillet.pid)

    def describe(self):
        return 'windows %r; quillet says:\n%s' % (self.session.windows(),
                                                  self.session.log('quillet'))

    def wait_icon(self):
        return proc.wait_until(lambda: self.session.bar_items(), "Quillet's item in the bar",
                               describe=self.describe)[-1]

    def click_icon(self, button):
        x, y, w, h = self.wait_icon()
        self.session.pointer.click(x + w // 2, y + h // 2, button)

    def open_menu(self):
        """Opens the panel's menu for the item; returns where it shows, left of the item (where
        the pointer stays out of the way)."""
        before = self.session.screen()
        icon = self.wait_icon()
        self.click_icon('right')
        return proc.wait_until(lambda: self._menu_area(before, icon[0] - 2),
                               'the panel to open the menu', describe=self.describe)

    def _menu_area(self, before, right):
        after = self.session.screen()
        changed = [(x, y) for y in range(0, after.height, 2) for x in range(0, right, 2)
                   if after.pixel(x, y) != before.pixel(x, y)]
        if not changed:
            return None
        xs, ys = [x for x, _ in changed], [y for _, y in changed]
        return (min(xs), min(ys), max(xs) - min(xs) + 2, max(ys) - min(ys) + 2)

    def choose(self, caption):
        """Opens the panel's menu and clicks the item with `caption`. The panel lays the menu
        out: its rows of text, top to bottom, are its items in the exported order."""
        labels = [label for label, _ in self.item.menu() if label != '-']
        area = self.open_menu()
        rows = proc.wait_until(lambda: self._text_rows(area, len(labels)),
                               'the menu to show %d items' % len(labels))
        x, _, w, _ = area
        self.session.pointer.click(x + w // 2, rows[labels.index(caption)])
        return area

    def _text_rows(self, area, count):
        """The middles of the rows of dark text in `area`, or None unless there are `count`."""
        screen = self.session.screen()
        x0, y0, w, h = area
        dark = [y for y in range(y0, y0 + h) if any(
            sum(screen.pixel(x, y)) < 240 for x in range(x0 + 4, x0 + w - 4))]
        rows, start, last = [], None, None
        for y in dark + [None]:
            # A letter's descender may stand apart from the rest of its line by a pixel or two.
            if start is not None and (y is None or y > last + 4):
                rows.append((start + last) // 2)
                start = None
            if y is not None and start is None:
                start = y
            last = y
        return rows if len(rows) == count else None

    def send_window_shown(self):
        return any(name == SEND_TITLE for name, _ in self.session.windows())

    def icon_colours(self):
        return self.session.colours(self.wait_icon())

    def test_every_command_through_the_panel(self):
        # The panel comes after the program, as at log-in; the program waits for it.
        self.start_quillet()
        time.sleep(1.5)
        self.session.start_panel()
        self.assertEqual(self.gateway.next(), (self.me.address, b'!S'))
        proc.wait_until(lambda: has_colour(self.icon_colours(), OFFLINE_RED),
                        'the offline picture', describe=self.describe)
        self.assertIn('Quillet', self.item.property('ToolTip'))

        # A left click runs "Send Message": the window, not a menu turned into a window.
        self.click_icon('left')
        proc.wait_until(self.send_window_shown, 'the Send/Receive window',
                        describe=self.describe)
        self.assertNotIn('quillet', [name for name, _ in self.session.windows()])

        # The panel draws the exported menu, with every command.
        self.assertEqual([label for label, _ in self.item.menu()], DESKTOP_MENU)
        area = self.choose('Dial')
        self.assertEqual(self.gateway.next(), (self.me.address, b'!D'))
        proc.wait_until(lambda: 'Working' in [label for label, _ in self.item.menu()],
                        'the menu to offer "Working"', describe=lambda: self.item.menu())
        self.gateway.send(b'!1', to=self.me.address)
        proc.wait_until(lambda: has_colour(self.icon_colours(), ONLINE_YELLOW)
                        and not has_colour(self.icon_colours(), OFFLINE_RED),
                        'the online picture', describe=self.describe)
        self.assertIn('Hang up', [label for label, _ in self.item.menu()])
        if case.Options.output:
            self.open_menu()
            time.sleep(0.5)
            x, y, w, h = area
            self.session.screenshot(os.path.join(case.Options.output, 'wayland-menu.png'),
                                    (max(x - 200, 0), 0, min(w + 220, 800), min(y + h + 10, 600)))
            self.session.keys(['Escape'])

        # A panel that restarts gets the item back.
        self.session.stop_panel()
        self.session.start_panel()
        self.wait_icon()

        receive = dict(self.item.menu())['Receive']
        self.choose('Receive')
        proc.wait_until(lambda: dict(self.item.menu())['Receive'] != receive,
                        'the Receive check to flip')

        self.choose('Exit')
        proc.wait_until(lambda: self.quillet.poll() is not None, 'Quillet to end',
                        describe=self.describe)
        with open(self.ini, 'rb') as f:
            self.assertIn(b'Gateway=%s' % self.gateway_host.address.encode(), f.read())


if __name__ == '__main__':
    case.main()
