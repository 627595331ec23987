"""The pointer and keyboard of a Wayland session through its VNC server (wayvnc): a headless compositor has
no input device of its own, so the bench works them over RFB 3.8."""

import socket
import struct
import time

_SECURITY_NONE = 1
_KEY_EVENT = 4
_POINTER_EVENT = 5
_KEYSYMS = {'Return': 0xff0d, 'Escape': 0xff1b}
BUTTONS = {'left': 1, 'middle': 2, 'right': 4}


class Remote:
    """Connects to the VNC server's unix socket at `path`."""

    def __init__(self, path, timeout=10):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(path)
        version = self._read(12)
        if not version.startswith(b'RFB 003.'):
            raise RuntimeError('not an RFB server: %r' % version)
        self.sock.sendall(b'RFB 003.008\n')
        count = self._read(1)[0]
        if count == 0:
            raise RuntimeError('the VNC server refused: %r' % self._reason())
        types = self._read(count)
        if _SECURITY_NONE not in types:
            raise RuntimeError('the VNC server wants authentication (types %s)' % list(types))
        self.sock.sendall(bytes([_SECURITY_NONE]))
        if struct.unpack('>I', self._read(4))[0] != 0:
            raise RuntimeError('the VNC server refused: %r' % self._reason())
        self.sock.sendall(b'\x01')  # shared
        self.width, self.height = struct.unpack('>HH', self._read(4))
        self._read(16)  # pixel format
        self._read(struct.unpack('>I', self._read(4))[0])  # desktop name
        self.x = self.y = 0

    def _read(self, n):
        data = b''
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError('the VNC server closed the connection')
            data += chunk
        return data

    def _reason(self):
        return self._read(struct.unpack('>I', self._read(4))[0])

    def _send(self, mask):
        self.sock.sendall(struct.pack('>BBHH', _POINTER_EVENT, mask, self.x, self.y))

    def move(self, x, y):
        # Two steps, so the client under the pointer sees it enter and then move.
        self.x, self.y = max(x - 1, 0), y
        self._send(0)
        time.sleep(0.05)
        self.x, self.y = x, y
        self._send(0)

    def click(self, x, y, button='left'):
        """Moves onto (x, y), pauses so the client there sees the pointer arrive, and clicks."""
        self.move(x, y)
        time.sleep(0.3)
        self._send(BUTTONS[button])
        time.sleep(0.08)
        self._send(0)

    def keys(self, *names):
        """Presses and lets go of each key: a name of _KEYSYMS or one printable character."""
        for name in names:
            keysym = _KEYSYMS.get(name) or ord(name)
            for down in (1, 0):
                self.sock.sendall(struct.pack('>BBxxI', _KEY_EVENT, down, keysym))
                time.sleep(0.03)

    def type(self, text):
        self.keys(*text)

    def close(self):
        self.sock.close()
