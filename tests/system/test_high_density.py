"""Quillet on a screen of twice the usual density (QT_SCALE_FACTOR=2), in an X11 tray whose panel
is twice as high: the icon takes a slot of twice the size and shows its picture there whole, on
the tray's background, as large as a copy at the usual density shows it in its slot."""

from labkit import case, proc
from labkit.case import LabTestCase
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


if __name__ == '__main__':
    case.main()
