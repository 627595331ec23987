"""The right tray menu's commands as a user meets them: About, Help, the Set Gateway box, and
Exit or a right double click, which end the program and write the gateway address."""

import os

from labkit import case, proc
from labkit.browser import StandInBrowser
from labkit.case import HELP_FILE, LabTestCase

ABOUT, HELP, GATEWAY, RECEIVE, EXIT = 1, 2, 3, 4, 5
RIGHT = 3
# Refused by the resolver without a query (it holds blanks), longer than the field lets anyone
# type, and not UTF-8.
ODD_GATEWAY = b'gate way ' + b'x' * 300 + b' \xe4\xff\x80'


class TrayCommandsTest(LabTestCase):
    HOSTS = 1

    def start_copy(self, browser=None, gateway=None):
        host = self.lab.host(2)
        copy = self.lab.quillet(host)
        if browser is not None:
            copy.env.update(browser.env())
        with open(copy.ini, 'wb') as f:
            f.write(b'[DUN]\r\nGateway=' + gateway + b'\r\n' if gateway is not None else b'')
        copy.start().wait_receiving()
        copy.tray_icon()
        return copy

    def test_about_opens_closes_and_opens_again_where_it_was(self):
        copy = self.start_copy()
        display = self.lab.display
        copy.choose_from_tray_menu(RIGHT, ABOUT)
        about = copy.message_box('About').wid
        g = display.geometry(about)
        self.assertEqual((g.width, g.height), (459, 148))
        # Centred on the 1024 x 768 screen the first time.
        self.assertLessEqual(abs(2 * g.x + g.width - 1024), 1, g)
        self.assertLessEqual(abs(2 * g.y + g.height - 768), 1, g)
        display.xdotool('windowmove', about, 40, 300)  # the user puts it aside
        display.close_window(about)
        proc.wait_until(lambda: not copy.windows('About'), 'the About window to close')
        self.assertTrue(copy.running())
        copy.choose_from_tray_menu(RIGHT, ABOUT)
        # The same window comes back where it was (under a new X window: Qt makes one anew).
        g = display.geometry(copy.message_box('About').wid)
        self.assertEqual((g.x, g.y, g.width, g.height), (40, 300, 459, 148))

    def test_help_opens_the_help_file_at_its_contents(self):
        browser = StandInBrowser(self.lab.workdir)
        copy = self.start_copy(browser)
        copy.choose_from_tray_menu(RIGHT, HELP)
        help_file = os.path.join(copy.folder, HELP_FILE)
        self.assertEqual(browser.wait_opened(), ['file://%s#Contents' % help_file])
        with open(help_file) as f:
            self.assertIn('id="Contents"', f.read())
        self.assertEqual(copy.windows(), [], 'nothing else came up')

    def test_help_file_that_cannot_be_opened_is_reported(self):
        browser = StandInBrowser(self.lab.workdir, works=False)
        copy = self.start_copy(browser)
        help_file = os.path.join(copy.folder, HELP_FILE)
        kept = help_file + '.kept'
        os.rename(help_file, kept)
        for what, text in (('missing', 'Cannot find the help file %s.' % help_file),
                           ('no program', 'No program could open the help file %s.' % help_file)):
            with self.subTest(what):
                if what == 'no program':
                    os.rename(kept, help_file)
                copy.choose_from_tray_menu(RIGHT, HELP)
                box = copy.message_box('Quillet')
                self.assertEqual(box.text(), text)
                box.close()
        # xdg-open tried the browser (more than once) only when the file was there.
        self.assertEqual(set(browser.addresses()), {'file://%s#Contents' % help_file})
        # The program carries on.
        copy.choose_from_tray_menu(RIGHT, ABOUT)
        copy.message_box('About')

    def open_set_gateway(self, copy):
        copy.choose_from_tray_menu(RIGHT, GATEWAY)
        box = copy.message_box('Set Gateway').wid
        self.lab.display.focus(box)
        return box

    def wait_closed(self, copy, box):
        proc.wait_until(lambda: box not in copy.windows(), 'the Set Gateway box to close')

    def test_set_gateway_keeps_the_address_unless_the_user_changes_it(self):
        copy = self.start_copy(gateway=ODD_GATEWAY)
        # The start-up status request to that address cannot go out.
        copy.message_box('Quillet').close()
        display = self.lab.display
        for how in ('OK untouched', 'Cancel', 'Escape', 'close box'):
            with self.subTest(how):
                box = self.open_set_gateway(copy)
                if how == 'OK untouched':
                    display.key('Return')
                else:
                    display.type('10.77.0.9')
                    if how == 'Cancel':
                        display.key('Tab', 'Tab', 'space')  # past OK to Cancel
                    elif how == 'Escape':
                        display.key('Escape')
                    else:
                        display.close_window(box)
                self.wait_closed(copy, box)
        copy.exit_from_tray()
        self.assertEqual(copy.wait_exit(), 0)
        self.assertEqual(copy.settings_bytes(), b'[DUN]\r\nGateway=' + ODD_GATEWAY + b'\r\n')

    def test_emptied_address_is_written_at_a_right_double_click(self):
        copy = self.start_copy(gateway=b'10.77.0.9')
        box = self.open_set_gateway(copy)
        self.lab.display.key('BackSpace', 'Return')  # the field opens all selected
        self.wait_closed(copy, box)
        g = self.lab.display.geometry(copy.tray_icon())
        self.lab.display.click_at(g.x + g.width // 2, g.y + g.height // 2, RIGHT, repeat=2)
        self.assertEqual(copy.wait_exit(), 0)
        self.assertEqual(copy.settings_bytes(), b'[DUN]\r\nGateway=\r\n')


if __name__ == '__main__':
    case.main()
