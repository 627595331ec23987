"""A picture of the Send/Receive window in use, for the README. The window comes up where a
missing settings file puts it, at 100, 100 with 400 by 300 pixels."""

import os

from labkit import case, net, proc
from labkit.case import LabTestCase, Options
from labkit.display import CONVERT


class ScreenshotTest(LabTestCase):
    HOSTS = 3

    def test_send_receive_window_with_a_conversation(self):
        a = self.lab.start(self.lab.host(2))  # no settings file
        b = self.start_on(3)
        A, B, C = self.address(2), self.address(3), self.address(4)

        wb = b.show_send_window()
        wb.send('Hi! Are the printouts ready?', host=A)
        wa = a.send_window()
        wa.wait_logged('%s: Hi! Are the printouts ready?' % B)
        wa.send('Yes, they are on your desk.')
        wb.wait_logged('%s: Yes, they are on your desk.' % A)
        wb.send('Thanks!')
        self.send_from(4, b'Server restart at 18:00, please save your work.', net.BROADCAST)
        lines = wa.wait_logged('%s: Server restart at 18:00, please save your work.' % C)
        self.assertEqual(lines, ['%s: Hi! Are the printouts ready?' % B, '%s: Thanks!' % B,
                                 '%s: Server restart at 18:00, please save your work.' % C])
        # Reading the log left it all selected; a click below its lines clears that.
        wa.click((200, 200))
        wa.set_message('See you at the meeting')

        geometry = wa.geometry()
        # Xvfb has no window manager, so the outer bounds are the window's own.
        self.assertEqual((geometry.x, geometry.y, geometry.width, geometry.height),
                         (100, 100, 400, 300))
        path = Options.output or os.path.join(self.lab.workdir, 'send-receive.png')
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.lab.display.focus(wa.wid)
        self.lab.display.screenshot(path, geometry)
        picture = proc.run([CONVERT, path, '-format', '%w %h %k', 'info:']).decode().split()
        self.assertEqual(picture[:2], ['400', '300'])
        self.assertGreater(int(picture[2]), 16, 'the picture is nearly blank')


if __name__ == '__main__':
    case.main()
