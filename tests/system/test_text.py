"""Accented and non-Latin text between systems: a Windows program sends its ANSI code page, a
Linux one UTF-8, and each copy reads both right, whatever its desktop's language."""

from labkit import case
from labkit.case import LabTestCase

WESTERN = {'LC_ALL': 'de_DE.UTF-8'}
RUSSIAN = {'LC_ALL': 'ru_RU.UTF-8'}
WORDS = 'Grüße, Café, Привет'


class TextTest(LabTestCase):
    HOSTS = 3

    def setUp(self):
        super().setUp()
        self.western = self.start_on(2, environment=WESTERN)
        self.russian = self.start_on(3, environment=RUSSIAN)
        self.peer = self.address(4)

    def received(self, copy, number, payloads):
        """Sends each payload from the peer to copy `number` and returns the lines it logged,
        in order, without the sender's address."""
        for payload in payloads + [b'done']:
            self.send_from(4, payload, to=self.address(number))
        lines = copy.send_window().wait_logged('%s: done' % self.peer)[:-1]
        prefix = '%s: ' % self.peer
        self.assertTrue(all(line.startswith(prefix) for line in lines), lines)
        return [line[len(prefix):] for line in lines]

    def test_windows_code_page_and_utf8_texts_from_a_peer_read_right(self):
        self.assertEqual(self.received(self.western, 2, [
            'Café à 10h? Grüße'.encode('cp1252'),
            WORDS.encode('utf-8'),
            'a\x81b'.encode('latin-1'),  # 0x81 stands for nothing in Windows-1252
        ]), ['Café à 10h? Grüße', WORDS, 'a^(x81)b'])
        self.assertEqual(self.received(self.russian, 3, [
            'Привет, как дела?'.encode('cp1251'),
            WORDS.encode('utf-8'),
        ]), ['Привет, как дела?', WORDS])

    def test_copies_on_different_desktops_read_each_other(self):
        western, russian = self.address(2), self.address(3)
        self.send_from(4, b'hello', to=western)
        ww = self.western.send_window()
        ww.send(WORDS, host=russian)
        wr = self.russian.send_window()
        wr.wait_logged('%s: %s' % (western, WORDS))
        wr.send(WORDS + '!', host=western)
        ww.wait_logged('%s: %s!' % (russian, WORDS))


if __name__ == '__main__':
    case.main()
