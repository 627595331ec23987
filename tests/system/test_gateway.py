"""The gateway through the tray, with the gateway program's stand-in on a host of its own.

The left menu holds "Send Message", a separator and one gateway item that follows the state:
"Dial" beside the online picture, "Hang up" beside the offline picture, "Working" with none.
Which item it is shows in what choosing it sends; its picture is read from the screen, and so is
the tray icon's.
"""

from labkit import case
from labkit.case import LabTestCase
from labkit.gateway import AUTO

SEND_MESSAGE, GATEWAY_ITEM = 1, 2  # positions of the left menu's items, the separator left out
LEFT, RIGHT = 1, 3


class GatewayTest(LabTestCase):
    HOSTS = 3  # the copy on .2, the gateway on .3, another computer on .4

    def setUp(self):
        super().setUp()
        self.G = self.address(3)
        self.gateway = self.lab.gateway(self.lab.host(3), delay=None)  # dials when released
        self.copy = self.start_on(2, gateway=self.G)
        self.assertEqual(self.gateway.next(), (self.address(2), b'!S'), 'the start-up request')
        self.assertEqual(self.gateway.next_sent()[2], b'!0')
        self.copy.tray_icon()

    def left_menu(self):
        """Opens the left menu; gives it with what it shows."""
        menu = self.copy.open_tray_menu(LEFT, below_picture=True)
        return menu, self.copy.read_menu(menu)

    def assert_gateway_item(self, shown, picture):
        self.assertEqual(shown.layout, ['item', 'separator', 'item'], shown)
        self.assertEqual(shown.items[0].picture, None, 'Send Message has no picture')
        self.assertEqual(shown.items[1].picture, picture, shown)

    def choose_gateway_item(self, expected_command, picture):
        menu, shown = self.left_menu()
        self.assert_gateway_item(shown, picture)
        self.copy.choose(menu, GATEWAY_ITEM)
        self.assertEqual(self.gateway.next(), (self.address(2), expected_command))

    def test_dial_working_online_hang_up(self):
        self.copy.wait_icon_picture('offline')
        # Dial, beside the online picture, sends "!D"; until the gateway reports, "Working".
        self.choose_gateway_item(b'!D', 'online')
        self.gateway.reply_with(None, command=b'!S')  # busy dialling, it does not answer
        self.choose_gateway_item(b'!S', None)
        self.gateway.reply_with(AUTO, command=b'!S')
        self.gateway.release()
        self.copy.wait_icon_picture('online')
        # Hang up, beside the offline picture, sends "!H"; the menu is "Working" again.
        self.choose_gateway_item(b'!H', 'offline')
        menu, shown = self.left_menu()
        self.assert_gateway_item(shown, None)
        self.copy.dismiss(menu)
        self.assertEqual(self.copy.icon_picture(), 'online', 'the icon waits for the gateway')
        self.gateway.release()
        self.copy.wait_icon_picture('offline')
        self.choose_gateway_item(b'!D', 'online')

    def test_open_menu_keeps_its_item_while_the_gateway_reports(self):
        self.choose_gateway_item(b'!D', 'online')
        menu, shown = self.left_menu()
        self.assert_gateway_item(shown, None)
        self.gateway.release()  # "!1" arrives while the menu is open
        self.copy.wait_icon_picture('online')
        self.assert_gateway_item(self.copy.read_menu(menu), None)
        self.copy.choose(menu, GATEWAY_ITEM)
        self.assertEqual(self.gateway.next(), (self.address(2), b'!S'), 'the item of its opening')
        self.choose_gateway_item(b'!H', 'offline')

    def test_state_reports_from_other_computers_change_nothing(self):
        self.gateway.set_state(1)
        for sender in (4, 2):  # another computer, and the copy's own
            self.send_from(sender, b'!1', to=self.address(2))
        # Datagrams are handled in their order: once a later one is logged, the "!1" are done.
        self.send_from(4, b'after the reports', to=self.address(2))
        self.copy.send_window().wait_logged('%s: after the reports' % self.address(4))
        self.assertEqual(self.copy.icon_picture(), 'offline')
        menu, shown = self.left_menu()
        self.assert_gateway_item(shown, 'online')  # still "Dial"
        self.copy.dismiss(menu)
        # The gateway's own report counts.
        self.gateway.send(b'!1', to=self.address(2))
        self.copy.wait_icon_picture('online')

    def test_left_double_click_asks_the_gateway(self):
        self.gateway.set_state(1)
        g = self.lab.display.geometry(self.copy.tray_icon())
        self.lab.display.click_at(g.x + g.width // 2, g.y + g.height // 2, LEFT, repeat=2)
        self.assertEqual(self.gateway.next(), (self.address(2), b'!S'))
        self.copy.wait_icon_picture('online')
        self.assertEqual(self.copy.windows(), [], 'a double click opens no menu')
        # A new gateway address takes the next request.
        other = self.lab.receiver(self.lab.host(4))
        self.copy.set_gateway(self.address(4))
        self.lab.display.click_at(g.x + g.width // 2, g.y + g.height // 2, LEFT, repeat=2)
        self.assertEqual(other.next(), (self.address(2), b'!S'))
        self.assertEqual(self.copy.icon_picture(), 'online', 'a new address changes no picture')

    def test_dial_that_cannot_be_sent_shows_the_error_and_leaves_working(self):
        self.copy.set_gateway('no such host')  # a name the resolver refuses at once
        menu, shown = self.left_menu()
        self.assert_gateway_item(shown, 'online')
        self.copy.choose(menu, GATEWAY_ITEM)
        box = self.copy.message_box('Quillet')
        self.assertRegex(box.text(), r'^Socket Error # -?\d+\r?\n')
        box.close()
        menu, shown = self.left_menu()
        self.assert_gateway_item(shown, None)
        self.copy.dismiss(menu)
        self.assertTrue(self.copy.running())


if __name__ == '__main__':
    case.main()
