"""Pictures for the README: both tray menus in each gateway state, the Set Gateway box and the
About window. Refresh docs/screenshots/ by running this script with --output pointing there."""

import os

from labkit import case, proc
from labkit.case import LabTestCase, Options
from labkit.display import CONVERT, Geometry

LEFT, RIGHT = 1, 3
GATEWAY_ITEM = 2
ABOUT, GATEWAY = 1, 3
CORNER = Geometry(844, 0, 180, 150)  # the tray's corner of the screen, where the menus open


class GatewayScreenshots(LabTestCase):
    HOSTS = 2

    def save(self, name, area, zoom=1):
        folder = Options.output or os.path.join(self.lab.workdir, 'pictures')
        os.makedirs(folder, exist_ok=True)
        path = self.lab.display.screenshot(os.path.join(folder, name), area, zoom)
        size = proc.run([CONVERT, path, '-format', '%w %h %k', 'info:']).decode().split()
        self.assertEqual(size[:2], [str(area.width * zoom), str(area.height * zoom)])
        self.assertGreater(int(size[2]), 16, '%s is nearly blank' % name)

    def menus(self, copy, state):
        """Both menus as they are now; `state` names the pictures."""
        for button, side in ((LEFT, 'left'), (RIGHT, 'right')):
            menu = copy.open_tray_menu(button, below_picture=True)
            shown = copy.read_menu(menu)
            self.assertEqual(len(shown.items), 2 if button == LEFT else 5, shown)
            self.save('%s-menu-%s.png' % (side, state), CORNER)
            copy.dismiss(menu)

    def test_menus_in_each_state_set_gateway_and_about(self):
        G = self.address(3)
        gateway = self.lab.gateway(self.lab.host(3), delay=None)
        copy = self.start_on(2, gateway=G)
        copy.wait_icon_picture('offline')
        self.menus(copy, 'offline')
        copy.choose(copy.open_tray_menu(LEFT), GATEWAY_ITEM)  # Dial
        self.assertEqual(gateway.next()[1], b'!S')
        self.assertEqual(gateway.next()[1], b'!D')
        self.menus(copy, 'working')
        gateway.release()
        copy.wait_icon_picture('online')
        self.menus(copy, 'online')

        copy.choose_from_tray_menu(RIGHT, GATEWAY)
        box = copy.message_box('Set Gateway').wid
        self.save('set-gateway.png', self.lab.display.geometry(box))
        self.lab.display.close_window(box)
        proc.wait_until(lambda: box not in copy.windows(), 'the Set Gateway box to close')

        copy.choose_from_tray_menu(RIGHT, ABOUT)
        about = copy.message_box('About').wid
        self.save('about.png', self.lab.display.geometry(about))


if __name__ == '__main__':
    case.main()
