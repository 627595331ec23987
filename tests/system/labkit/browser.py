"""A browser for the desktop's opener (xdg-open) to hand the help file to.

The program's environment gets empty data and configuration folders of its own, so xdg-open
finds no handler there and no desktop to pass the file on to, and comes to $BROWSER: a small
script that records each address it is given. One that fails stands for a desktop with no
program that can open the file.
"""

import os
import stat

from . import proc

_SCRIPT = '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\nexit %d\n'


class StandInBrowser:
    def __init__(self, workdir, works=True):
        self.folder = os.path.join(workdir, 'browser-%s' % ('works' if works else 'fails'))
        for sub in ('data', 'config'):
            os.makedirs(os.path.join(self.folder, sub), exist_ok=True)
        self.log = os.path.join(self.folder, 'opened.txt')
        self.program = os.path.join(self.folder, 'browser')
        with open(self.program, 'w') as f:
            f.write(_SCRIPT % (self.log, 0 if works else 1))
        os.chmod(self.program, stat.S_IRWXU)

    def env(self):
        """What the program's environment needs for xdg-open to come to this browser."""
        data, config = (os.path.join(self.folder, sub) for sub in ('data', 'config'))
        return {'BROWSER': self.program, 'XDG_DATA_HOME': data, 'XDG_DATA_DIRS': data,
                'XDG_CONFIG_HOME': config, 'XDG_CONFIG_DIRS': config}

    def addresses(self):
        """The addresses it was given so far, oldest first."""
        try:
            with open(self.log) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def wait_opened(self, count=1, timeout=10):
        return proc.wait_until(lambda: len(self.addresses()) >= count and self.addresses(),
                               'the browser to be given %d address(es)' % count,
                               timeout=timeout, describe=self.addresses)
