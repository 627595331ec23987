"""Quillet on a screen of twice the usual density (QT_SCALE_FACTOR=2), in an X11 tray whose panel
is twice as high, beside a copy at the usual density: the icon takes a slot of twice the size and
shows its picture there whole, twice as large; the Send/Receive window is twice the size and drawn
at its density, not stretched."""

from labkit import case, proc
from labkit.case import LabTestCase
from labkit.display import Geometry
from labkit.program import OFFLINE_MARK

PANEL = (0xdd, 0xdd, 0xdd)


def icon_of(lab, copy):
    """The place of the docked icon of `copy`, whatever its size."""
    def docked():
        panel = lab.display.tray_panel()
        for wid, _, _ in lab.display.tree(panel) if panel else []:
            if lab.display.window_pid(wid) == copy.pid and lab.display.is_viewable(wid):
                return wid
        return None
    return lab.display.geometry(proc.wait_until(docked, 'the icon of %s in the tray' % copy.host))


def is_picture(pixel):
    return max(abs(a - b) for a, b in zip(pixel, PANEL)) > 24


def picture(lab, place):
    """The rows of the picture in `place`, cut to the box of the pixels that are not the panel's
    grey, once the offline picture's mark shows there and the icon has stopped changing."""
    last = [None]

    def painted():
        rows = lab.display.pixels(place)
        shown = [p for row in rows for p in row if is_picture(p)]
        steady = rows == last[0]
        last[0] = rows
        return rows if steady and OFFLINE_MARK in shown else None
    rows = proc.wait_until(painted, 'the offline picture at %r' % place, interval=1.0)
    ys = [y for y, row in enumerate(rows) if any(is_picture(p) for p in row)]
    xs = [x for row in rows for x, p in enumerate(row) if is_picture(p)]
    return [row[min(xs):max(xs) + 1] for row in rows[min(ys):max(ys) + 1]]


def picture_pixels(rows):
    return sum(1 for row in rows for p in row if is_picture(p))


def stretched(rows):
    """Rows of pixels doubled in both directions, as a stretched picture shows them."""
    return [[p for p in row for _ in range(2)] for row in rows for _ in range(2)]


class HighDensityTest(LabTestCase):
    HOSTS = 2

    def setUp(self):
        super().setUp()
        self.lab.display.stop_tray()
        self.lab.display.tray_height = 48
        self.lab.display.start_tray()

    def test_icon_fills_its_slot_at_twice_the_density(self):
        # The dense copy docks first, into an empty panel that grows to take it.
        dense = self.start_on(3, environment={'QT_SCALE_FACTOR': '2'})
        two = icon_of(self.lab, dense)
        drawn_twice = picture(self.lab, two)
        usual = self.start_on(2)
        one = icon_of(self.lab, usual)
        # The panel gives each slot its height; the width is what the icon asks for.
        self.assertEqual(one.width, 22)
        self.assertGreaterEqual(two.width, 44, 'a slot of twice the width')

        drawn_once = picture(self.lab, one)
        # Four times the pixels: the picture is twice as wide and twice as high, and whole. A slot
        # asked for in Qt's pixels, not the screen's, left its right half to the panel.
        self.assertAlmostEqual(picture_pixels(drawn_twice) / picture_pixels(drawn_once), 4,
                               delta=0.4)
        # Drawn at the screen's density, with finer steps on its round edges than the usual
        # picture doubled.
        self.assertTrue(drawn_twice != stretched(drawn_once),
                        'the usual picture stretched, not drawn at the density')

        # Each window comes up as a message arrives.
        self.send_from(2, b'hello', self.address(3))
        self.send_from(3, b'hello', self.address(2))
        g1, g2 = usual.send_window().geometry(), dense.send_window().geometry()
        self.assertEqual((g2.width, g2.height), (2 * g1.width, 2 * g1.height))
        # The Send button, 49 x 21 at 4, 8 in the window, read at each density.
        once = self.lab.display.pixels(Geometry(g1.x + 4, g1.y + 8, 49, 21))
        twice = self.lab.display.pixels(Geometry(g2.x + 8, g2.y + 16, 98, 42))
        self.assertNotEqual(twice, stretched(once), 'the button drawn at the usual density, stretched')
        self.assertGreater(len(set(p for row in twice for p in row)), 8, 'the button is blank')


if __name__ == '__main__':
    case.main()
