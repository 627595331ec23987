"""What the user edits in the Send/Receive window through its edit menu (the Send button's right
click) is saved when the window is closed and is there again after a restart: the host and
message lists, their sort flags, and the window's place and size."""

from labkit import case, proc
from labkit.case import LabTestCase

# The edit menu, as the keyboard walks it (separators are skipped).
ADD_HOST, SORT_HOSTS, ADD_MESSAGE, SORT_MESSAGES = 1, 3, 4, 6


class RestartTest(LabTestCase):
    HOSTS = 2

    def edit(self, window, item):
        menu = window.open_edit_menu()
        self.lab.display.key(*(['Down'] * item + ['Return']))
        proc.wait_until(lambda: menu not in window.quillet.windows(), 'the edit menu to close')

    def add(self, window, where, item, text):
        window._replace_text(where, text)
        self.edit(window, item)

    def items(self, window, where, count):
        """The box's list, read by stepping through it with the arrow keys."""
        window.click(where)
        self.lab.display.key(*(['Down'] + ['Up'] * (count + 1)))
        found = []
        for index in range(count):
            if index:
                window.click(where)
                self.lab.display.key('Down')
            found.append(window._copy_from(where, 'item %d of the box' % index))
        return found

    def restart(self, copy):
        copy.exit_from_tray()
        self.assertEqual(copy.wait_exit(), 0)
        again = self.lab.start(copy.host, windows=self.WINDOWS)
        return again, again.show_send_window()

    def test_lists_sort_flags_and_place_survive_a_restart(self):
        copy = self.start_on(2)
        window = copy.show_send_window()

        self.edit(window, SORT_HOSTS)
        for host in ('zeta', 'alpha', 'mike'):
            self.add(window, window.HOST_BOX, ADD_HOST, host)
        for message in ('second message', 'first message'):
            self.add(window, window.MESSAGE_BOX, ADD_MESSAGE, message)
        self.assertEqual(self.items(window, window.HOST_BOX, 3), ['alpha', 'mike', 'zeta'])

        display = self.lab.display
        display.xdotool('windowmove', '--sync', window.wid, 420, 300)
        display.xdotool('windowsize', '--sync', window.wid, 380, 260)
        proc.wait_until(lambda: repr(window.geometry()) == '380x260+420+300',
                        'the window to take its new place')
        display.close_window(window.wid)
        proc.wait_until(lambda: not copy.send_window_shown(), 'the window to close')

        copy, window = self.restart(copy)
        with self.subTest('the window reopens where it was closed'):
            self.assertEqual(repr(window.geometry()), '380x260+420+300')
        with self.subTest('the lists come back in their order'):
            self.assertEqual(self.items(window, window.HOST_BOX, 3), ['alpha', 'mike', 'zeta'])
            self.assertEqual(self.items(window, window.MESSAGE_BOX, 2),
                             ['second message', 'first message'])
        with self.subTest('the sort flags come back: hosts sorted, messages as added'):
            self.add(window, window.HOST_BOX, ADD_HOST, 'bravo')
            self.add(window, window.MESSAGE_BOX, ADD_MESSAGE, 'a third message')
            self.assertEqual(self.items(window, window.HOST_BOX, 4),
                             ['alpha', 'bravo', 'mike', 'zeta'])
            self.assertEqual(self.items(window, window.MESSAGE_BOX, 3),
                             ['second message', 'first message', 'a third message'])

        # Switching sorting on sorts what is there, and that too is kept.
        self.edit(window, SORT_MESSAGES)
        display.close_window(window.wid)
        proc.wait_until(lambda: not copy.send_window_shown(), 'the window to close')
        copy, window = self.restart(copy)
        self.assertEqual(self.items(window, window.MESSAGE_BOX, 3),
                         ['a third message', 'first message', 'second message'])
        self.add(window, window.MESSAGE_BOX, ADD_MESSAGE, 'b message')
        self.assertEqual(self.items(window, window.MESSAGE_BOX, 4),
                         ['a third message', 'b message', 'first message', 'second message'])


if __name__ == '__main__':
    case.main()
