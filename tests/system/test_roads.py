"""The program's three roads end to end, on three computers: two copies of Quillet and the
gateway program's stand-in. A message goes there and its reply comes back through the host
box; a gateway command brings its reply; and shutdown saves what it saves."""

from labkit import case, proc
from labkit.case import LabTestCase

LEFT = 1
DIAL = 2  # the left menu's gateway item, the separator left out


def sections(data):
    """{section: {key: value}} of a settings file as the program writes it."""
    result, current = {}, None
    for line in data.decode().split('\r\n'):
        if line.startswith('[') and line.endswith(']'):
            current = result.setdefault(line[1:-1], {})
        elif '=' in line and current is not None:
            key, _, value = line.partition('=')
            current[key] = value
    return result


class RoadsTest(LabTestCase):
    HOSTS = 3

    def test_message_gateway_and_shutdown(self):
        A, B, G = self.address(2), self.address(3), self.address(4)
        gateway = self.lab.gateway(self.lab.host(4), delay=0.2)
        a = self.start_on(2, gateway=G)
        b = self.start_on(3, gateway=G)
        self.assertEqual(sorted([gateway.next(), gateway.next()]), [(A, b'!S'), (B, b'!S')])

        # A message there, and the reply back through the host box.
        wa = a.show_send_window()
        wa.send('Lunch at noon?', host=B)
        wb = b.send_window()
        wb.wait_logged('%s: Lunch at noon?' % A)
        self.assertEqual(wb.host_text(), A)
        wb.send('Yes, see you there.')
        wa.wait_logged('%s: Yes, see you there.' % B)

        # A gateway command and its reply: only the copy that asked hears it.
        menu = a.open_tray_menu(LEFT)
        a.choose(menu, DIAL)
        self.assertEqual(gateway.next(), (A, b'!D'))
        a.wait_icon_picture('online')
        self.assertEqual(gateway.sent[-1], (A, 8202, b'!1'))
        self.assertEqual(b.icon_picture(), 'offline')

        # Shutdown: closing the window saves its settings, Exit saves the gateway address.
        self.lab.display.close_window(wa.wid)
        proc.wait_until(lambda: not a.send_window_shown(), 'the Send/Receive window to close')
        saved = sections(a.settings_bytes())
        a.exit_from_tray()
        self.assertEqual(a.wait_exit(), 0)
        after = sections(a.settings_bytes())
        self.assertEqual(after['DUN'], {'Gateway': G})
        self.assertEqual({k: v for k, v in after.items() if k != 'DUN'},
                         {k: v for k, v in saved.items() if k != 'DUN'},
                         'Exit saves nothing of the window')
        self.assertIn('MsgBox', after)
        self.assertTrue(b.running())


if __name__ == '__main__':
    case.main()
