"""Accented and Cyrillic text between a Windows copy (quillet.exe under Wine, on a Russian
desktop, so its ANSI code page is Windows-1251) and a Linux copy on a Russian desktop."""

from labkit import case
from labkit.case import LabTestCase
from test_text import RUSSIAN, WORDS

CYRILLIC = 'Привет, как дела?'  # all of it in Windows-1251


class WindowsTextTest(LabTestCase):
    HOSTS = 3
    WINDOWS = True

    def test_windows_and_linux_copies_on_russian_desktops_read_each_other(self):
        # Wine takes the system's language, and with it the ANSI code page, from LC_ALL.
        w = self.start_on(2, environment=RUSSIAN)
        linux = self.start_on(3, windows=False, environment=RUSSIAN)
        W, L = self.address(2), self.address(3)
        # Linux sends UTF-8: the Windows copy shows the Latin accents and the Cyrillic alike.
        self.send_from(4, b'knock', to=L)
        wl = linux.send_window()
        # With Wine on the display, xdotool's typing loses the first key the map lacks.
        wl.PASTE_NON_ASCII = True
        wl.send(WORDS, host=W)
        ww = w.send_window()
        ww.wait_logged('%s: %s' % (L, WORDS))
        # The Windows copy sends its ANSI code page, Windows-1251 here...
        peer = self.lab.receiver(self.lab.host(4))
        ww.send(CYRILLIC, host=self.address(4))
        self.assertEqual(peer.next(), (W, CYRILLIC.encode('cp1251')))
        # ...which the Linux copy on a Russian desktop reads right.
        ww.send(CYRILLIC, host=L)
        wl.wait_logged('%s: %s' % (W, CYRILLIC))


if __name__ == '__main__':
    case.main()
