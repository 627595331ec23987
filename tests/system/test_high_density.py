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


def picture_pixels(lab, place):
    """How many pixels of `place` show the picture (anything but the panel's grey) once the
    offline picture's mark shows there and the icon has stopped changing."""
    last = [None]

    def painted():
        rows = lab.display.pixels(place)
        shown = [p for row in rows for p in row if max(abs(a - b) for a, b in zip(p, PANEL)) > 24]
        steady = rows == last[0]
        last[0] = rows
        return shown if steady and OFFLINE_MARK in shown else None
    shown = proc.wait_until(painted, 'the offline picture at %r' % place, interval=1.0)
    return len(shown)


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
        drawn_twice = picture_pixels(self.lab, two)
        usual = self.start_on(2)
        one = icon_of(self.lab, usual)
        # The panel gives each slot its height; the width is what the icon asks for.
        self.assertEqual(one.width, 22)
        self.assertGreaterEqual(two.width, 44, 'a slot of twice the width')

        drawn_once = picture_pixels(self.lab, one)
        # Four times the pixels: the picture is twice as wide and twice as high, and whole. A slot
        # asked for in Qt's pixels, not the screen's, left its right half to the panel.
        self.assertAlmostEqual(drawn_twice / drawn_once, 4, delta=0.4)

        # Each window comes up as a message arrives.
        self.send_from(2, b'hello', self.address(3))
        self.send_from(3, b'hello', self.address(2))
        g1, g2 = usual.send_window().geometry(), dense.send_window().geometry()
        self.assertEqual((g2.width, g2.height), (2 * g1.width, 2 * g1.height))
        # The Send button, 49 x 21 at 4, 8 in the window, read at each density.
        once = self.lab.display.pixels(Geometry(g1.x + 4, g1.y + 8, 49, 21))
        twice = self.lab.display.pixels(Geometry(g2.x + 8, g2.y + 16, 98, 42))
        stretched = [[p for p in row for _ in range(2)] for row in once for _ in range(2)]
        self.assertNotEqual(twice, stretched, 'the button drawn at the usual density, stretched')
        self.assertGreater(len(set(p for row in twice for p in row)), 8, 'the button is blank')


if __name__ == '__main__':
    case.main()
