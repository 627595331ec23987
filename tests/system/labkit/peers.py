"""Peers that nobody here wrote (socat, nc), and a few lines of Python that receive with the
sender's address, which neither socat nor `nc -l` (it locks onto its first peer) reports."""

import os
import queue
import subprocess
import threading

from . import proc

PORT = 8202


def send(host, payload, to, port=PORT, tool='socat'):
    """Sends `payload` (bytes) from `host` as one datagram to `to`:`port`."""
    broadcast = to.endswith('.255')
    if tool == 'socat':
        target = 'UDP-SENDTO:%s:%d' % (to, port) + (',broadcast' if broadcast else '')
        host.run(['socat', '-u', '-', target], input=payload)
    elif tool == 'nc':
        # -q 0: leave as soon as stdin ends, which is after the one datagram went out.
        host.run(['nc', '-u', '-n', '-q', '0'] + (['-b'] if broadcast else []) + [to, str(port)],
                 input=payload)
    elif tool == 'python':
        host.run(['/usr/bin/python3', '-c', _SEND, to, str(port)], input=payload)
    else:
        raise ValueError('no such peer: %s' % tool)


_SEND = r'''
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.sendto(sys.stdin.buffer.read(), (sys.argv[1], int(sys.argv[2])))
'''

_RECEIVE = r'''
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.bind((sys.argv[1], int(sys.argv[2])))
print('bound', flush=True)
while True:
    data, sender = s.recvfrom(65536)
    print(sender[0], data.hex(), flush=True)
'''


class Receiver:
    """A Python peer bound to `port` on `host` that records every datagram with its sender."""

    def __init__(self, host, port=PORT, address='0.0.0.0'):
        self.host = host
        self.port = port
        self._queue = queue.Queue()
        self.datagrams = []
        self._proc = host.spawn(['/usr/bin/python3', '-u', '-c', _RECEIVE, address, str(port)],
                                stdout=subprocess.PIPE)
        first = self._proc.stdout.readline().strip()
        if first != b'bound':
            proc.stop(self._proc)
            raise RuntimeError('the receiving peer on %s could not bind port %d' % (host, port))
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self._proc.stdout:
            sender, _, data = line.decode().strip().partition(' ')
            self._queue.put((sender, bytes.fromhex(data)))

    def next(self, timeout=proc.PATIENCE):
        """The next datagram as (sender's address, payload)."""
        try:
            item = self._queue.get(timeout=timeout)
        except queue.Empty:
            raise proc.WaitTimeout('no datagram reached %s:%d within %.0f s (got so far: %r)' % (
                self.host.address, self.port, timeout, self.datagrams)) from None
        self.datagrams.append(item)
        return item

    def stop(self):
        proc.stop(self._proc)
        self._reader.join(5)
        self._proc.stdout.close()


class ToolReceiver:
    """socat or nc receiving one port's datagrams into a file, byte for byte."""

    def __init__(self, host, workdir, tool, port=PORT):
        self.host = host
        self.port = port
        self.path = os.path.join(workdir, '%s-%s-%d.bin' % (tool, host.hostname, port))
        out = open(self.path, 'wb')
        if tool == 'socat':
            argv = ['socat', '-u', 'UDP-RECV:%d' % port, 'STDOUT']
        elif tool == 'nc':
            argv = ['nc', '-u', '-l', '-n', str(port)]
        else:
            raise ValueError('no such peer: %s' % tool)
        self._proc = host.spawn(argv, stdout=out)
        out.close()
        proc.wait_until(lambda: (port, '0.0.0.0') in
                        [(p, a) for a, p in host.udp_bound_by(self._proc.pid)],
                        '%s to bind port %d on %s' % (tool, port, host))

    def received(self):
        with open(self.path, 'rb') as f:
            return f.read()

    def wait_for(self, size, timeout=proc.PATIENCE):
        return proc.wait_until(lambda: len(self.received()) >= size and self.received(),
                               '%d bytes at %s on %s' % (size, self.path, self.host),
                               timeout=timeout, describe=self.received)

    def stop(self):
        proc.stop(self._proc)
