#!/usr/bin/env python3
"""Writes core/text/SingleByteTables.cpp: the upper halves (bytes 0x80 to 0xFF) of the Windows
single-byte ANSI code pages, taken from Python's codecs. Run it again only to change the set of
pages; the output is committed."""

import os
import sys

PAGES = [874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]


def upper_half(page):
    """Each byte's character, or 0 where the page leaves the byte undefined."""
    codes = []
    for byte in range(0x80, 0x100):
        try:
            text = bytes([byte]).decode('cp%d' % page)
        except UnicodeDecodeError:
            codes.append(0)
            continue
        assert len(text) == 1 and ord(text) > 0x9F, (page, byte, text)
        codes.append(ord(text))
    return codes


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'core', 'text',
                                                             'SingleByteTables.cpp')
    lines = [
        '// Written by scripts/generate-code-page-tables.py from Python\'s codecs; do not edit.',
        '#include "core/text/SingleByteTables.h"',
        '',
        'namespace quillet {',
        '',
        'const std::array<SingleByteTable, %d> singleByteTables{{' % len(PAGES),
    ]
    for page in PAGES:
        codes = upper_half(page)
        lines.append('    {%d,' % page)
        lines.append('     {{')
        for row in range(0, 128, 8):
            cells = ', '.join('0x%04X' % c for c in codes[row:row + 8])
            lines.append('         %s, // %02X' % (cells, 0x80 + row))
        lines.append('     }}},')
    lines += ['}};', '', '} // namespace quillet', '']
    with open(out, 'w') as f:
        f.write('\n'.join(lines))


if __name__ == '__main__':
    main()
