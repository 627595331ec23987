"""Quillet for Windows (quillet.exe under Wine) on the bench: its tray icon docked in trayer by
Wine's explorer, both menus and both double clicks, messages to and from the Linux build on
another host, the gateway, a second start, a taken port, Exit and a log-off."""

import os

from labkit import case, peers, proc
from labkit.case import LabTestCase
from test_log_off import HAND_WRITTEN, sections
from test_receive_off import ANSWER

RED = (0xe0, 0x18, 0x18)      # the offline picture's no-entry disc
YELLOW = (0xff, 0xd8, 0x10)   # the online picture's link
REFUSAL = 'Tarrow or Quillet already Running'


class WindowsTest(LabTestCase):
    HOSTS = 3
    WINDOWS = True

    def icon_colours(self, copy):
        return self.lab.display.colours(self.lab.display.geometry(copy.tray_icon()))

    def assert_no_menu_open(self, copy):
        # Only windows the user opened may be shown; a menu left open would be one more.
        proc.wait_until(lambda: not [w for w in copy.windows()
                                     if copy.display.window_name(w) == ''],
                        'no menu of %s to be open' % copy.host)

    def test_icon_docks_offline_and_the_gateway_commands_follow_the_state(self):
        gateway = self.lab.gateway(self.lab.host(4))  # answers as the gateway program does
        G = self.address(4)
        w = self.start_on(2, gateway=G)
        W = self.address(2)
        self.assertEqual(gateway.next(), (W, b'!S'))  # the start-up status request
        # Explorer paints the picture some time after the icon docks.
        colours = proc.wait_until(lambda: (lambda c: c if RED in c else None)(
            self.icon_colours(w)), 'the offline picture')
        self.assertNotIn(YELLOW, colours)

        # Left menu: Send Message, a separator, then Dial (the keyboard skips the separator).
        # The stand-in dials and reports "!1": the online picture.
        w.choose_from_tray_menu(1, 2)
        self.assertEqual(gateway.next(), (W, b'!D'))
        proc.wait_until(lambda: (lambda c: YELLOW in c and RED not in c)(self.icon_colours(w)),
                        'the online picture in place of the offline one')
        # Online, the item is Hang up; the stand-in reports "!0" after it.
        w.choose_from_tray_menu(1, 2)
        self.assertEqual(gateway.next(), (W, b'!H'))
        proc.wait_until(lambda: RED in self.icon_colours(w), 'the offline picture')

        # While a dial is under way the item is "Working", whose command asks for the state.
        gateway.hold()
        w.choose_from_tray_menu(1, 2)
        self.assertEqual(gateway.next(), (W, b'!D'))
        w.choose_from_tray_menu(1, 2)
        self.assertEqual(gateway.next(), (W, b'!S'))
        gateway.release()
        proc.wait_until(lambda: YELLOW in self.icon_colours(w), 'the online picture')

        # A left double click asks for the state and leaves no menu open.
        g = self.lab.display.geometry(w.tray_icon())
        self.lab.display.click_at(g.x + g.width // 2, g.y + g.height // 2, 1, repeat=2)
        self.assertEqual(gateway.next(), (W, b'!S'))
        self.assert_no_menu_open(w)
        self.assertFalse(w.send_window_shown())

    def test_right_menu_items_and_right_double_click(self):
        w = self.start_on(2, gateway='10.77.0.4')
        w.tray_icon()
        # About shows the About window.
        w.choose_from_tray_menu(3, 1)
        about = proc.wait_until(lambda: w.windows('About'), 'the About window')[0]
        self.lab.display.close_window(about)
        proc.wait_until(lambda: not w.windows('About'), 'the About window to close')
        # Help without its file beside the program: a box says so, and the program goes on.
        os.remove(os.path.join(w.folder, 'Quillet.html'))
        w.choose_from_tray_menu(3, 2)
        box = w.message_box('Quillet')
        self.assertRegex(box.text(), r'^Cannot find the help file .*Quillet\.html\.$')
        box.close()
        # Gateway: the box opens with the address selected; a new one replaces it.
        w.set_gateway('10.77.0.3')
        # Receive off: a message is answered and the window stays hidden.
        w.switch_receive()
        peer = self.lab.receiver(self.lab.host(3))
        self.send_from(3, b'anyone?', to=self.address(2))
        self.assertEqual(peer.next(), (self.address(2), ANSWER))
        self.assertFalse(w.send_window_shown(), 'receiving off, yet the window came up')
        # A right double click ends the program, saving the gateway, with no menu left open.
        g = self.lab.display.geometry(w.tray_icon())
        self.lab.display.click_at(g.x + g.width // 2, g.y + g.height // 2, 3, repeat=2)
        self.assertEqual(w.wait_exit(30), 0)
        self.assertEqual(sections(w.settings_bytes())['DUN'], {'Gateway': '10.77.0.3'})

    def test_messages_between_the_windows_and_the_linux_build(self):
        w = self.start_on(2)
        linux = self.start_on(3, windows=False)
        W, L = self.address(2), self.address(3)
        # A peer knocks on the Linux copy so that its window is up, then it writes to Windows.
        self.send_from(4, b'knock', to=L)
        wl = linux.send_window()
        wl.send('Hello from Linux', host=W)
        ww = w.send_window()
        ww.wait_logged('%s: Hello from Linux' % L)
        self.assertEqual(ww.host_text(), L)
        # The reply goes back through the host box the message filled in.
        ww.send('Hello from Windows')
        wl.wait_logged('%s: Hello from Windows' % W)
        # Broadcast reaches every copy, the sender's own included.
        ww.send('to everyone', host='10.77.0.255')
        wl.wait_logged('%s: to everyone' % W)
        ww.wait_logged('%s: to everyone' % W)

    def test_second_start_refused_and_a_taken_port(self):
        w = self.start_on(2)
        icon = w.tray_icon()
        second = self.lab.quillet(self.lab.host(2), windows=True).start()
        box = second.message_box('quillet', timeout=30)  # the executable's name
        self.assertEqual(second.windows(), [box.wid])
        self.assertEqual(box.text(), REFUSAL)
        box.close()
        self.assertEqual(second.wait_exit(30), 0)
        self.assertEqual(w.tray_icon(), icon)
        # A right double click ends the first copy; its icon goes with it. (A killed copy would
        # leave its icon in explorer's tray until someone clicked it.)
        g = self.lab.display.geometry(icon)
        self.lab.display.click_at(g.x + g.width // 2, g.y + g.height // 2, 3, repeat=2)
        self.assertEqual(w.wait_exit(30), 0)
        proc.wait_until(lambda: not w.display.is_viewable(icon), 'the first icon to go')

        # Another program holds the port: one error box, then the icon, and sending still works.
        holder = self.lab.receiver(self.lab.host(3))
        self.addCleanup(holder.stop)
        blocker = self.lab.host(2).spawn(['/usr/bin/python3', '-c', _HOLD_PORT])
        self.addCleanup(proc.stop, blocker)
        proc.wait_until(lambda: any(port == peers.PORT for _, port in
                                    self.lab.host(2).udp_bound_by(blocker.pid)), 'the port held')
        third = self.start_on(2, receiving=False, gateway=self.address(3))
        error = third.message_box('Quillet', timeout=60)
        self.assertEqual(error.text(), 'Could not bind socket. Address and port are already in use.')
        error.close()
        third.tray_icon()
        self.send_from(4, b'unheard', to=self.address(2))
        third.choose_from_tray_menu(1, 2)  # Dial still leaves, though nothing is received
        self.assertEqual(holder.next(), (self.address(2), b'!D'))

    def test_exit_saves_the_gateway_and_a_log_off_saves_nothing(self):
        copy = self.lab.quillet(self.lab.host(2), windows=True)
        with open(copy.ini, 'wb') as f:
            f.write(HAND_WRITTEN)
        copy.start().wait_receiving(timeout=60)
        copy.set_gateway('10.77.0.9')
        copy.end_session()
        self.assertEqual(copy.wait_exit(30), 0)
        self.assertEqual(copy.settings_bytes(), HAND_WRITTEN)

        again = self.lab.quillet(self.lab.host(2), windows=True).start().wait_receiving(timeout=60)
        again.set_gateway('10.77.0.8')
        again.exit_from_tray()
        self.assertEqual(again.wait_exit(30), 0)
        self.assertEqual(sections(again.settings_bytes())['DUN'], {'Gateway': '10.77.0.8'})


_HOLD_PORT = r'''
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('0.0.0.0', %d))
time.sleep(600)
''' % peers.PORT


if __name__ == '__main__':
    case.main()
