"""What a test host sends, seen on its wire: every UDP datagram that leaves the host's namespace
on any interface, loopback included, with its destination and its first bytes.

A packet socket with a filter in the kernel takes outgoing frames only, so a flood arriving at
the host costs the capture nothing. A datagram sent to 0.0.0.0 leaves on loopback to 127.0.0.1:
the kernel reads an unspecified destination as this host.
"""

import json
import subprocess
import threading

from . import proc

_CAPTURE = r'''
import json, select, socket, struct, sys

# ld [pkttype]; jeq PACKET_OUTGOING ? keep : drop
program = struct.pack('HBBI' * 4, 0x20, 0, 0, 0xfffff004, 0x15, 0, 1, 4,
                      0x06, 0, 0, 0xffff, 0x06, 0, 0, 0)
s = socket.socket(socket.AF_PACKET, socket.SOCK_DGRAM, socket.htons(3))
buffer = __import__('ctypes').create_string_buffer(program)
fprog = struct.pack('HL', 4, __import__('ctypes').addressof(buffer))
s.setsockopt(socket.SOL_SOCKET, 26, fprog)  # SO_ATTACH_FILTER
s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 22)
s.setsockopt(socket.SOL_SOCKET, 29, 1)  # SO_TIMESTAMP: the kernel's time of each frame
print('ready', flush=True)
while True:
    ready, _, _ = select.select([s, sys.stdin], [], [])
    if sys.stdin in ready and not sys.stdin.readline():
        break
    if s not in ready:
        continue
    data, extra, _, (interface, protocol, kind, _, _) = s.recvmsg(65536, 64)
    seconds, microseconds = next(struct.unpack('qq', d[:16]) for level, what, d in extra
                                 if level == socket.SOL_SOCKET and what == 29)
    if protocol != 0x0800 or len(data) < 28 or data[9] != 17:
        continue
    if struct.unpack('!H', data[6:8])[0] & 0x1fff:
        continue  # a later fragment: no UDP header
    header = (data[0] & 15) * 4
    source_port, port = struct.unpack('!HH', data[header:header + 4])
    print(json.dumps({'time': seconds + microseconds / 1e6, 'interface': interface,
                      'source': socket.inet_ntoa(data[12:16]), 'source_port': source_port,
                      'destination': socket.inet_ntoa(data[16:20]), 'port': port,
                      'payload': data[header + 8:header + 8 + 64].hex()}), flush=True)
'''


class Datagram:
    def __init__(self, fields):
        self.time = fields['time']  # when the kernel sent it, in seconds
        self.interface = fields['interface']
        self.source = fields['source']
        self.source_port = fields['source_port']
        self.destination = fields['destination']
        self.port = fields['port']
        self.payload = bytes.fromhex(fields['payload'])  # the first 64 bytes

    def __repr__(self):
        return 'Datagram(%s:%d -> %s:%d on %s, %r)' % (
            self.source, self.source_port, self.destination, self.port, self.interface,
            self.payload)


class Capture:
    """Records the UDP datagrams that `host` sends, from now until stop()."""

    def __init__(self, host):
        self.host = host
        self.sent = []
        self._proc = host.spawn(['/usr/bin/python3', '-u', '-c', _CAPTURE],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        if self._proc.stdout.readline().strip() != b'ready':
            proc.stop(self._proc)
            raise RuntimeError('the capture on %s did not start' % host)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self._proc.stdout:
            self.sent.append(Datagram(json.loads(line)))

    def stop(self):
        if self._proc.poll() is None:
            self._proc.stdin.close()
            try:
                self._proc.wait(proc.PATIENCE)
            except subprocess.TimeoutExpired:
                proc.stop(self._proc)
        self._reader.join(5)
        self._proc.stdout.close()
        return self.sent
