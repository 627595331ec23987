"""What Explorer reads from the built Windows programs: quillet.exe's icon (every size from 16 to
256 pixels, the pictures of packaging/windows/quillet.ico) and the version resources of
quillet.exe and of the installer, whose numbers are the project's version.

    test_resources.py --exe quillet.exe --installer SETUP.exe --icon quillet.ico --version V
"""

import argparse
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

ARGS = None
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD


def resource(exe, kind):
    """The raw bytes of the first resource of a type in a PE file (wrestool, from icoutils)."""
    return subprocess.run(['wrestool', '-x', '--raw', '--type=%d' % kind, exe],
                          check=True, capture_output=True).stdout


def version_info(exe):
    """The file and product versions of a version resource: the fixed numbers and the texts."""
    data = resource(exe, 16)
    at = data.find(struct.pack('<I', FIXED_FILE_INFO_SIGNATURE))
    if at < 0:
        raise AssertionError('%s has no version resource' % exe)
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from('<4I', data, at + 8)

    def quad(ms, ls):
        return '%d.%d.%d.%d' % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    def text(key):
        # A String block: its key in UTF-16, NUL, padding to 32 bits, then its value.
        match = re.search(re.escape(key.encode('utf-16-le')) + b'\0\0((?:\0\0)?)((?:..)*?)\0\0',
                          data, re.S)
        return match.group(2).decode('utf-16-le') if match else None

    return {'FileVersion': quad(file_ms, file_ls), 'ProductVersion': quad(product_ms, product_ls),
            'FileVersion text': text('FileVersion'),
            'ProductVersion text': text('ProductVersion')}


def icon_pictures(ico, folder):
    """The pictures of an icon file as PNG files: {(width, height, depth): bytes}."""
    os.makedirs(folder)
    subprocess.run(['icotool', '--extract', '--output=' + folder, ico], check=True)
    pictures = {}
    for path in glob.glob(os.path.join(folder, '*.png')):
        width, height, depth = re.search(r'_(\d+)x(\d+)x(\d+)\.png$', path).groups()
        with open(path, 'rb') as f:
            pictures[(int(width), int(height), int(depth))] = f.read()
    return pictures


class ResourcesTest(unittest.TestCase):
    def test_quillet_exe_carries_the_application_icon(self):
        with tempfile.TemporaryDirectory() as work:
            carried = os.path.join(work, 'carried.ico')
            # The group that Explorer shows, with the pictures it names, as an icon file.
            subprocess.run(['wrestool', '--extract', '--type=14', '--output=' + carried,
                            ARGS.exe], check=True)
            pictures = icon_pictures(carried, os.path.join(work, 'carried'))
            expected = icon_pictures(ARGS.icon, os.path.join(work, 'expected'))
        self.assertEqual(sorted(side for side, _, _ in pictures),
                         [16, 24, 32, 48, 64, 128, 256])
        self.assertEqual(pictures, expected)

    def test_versions_are_the_projects(self):
        parts = (ARGS.version.split('.') + ['0'] * 4)[:4]
        quad = '.'.join(str(int(p)) for p in parts)
        for exe in (ARGS.exe, ARGS.installer):
            with self.subTest(exe=os.path.basename(exe)):
                self.assertEqual(version_info(exe), {
                    'FileVersion': quad, 'ProductVersion': quad,
                    'FileVersion text': ARGS.version, 'ProductVersion text': ARGS.version})


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    for option in ('exe', 'installer', 'icon', 'version'):
        parser.add_argument('--' + option, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
