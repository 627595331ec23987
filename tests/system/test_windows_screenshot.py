"""A picture of Quillet for Windows under Wine, for the README: the Send/Receive window in use
and the tray icon with its tooltip. Refresh docs/screenshots/windows-wine.png by running this
script with --quillet-exe and --output pointing there."""

import os
import time

from labkit import case, net, proc
from labkit.case import LabTestCase, Options
from labkit.display import CONVERT, Geometry


class WindowsScreenshotTest(LabTestCase):
    HOSTS = 3
    WINDOWS = True

    def test_send_receive_window_and_tray_icon(self):
        w = self.lab.start(self.lab.host(2), windows=True)  # no settings file: 100, 100
        peer = self.lab.receiver(self.lab.host(3))
        W, B, C = self.address(2), self.address(3), self.address(4)
        self.send_from(3, b'Hi! Are the printouts ready?', to=W)
        ww = w.send_window()
        ww.wait_logged('%s: Hi! Are the printouts ready?' % B)
        ww.send('Yes, they are on your desk.')
        self.assertEqual(peer.next(), (W, b'Yes, they are on your desk.'))
        self.send_from(3, b'Thanks!', to=W)
        self.send_from(4, b'Server restart at 18:00, please save your work.', net.BROADCAST)
        ww.wait_logged('%s: Server restart at 18:00, please save your work.' % C)
        ww.click((200, 200))
        ww.set_message('See you at the meeting')

        # The tooltip shows after the pointer rests on the icon and moves a little.
        g = self.lab.display.geometry(w.tray_icon())
        self.lab.display.move_to(g.x + 5, g.y + 5)
        self.lab.display.move_to(g.x + 8, g.y + 8)
        time.sleep(1.5)
        path = Options.output or os.path.join(self.lab.workdir, 'windows-wine.png')
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.lab.display.screenshot(path, Geometry(90, 0, 934, 420))
        picture = proc.run([CONVERT, path, '-format', '%w %h %k', 'info:']).decode().split()
        self.assertEqual(picture[:2], ['934', '420'])
        self.assertGreater(int(picture[2]), 16, 'the picture is nearly blank')


if __name__ == '__main__':
    case.main()
