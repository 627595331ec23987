"""The bench as a whole (hosts, display, program copies, peers) and the test case that uses it."""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import traceback
import unittest

from . import display as display_mod
from . import gateway as gateway_mod
from . import net
from . import peers
from . import proc
from .program import Quillet, ini_text
from .wine import WineQuillet, prepared_prefix

_live_labs = []
HELP_FILE = 'Quillet.html'


WINE_TRAY_WIDTH = 120  # pixels: room for five icons


class Lab:
    def __init__(self, quillet_exe, hosts=2, tray=True, windows_exe=None, wine_cache=None):
        self.quillet_exe = quillet_exe
        self.windows_exe = windows_exe
        self.wine_cache = wine_cache
        self._wine_template = None
        self.tray = tray
        self.workdir = tempfile.mkdtemp(prefix='quillet-bench-')
        self.network = net.Network(hosts)
        self.display = display_mod.Display(self.workdir)
        self.copies = []
        self.peers = []

    def up(self):
        _live_labs.append(self)
        self.network.up()
        # Wine's explorer loses track of a panel that grows while it docks an icon (Wine 8 gives
        # its stand-in window for the panel an X window of its own for a moment, and that window's
        # late ConfigureNotify puts back the panel's size from before): the icon is then clipped
        # away, never painted and never clicked. A panel of fixed width never grows.
        self.display.up(tray=self.tray, tray_width=WINE_TRAY_WIDTH if self.windows_exe else None)
        return self

    def down(self):
        for copy in self.copies:
            if copy.proc is not None:
                copy.kill()
        for peer in self.peers:
            peer.stop()
        self.network.down()
        self.display.down()
        shutil.rmtree(self.workdir, ignore_errors=True)
        if self in _live_labs:
            _live_labs.remove(self)

    @property
    def hosts(self):
        return self.network.hosts

    def host(self, number):
        return self.network.host(number)

    @property
    def wine_template(self):
        if self._wine_template is None:
            self._wine_template = prepared_prefix(self.wine_cache)
        return self._wine_template

    def folder(self, host, windows=False):
        """The folder of `host`'s copy of the program (the Linux build, or the Windows one with
        its help file), made on first use."""
        folder = os.path.join(self.workdir, host.hostname + ('-windows' if windows else ''))
        if not os.path.isdir(folder):
            os.makedirs(folder)
            if windows:
                shutil.copy2(self.windows_exe, os.path.join(folder, WineQuillet.EXE))
                help_file = os.path.join(os.path.dirname(self.windows_exe), HELP_FILE)
            else:
                shutil.copy2(self.quillet_exe, os.path.join(folder, 'quillet'))
                help_file = os.path.join(os.path.dirname(self.quillet_exe), HELP_FILE)
            # The help file goes beside the program, where the build puts it.
            if os.path.exists(help_file):
                shutil.copy2(help_file, os.path.join(folder, HELP_FILE))
        return folder

    def quillet(self, host, settings=None, windows=False):
        """A copy of the program on `host`, not started yet; `settings` become its settings
        file ({section: {key: value}}). `windows` runs the Windows build under Wine."""
        kind = WineQuillet if windows else Quillet
        copy = kind(self, host, self.folder(host, windows))
        if settings is not None:
            with open(copy.ini, 'wb') as f:
                f.write(ini_text(settings))
        self.copies.append(copy)
        return copy

    def start(self, host, settings=None, receiving=True, windows=False, environment=None):
        """Starts a copy on `host` and, unless told otherwise, waits until it receives."""
        copy = self.quillet(host, settings, windows)
        copy = copy.start(environment) if environment else copy.start()
        if receiving:
            # A first Wine start on a host brings up its wineserver and explorer too.
            copy.wait_receiving(timeout=60 if windows else 15)
        return copy

    def receiver(self, host, port=peers.PORT):
        receiver = peers.Receiver(host, port)
        self.peers.append(receiver)
        return receiver

    def gateway(self, host, **options):
        """The gateway program's stand-in on `host` (options as for GatewayStandIn)."""
        stand_in = gateway_mod.GatewayStandIn(host, **options)
        self.peers.append(stand_in)
        return stand_in

    def tool_receiver(self, host, tool, port=peers.PORT):
        receiver = peers.ToolReceiver(host, self.workdir, tool, port)
        self.peers.append(receiver)
        return receiver

    def save_artifacts(self, folder, name):
        os.makedirs(folder, exist_ok=True)
        try:
            self.display.screenshot(os.path.join(folder, name + '.png'))
        except Exception as error:
            sys.stderr.write('no screenshot: %s\n' % error)
        with open(os.path.join(folder, name + '.txt'), 'w') as f:
            for copy in self.copies:
                if copy.proc is not None:
                    f.write(copy.describe() + '\n\n')


