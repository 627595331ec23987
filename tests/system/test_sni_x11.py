"""Quillet on an X11 desktop through the panel's StatusNotifierItem tray: xfce4-panel draws the
program's menu; a left click opens the program's own left menu at the pointer. The gateway
stand-in lives on a second test host."""

from labkit import case, proc
from labkit.program import SEND_TITLE
from labkit.sni_case import OFFLINE_RED, ONLINE_YELLOW, SniTrayCase
from labkit.xfce import XfceSession


class X11TrayTest(SniTrayCase):
    def setUp(self):
        super().setUp()
        self.session = XfceSession(self.me, self.workdir)
        self.addCleanup(self.session.down)
        self.session.up()

    def test_every_command_through_the_panel(self):
        folder = self.program_folder()
        self.watch(self.session.start('quillet', [self.exe], screen=1, cwd=folder,
                                      extra_env={'QT_QPA_PLATFORM': 'xcb'}))
        self.assertEqual(self.gateway.next(), (self.me.address, b'!S'))
        self.wait_picture(OFFLINE_RED, ONLINE_YELLOW, 'the offline picture')
        self.assertIn('Quillet', self.item.property('ToolTip'))

        # A left click opens the program's own left menu at the pointer; "Send Message" in it
        # shows the window.
        self.click_icon('left')
        menu = proc.wait_until(lambda: self.session.visible_windows(1, pid=self.quillet.pid),
                               'the left menu', describe=self.describe)[0]
        geometry = dict(line.split('=') for line in self.session.xdotool(
            'getwindowgeometry', '--shell', menu, screen=1).split())
        # "Send Message" is the menu's first row.
        self.session.xdotool('mousemove', '--screen', 1, int(geometry['X']) + 30,
                             int(geometry['Y']) + 12, 'sleep', '0.3', 'click', 1, screen=1)
        proc.wait_until(lambda: self.session.visible_windows(1, name=SEND_TITLE),
                        'the Send/Receive window', describe=self.describe)

        self.gateway_commands_and_exit()


if __name__ == '__main__':
    case.main()
