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

_live_labs = []


class Lab:
    def __init__(self, quillet_exe, hosts=2, tray=True):
        self.quillet_exe = quillet_exe
        self.tray = tray
        self.workdir = tempfile.mkdtemp(prefix='quillet-bench-')
        self.network = net.Network(hosts)
        self.display = display_mod.Display(self.workdir)
        self.copies = []
        self.peers = []

    def up(self):
        _live_labs.append(self)
        self.network.up()
        self.display.up(tray=self.tray)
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

    def folder(self, host):
        """The folder of `host`'s copy of the program, made on first use."""
        folder = os.path.join(self.workdir, host.hostname)
        if not os.path.isdir(folder):
            os.makedirs(folder)
            shutil.copy2(self.quillet_exe, os.path.join(folder, 'quillet'))
        return folder

    def quillet(self, host, settings=None):
        """A copy of the program on `host`, not started yet; `settings` become its settings
        file ({section: {key: value}})."""
        copy = Quillet(self, host, self.folder(host))
        if settings is not None:
            with open(copy.ini, 'wb') as f:
                f.write(ini_text(settings))
        self.copies.append(copy)
        return copy

    def start(self, host, settings=None, receiving=True):
        """Starts a copy on `host` and, unless told otherwise, waits until it receives."""
        copy = self.quillet(host, settings).start()
        if receiving:
            copy.wait_receiving()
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
    artifacts = None
    output = None


def window_position(index):
    """Settings that place a copy's Send/Receive window where no other copy's window lies."""
    return {'Left': 10 + 340 * (index % 3), 'Top': 40 + 250 * (index // 3), 'Width': 330,
            'Height': 240}


class LabTestCase(unittest.TestCase):
    HOSTS = 2
    TRAY = True

    def setUp(self):
        self.lab = Lab(Options.quillet, hosts=self.HOSTS, tray=self.TRAY).up()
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

    def start_on(self, number, receiving=True, gateway=None, **msgbox):
        """Starts a copy on host 10.77.0.<number> with its window at a place of its own."""
        settings = {'MsgBox': dict(window_position(number - 2), **msgbox)}
        if gateway is not None:
            settings['DUN'] = {'Gateway': gateway}
        return self.lab.start(self.lab.host(number), settings, receiving=receiving)

    def address(self, number):
        return self.lab.host(number).address

    def send_from(self, number, payload, to, tool='socat', port=peers.PORT):
        peers.send(self.lab.host(number), payload, to, port=port, tool=tool)


def _interrupt(signum, frame):
    raise KeyboardInterrupt('signal %d' % signum)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--quillet', required=True, help='the program to test')
    parser.add_argument('--artifacts', default=os.path.join(os.getcwd(), 'system-artifacts'),
                        help='where a failing test leaves its screenshot and program output')
    parser.add_argument('--output', help='where a test that makes a file for people puts it')
    args, rest = parser.parse_known_args()
    Options.quillet = os.path.abspath(args.quillet)
    Options.artifacts = os.path.abspath(args.artifacts)
    Options.output = os.path.abspath(args.output) if args.output else None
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