def teardown_all():
    for lab in list(_live_labs):
        try:
            lab.down()
        except Exception:
            traceback.print_exc()


class Options:
    quillet = None
    windows = None
    wine_cache = None
    artifacts = None
    output = None
    flood = None


def window_position(index):
    """Settings that place a copy's Send/Receive window where no other copy's window lies."""
    return {'Left': 10 + 340 * (index % 3), 'Top': 40 + 250 * (index // 3), 'Width': 330,
            'Height': 240}


class LabTestCase(unittest.TestCase):
    HOSTS = 2
    TRAY = True
    # Copies started by start_on run the Windows build under Wine.
    WINDOWS = False

    def setUp(self):
        if self.WINDOWS and not Options.windows:
            self.skipTest('no Windows build given (--quillet-exe)')
        self.lab = Lab(Options.quillet, hosts=self.HOSTS, tray=self.TRAY,
                       windows_exe=Options.windows, wine_cache=Options.wine_cache).up()
        self.addCleanup(self._close_lab)

    def _failed(self):
        result = getattr(getattr(self, '_outcome', None), 'result', None)
        if result is None:
            return False
        return any(test is self or getattr(test, 'test_case', None) is self
                   for test, _ in result.errors + result.failures)

    def _close_lab(self):
        if self._failed():
            name = self.id().split('.', 1)[-1]
            self.lab.save_artifacts(Options.artifacts, name)
            for copy in self.lab.copies:
                if copy.proc is not None:
                    sys.stderr.write('\n--- %s\n' % copy.describe())
            sys.stderr.write('\n(screenshot and program output kept in %s)\n'
                             % Options.artifacts)
        self.lab.down()

    def start_on(self, number, receiving=True, gateway=None, windows=None, environment=None,
                 **msgbox):
        """Starts a copy on host 10.77.0.<number> with its window at a place of its own."""
        settings = {'MsgBox': dict(window_position(number - 2), **msgbox)}
        if gateway is not None:
            settings['DUN'] = {'Gateway': gateway}
        return self.lab.start(self.lab.host(number), settings, receiving=receiving,
                              windows=self.WINDOWS if windows is None else windows,
                              environment=environment)

    def address(self, number):
        return self.lab.host(number).address

    def send_from(self, number, payload, to, tool='socat', port=peers.PORT):
        peers.send(self.lab.host(number), payload, to, port=port, tool=tool)


def _interrupt(signum, frame):
    raise KeyboardInterrupt('signal %d' % signum)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--quillet', required=True, help='the program to test')
    parser.add_argument('--quillet-exe', help='the Windows build, run under Wine')
    parser.add_argument('--wine-cache', default=os.path.join(os.getcwd(), 'wine-cache'),
                        help='where the prepared Wine prefix is kept between runs')
    parser.add_argument('--artifacts', default=os.path.join(os.getcwd(), 'system-artifacts'),
                        help='where a failing test leaves its screenshot and program output')
    parser.add_argument('--output', help='where a test that makes a file for people puts it')
    parser.add_argument('--flood', help='the flood tool (tests/system/tools/flood.cpp)')
    args, rest = parser.parse_known_args()
    Options.quillet = os.path.abspath(args.quillet)
    Options.windows = os.path.abspath(args.quillet_exe) if args.quillet_exe else None
    Options.wine_cache = os.path.abspath(args.wine_cache)
    Options.artifacts = os.path.abspath(args.artifacts)
    Options.output = os.path.abspath(args.output) if args.output else None
    Options.flood = os.path.abspath(args.flood) if args.flood else None
    if os.geteuid() != 0:
        sys.exit('the system tests make network namespaces and need root')
    if not os.access(Options.quillet, os.X_OK):
        sys.exit('no program at %s' % Options.quillet)
    # Ctrl+C, a terminal's hang-up or a polite kill all tear the bench down before leaving.
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, _interrupt)
    try:
        unittest.main(module='__main__', argv=[sys.argv[0]] + rest, verbosity=2)
    finally:
        teardown_all()
