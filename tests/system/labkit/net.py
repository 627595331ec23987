"""Test hosts: network namespaces joined by a bridge on the private LAN 10.77.0.0/24.

Every name carries the bench's PID and a random tag, so parallel benches never meet, and a
later bench can tell the leftovers of a bench that was killed outright from live ones.
"""

import os
import re
import secrets
import shutil
import signal
import socket

from . import proc

PREFIX = 'qlab'
SUBNET = '10.77.0.'
BROADCAST = SUBNET + '255'
NETNS_DIR = '/run/netns'
ETC_NETNS = '/etc/netns'
_NAME = re.compile(r'^%s(\d+)x[0-9a-f]+-' % PREFIX)


def namespaces():
    try:
        return sorted(os.listdir(NETNS_DIR))
    except FileNotFoundError:
        return []


def namespace_pids(name):
    out = proc.run(['ip', 'netns', 'pids', name], check=False).decode()
    return [int(p) for p in out.split()]


def kill_namespace(name):
    # `ip netns del` only drops the name: processes inside keep the namespace, its veth and
    # its address alive, so they go first.
    for _ in range(50):
        pids = namespace_pids(name)
        if not pids:
            break
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        proc.wait_until(lambda: not set(pids) & set(namespace_pids(name)),
                        'the processes of namespace %s to end' % name, timeout=5)
    proc.run(['ip', 'netns', 'del', name], check=False)
    shutil.rmtree(os.path.join(ETC_NETNS, name), ignore_errors=True)


def sweep_leftovers():
    """Removes the namespaces of benches whose process is gone (killed before its teardown)."""
    names = set(namespaces())
    try:
        names |= set(os.listdir(ETC_NETNS))
    except FileNotFoundError:
        pass
    for name in sorted(names):
        match = _NAME.match(name)
        if match and not proc.pid_alive(int(match.group(1))):
            kill_namespace(name)


class Host:
    """One computer of the LAN: a network namespace with the address 10.77.0.<number>."""

    def __init__(self, network, number, hostname):
        self.network = network
        self.number = number
        self.hostname = hostname
        self.address = SUBNET + str(number)
        self.ns = '%s-h%d' % (network.tag, number)

    def command(self, argv):
        """The argv that runs `argv` on this host."""
        return ['ip', 'netns', 'exec', self.ns] + list(argv)

    def run(self, argv, **kwargs):
        return proc.run(self.command(argv), **kwargs)

    def spawn(self, argv, **kwargs):
        return proc.spawn(self.command(argv), **kwargs)

    def udp_sockets(self):
        """(local address, local port, inode) of every UDP socket bound on this host."""
        text = self.run(['cat', '/proc/net/udp']).decode()
        return parse_proc_udp(text)

    def udp_bound_by(self, pid):
        """(local address, local port) of the UDP sockets that process `pid` holds here."""
        mine = proc.socket_inodes(pid)
        return [(address, port) for address, port, inode in self.udp_sockets() if inode in mine]

    def __repr__(self):
        return 'Host(%s, %s)' % (self.hostname, self.address)


def parse_proc_udp(text):
    sockets = []
    for line in text.splitlines()[1:]:
        fields = line.split()
        if len(fields) < 10:
            continue
        address, port = fields[1].split(':')
        address = socket.inet_ntoa(int(address, 16).to_bytes(4, 'little'))
        sockets.append((address, int(port, 16), int(fields[9])))
    return sockets


class Network:
    """A bridge in a namespace of its own and `count` hosts 10.77.0.2, .3, ... on it."""

    def __init__(self, count):
        self.tag = '%s%dx%s' % (PREFIX, os.getpid(), secrets.token_hex(3))
        self.bridge_ns = self.tag + '-br'
        self.hosts = [Host(self, n, 'qhost%d' % n) for n in range(2, 2 + count)]
        self._made = []

    def up(self):
        sweep_leftovers()
        self._add_namespace(self.bridge_ns)
        br = ['ip', '-n', self.bridge_ns]
        proc.run(br + ['link', 'add', 'br0', 'type', 'bridge'])
        proc.run(br + ['link', 'set', 'br0', 'up'])
        for host in self.hosts:
            self._add_namespace(host.ns)
            self._write_etc(host)
            veth = 'v%d' % host.number
            proc.run(br + ['link', 'add', veth, 'type', 'veth', 'peer', 'name', 'eth0', 'netns',
                           host.ns])
            proc.run(br + ['link', 'set', veth, 'master', 'br0'])
            proc.run(br + ['link', 'set', veth, 'up'])
            h = ['ip', '-n', host.ns]
            proc.run(h + ['link', 'set', 'lo', 'up'])
            proc.run(h + ['link', 'set', 'eth0', 'up'])
            proc.run(h + ['addr', 'add', host.address + '/24', 'brd', BROADCAST, 'dev', 'eth0'])
            # Without a default route a send to 255.255.255.255 fails with ENETUNREACH.
            proc.run(h + ['route', 'add', 'default', 'dev', 'eth0'])
        return self

    def _add_namespace(self, name):
        proc.run(['ip', 'netns', 'add', name])
        self._made.append(name)

    def _write_etc(self, host):
        # A name lookup that has to fail fails at once instead of waiting on a name server
        # that is not there; the test hosts know one another by name, and the machine's own
        # name (which an empty host text is looked up as) means the host itself.
        folder = os.path.join(ETC_NETNS, host.ns)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'resolv.conf'), 'w') as f:
            f.write('nameserver 127.0.0.1\noptions timeout:1 attempts:1\n')
        lines = ['127.0.0.1 localhost', '%s %s' % (host.address, socket.gethostname())]
        lines += ['%s %s' % (other.address, other.hostname) for other in self.hosts]
        with open(os.path.join(folder, 'hosts'), 'w') as f:
            f.write('\n'.join(lines) + '\n')

    def down(self):
        for name in reversed(self._made):
            kill_namespace(name)
        self._made = []

    def host(self, number):
        return next(h for h in self.hosts if h.number == number)
