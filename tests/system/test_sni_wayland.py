"""Quillet on a Wayland desktop whose panel shows StatusNotifierItems: sway with waybar's tray,
run as an unprivileged user. The panel draws the program's menu; the pointer is the VNC
server's. The gateway stand-in lives on a second test host."""

import os
import time

from labkit import case, proc
from labkit.program import SEND_TITLE
from labkit.sni_case import OFFLINE_RED, SniTrayCase
from labkit.wayland import BAR_COLOUR, GROUP, USER, WaylandSession

# The pictures' shapes have a handful of colours; a picture scaled up from a smaller one blends
# them at every edge into hundreds.
SHARP_COLOURS = 16


class WaylandTrayCase(SniTrayCase):
    scale = 1

    def setUp(self):
        super().setUp()
        self.session = WaylandSession(self.me, self.workdir, scale=self.scale)
        self.addCleanup(self.session.down)
        self.session.up(panel=False)

    def start_quillet(self):
        folder = self.program_folder(owner=(USER, GROUP))
        self.watch(self.session.start('quillet', [self.exe], cwd=folder,
                                      extra_env={'QT_QPA_PLATFORM': 'wayland'}))


class WaylandTrayTest(WaylandTrayCase):
    def shown(self, title):
        return any(name == title for name, _ in self.session.windows())

    def wait_shown(self, title, shown=True):
        proc.wait_until(lambda: self.shown(title) == shown,
                        'the window "%s" to %s' % (title, 'show' if shown else 'go'),
                        describe=self.describe)

    def set_gateway(self, text):
        self.choose('Gateway')
        self.wait_shown('Set Gateway')
        self.session.pointer.type(text)  # over the address, which the box selects
        self.session.pointer.keys('Return')
        self.wait_shown('Set Gateway', shown=False)

    def test_every_command_through_the_panel(self):
        # The panel comes after the program, as at log-in; the program waits for it.
        self.start_quillet()
        time.sleep(1.5)
        self.session.start_panel()
        self.assertEqual(self.gateway.next(), (self.me.address, b'!S'))
        self.wait_picture(OFFLINE_RED, (0xff, 0xd8, 0x10), 'the offline picture')
        self.assertIn('Quillet', self.item.property('ToolTip'))

        # A left click runs "Send Message": the window, not a menu turned into a window.
        self.click_icon('left')
        self.wait_shown(SEND_TITLE)
        self.assertNotIn('quillet', [name for name, _ in self.session.windows()])

        # The windows and boxes work without X11: About, the Set Gateway box, the error box.
        self.choose('About')
        self.wait_shown('About')
        self.set_gateway('no such host')
        self.choose('Status')
        self.wait_shown('Quillet')
        self.session.pointer.keys('Return')
        self.wait_shown('Quillet', shown=False)
        self.set_gateway(self.gateway_host.address)

        # A panel that restarts gets the item back.
        self.session.stop_panel()
        self.session.start_panel()
        self.wait_icon()

        shot = os.path.join(case.Options.output, 'wayland-menu.png') \
            if case.Options.output else None
        self.gateway_commands_and_exit(screenshot=shot)


class ScaledWaylandTrayTest(WaylandTrayCase):
    """The output at a scale of 2: the panel asks for the icon at twice its size."""
    scale = 2

    def test_icon_drawn_sharp(self):
        self.start_quillet()
        self.session.start_panel()
        self.wait_picture(OFFLINE_RED, (0xff, 0xd8, 0x10), 'the offline picture')
        icon = self.wait_icon()
        colours = self.session.panel().colours(icon)
        if case.Options.output:
            self.session.save_screenshot(
                os.path.join(case.Options.output, 'wayland-icon-scale-2.png'),
                tuple(v // self.scale for v in icon))
        self.assertIn(BAR_COLOUR, colours)
        self.assertLessEqual(len(colours), SHARP_COLOURS,
                             'the icon %r shows %d colours: scaled up, not drawn at its size'
                             % (icon, len(colours)))


if __name__ == '__main__':
    case.main()
