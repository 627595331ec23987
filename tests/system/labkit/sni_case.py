"""What the StatusNotifierItem tests share: two test hosts (the program's and the gateway
stand-in's), the program's item as the panel shows it, and the panel's menu driven with the
pointer. A session (Wayland or X11) provides screen(), click(x, y, button), icons() (the boxes of
the panel's items) and run(argv, check) on the session's bus."""

import os
import shutil
import tempfile
import unittest

from . import case
from . import gateway as gateway_mod
from . import net, proc, sni
from .program import ini_text

OFFLINE_RED = (0xe0, 0x18, 0x18)
ONLINE_YELLOW = (0xff, 0xd8, 0x10)
DESKTOP_MENU = ['Send Message', '-', 'Dial', 'Status', '-', 'About', 'Help', 'Gateway',
                'Receive', 'Exit']


def _far(colour, other, tolerance):
    return any(abs(a - b) > tolerance for a, b in zip(colour, other))


def has_colour(colours, wanted, tolerance=40):
    return any(not _far(c, wanted, tolerance) for c in colours)


class SniTrayCase(unittest.TestCase):
    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix='quillet-sni-')
        os.chmod(self.workdir, 0o755)
        self.addCleanup(shutil.rmtree, self.workdir, ignore_errors=True)
        self.network = net.Network(2).up()
        self.addCleanup(self.network.down)
        self.me, self.gateway_host = self.network.hosts
        self.gateway = gateway_mod.GatewayStandIn(self.gateway_host, delay=None)
        self.addCleanup(self.gateway.stop)

    def program_folder(self, owner=None):
        """A folder with a copy of the program and its settings file, the gateway set."""
        folder = os.path.join(self.workdir, 'quillet')
        os.makedirs(folder)
        self.exe = os.path.join(folder, 'quillet')
        shutil.copy2(case.Options.quillet, self.exe)
        self.ini = os.path.join(folder, 'quillet.ini')
        with open(self.ini, 'wb') as f:
            f.write(ini_text({'DUN': {'Gateway': self.gateway_host.address}}))
        if owner:
            shutil.chown(folder, *owner)
            shutil.chown(self.ini, *owner)
        return folder

    def watch(self, quillet):
        self.quillet = quillet
        self.addCleanup(proc.stop, quillet)
        self.item = sni.Item(self.session.run, quillet.pid)

    def describe(self):
        return self.session.describe()

    # -- the item ---------------------------------------------------------------------------

    def wait_icon(self):
        return proc.wait_until(self.session.icons, "Quillet's item in the panel",
                               describe=self.describe)[-1]

    def click_icon(self, button, icon=None):
        x, y, w, h = icon or self.wait_icon()
        self.session.click(x + w // 2, y + h // 2, button)

    def wait_picture(self, shown, hidden, what):
        def showing():
            colours = self.session.panel().colours(self.wait_icon())
            return has_colour(colours, shown) and not has_colour(colours, hidden)
        proc.wait_until(showing, what, describe=self.describe)

    def labels(self):
        return [label for label, _ in self.item.menu()]

    # -- the panel's menu -------------------------------------------------------------------

    def _steady_screen(self, where):
        """The screen once `where` has stopped changing: windows that just opened or closed
        are laid out and drawn, so the only change a click makes is the menu it opens."""
        last = [None]

        def steady():
            screen = self.session.screen()
            x0, y0, w, h = where
            rows = [screen.row(y, x0, w) for y in range(y0, y0 + h)]
            same = rows == last[0]
            last[0] = rows
            return screen if same else None
        return proc.wait_until(steady, 'the screen to settle', interval=0.3,
                               describe=self.describe)

    def open_menu(self, count):
        """Right-clicks the item so that the panel opens its menu, and waits until the menu
        shows `count` rows of text; returns (the menu's area, the middles of its rows)."""
        icon = self.wait_icon()
        where = self.session.menu_search_area(icon)
        before = self._steady_screen(where)
        self.click_icon('right', icon)

        def laid_out():
            # Read afresh each time: the menu may still be growing or drawing its items.
            after = self.session.screen()
            area = self._menu_area(before, after, where)
            rows = area and self._text_rows(after, area, count)
            return (area, rows) if rows else None
        return proc.wait_until(laid_out, 'the panel to open the menu with %d items' % count,
                               describe=self.describe)

    @staticmethod
    def _menu_area(before, after, where):
        x0, y0, w, h = where
        xs, ys = [], []
        for y in range(y0, y0 + h):
            old, new = before.row(y, x0, w), after.row(y, x0, w)
            if old == new:
                continue
            changed = [i // 3 for i in range(0, len(new), 3) if new[i:i + 3] != old[i:i + 3]]
            xs += [x0 + changed[0], x0 + changed[-1]]
            ys.append(y)
        if not ys:
            return None
        return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)

    def choose(self, caption, screenshot=None):
        """Opens the panel's menu and clicks the item with `caption`. The panel lays the menu
        out: its rows of text, top to bottom, are the exported items in their order. With
        `screenshot`, the open menu and the panel are saved there first."""
        labels = [label for label in self.labels() if label != '-']
        area, rows = self.open_menu(len(labels))
        x, y, w, h = area
        if screenshot:
            self.session.save_screenshot(screenshot, (max(x - 200, 0), 0, w + 220, y + h + 10))
        self.session.click(x + w // 2, rows[labels.index(caption)], 'left')

    @staticmethod
    def _text_rows(screen, area, count):
        """The middles of the rows of dark text in `area`, or None unless there are `count`."""
        x0, y0, w, h = area
        # Inside the menu's frame.
        dark = [y for y in range(y0 + 4, y0 + h - 4) if any(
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

    # -- the common road ----------------------------------------------------------------------

    def gateway_commands_and_exit(self, screenshot=None):
        """Dial from the panel's menu, the gateway's "!1", Receive and Exit."""
        self.assertEqual(self.labels(), DESKTOP_MENU)
        self.choose('Dial')
        self.assertEqual(self.gateway.next(), (self.me.address, b'!D'))
        proc.wait_until(lambda: 'Working' in self.labels(), 'the menu to offer "Working"',
                        describe=self.labels)
        self.gateway.send(b'!1', to=self.me.address)
        self.wait_picture(ONLINE_YELLOW, OFFLINE_RED, 'the online picture')
        self.assertIn('Hang up', self.labels())
        receive = dict(self.item.menu())['Receive']
        self.choose('Receive', screenshot=screenshot)
        proc.wait_until(lambda: dict(self.item.menu())['Receive'] != receive,
                        'the Receive check to flip')

        self.choose('Exit')
        proc.wait_until(lambda: self.quillet.poll() is not None, 'Quillet to end',
                        describe=self.describe)
        with open(self.ini, 'rb') as f:
            self.assertIn(b'Gateway=%s' % self.gateway_host.address.encode(), f.read())
