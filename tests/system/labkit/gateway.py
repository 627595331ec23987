"""A stand-in for the gateway program on a test host of its own.

It takes "!S", "!D" and "!H" on its port, as the gateway program does: "!S" is answered with
"!" and its state; "!D" brings the link up and "!H" takes it down after a short delay, and each
then reports its new state. Every answer leaves from the stand-in's own address and port to the
asking host's configured port. A test can set the state, make any command draw another reply
or none, hold the dial and hang-up until it lets them finish, and send a datagram of its own
(as a gateway elsewhere on the LAN, or a late answer, would).

The stand-in runs as a small Python program inside the host's namespace and tells the bench
what it received and sent; each instruction from the bench is acknowledged before the call that
gave it returns, so it holds for every datagram sent afterwards.
"""

import json
import queue
import subprocess
import threading

from . import peers
from . import proc

AUTO = object()  # reply_with(): answer the command as the gateway program does

_STAND_IN = r'''
import json, select, socket, sys, time

port, reply_port, state, delay = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), \
    json.loads(sys.argv[4])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('0.0.0.0', port))
overrides = {}   # command (hex, or '*' for every datagram) -> reply hex, or None for no reply
pending = []     # [due time or None when held, new state, asking address]
held = False

def say(*words):
    print(*words, flush=True)

def send(payload, to, to_port):
    s.sendto(payload, (to, to_port))
    say('tx', to, to_port, payload.hex() or '-')

def report(to):
    send(b'!%d' % state, to, reply_port)

def settle(now, everything=False):
    global state
    while pending and (everything or (pending[0][0] is not None and pending[0][0] <= now)):
        _, state, to = pending.pop(0)
        say('state', state)
        report(to)

def take(payload, sender):
    say('rx', sender, payload.hex() or '-')
    key = payload.hex()
    reply = overrides.get(key, overrides.get('*', 'auto'))
    if reply != 'auto':
        if reply is not None:
            send(bytes.fromhex(reply), sender, reply_port)
        return
    if payload == b'!S':
        report(sender)
    elif payload in (b'!D', b'!H'):
        due = None if held or delay is None else time.monotonic() + delay
        pending.append([due, 1 if payload == b'!D' else 0, sender])

def obey(line):
    global state, delay, held
    order = json.loads(line)
    op = order['op']
    if op == 'state':
        state = order['value']
        say('state', state)
    elif op == 'reply':
        if order['command'] == '*':
            overrides.clear()
        if order['reply'] == 'auto':
            overrides.pop(order['command'], None)
        else:
            overrides[order['command']] = order['reply']
    elif op == 'delay':
        delay = order['value']
    elif op == 'hold':
        held = True
    elif op == 'release':
        held = False
        settle(time.monotonic(), everything=True)
    elif op == 'send':
        send(bytes.fromhex(order['payload']), order['to'], order['port'])
    say('ok', order['serial'])

say('bound')
while True:
    now = time.monotonic()
    dues = [p[0] for p in pending if p[0] is not None]
    wait = max(0.0, min(dues) - now) if dues else None
    ready, _, _ = select.select([s, sys.stdin], [], [], wait)
    if s in ready:
        payload, (sender, _) = s.recvfrom(65536)
        take(payload, sender)
    if sys.stdin in ready:
        line = sys.stdin.readline()
        if not line:
            break
        obey(line)
    settle(time.monotonic())
'''


class GatewayStandIn:
    """The gateway program's stand-in on `host`, taking commands on `port`.

    `state` is the digit it reports at first; `delay` is how long (seconds) a dial or hang-up
    takes before the new state is reported, or None to keep both waiting until `release()`.
    Replies go to the asking host's `reply_port` (the configured port, by default `port`).
    """

    def __init__(self, host, port=peers.PORT, state=0, delay=0.3, reply_port=None):
        self.host = host
        self.address = host.address
        self.port = port
        self.reply_port = port if reply_port is None else reply_port
        self.received = []  # (sender's address, payload), every datagram taken so far
        self.sent = []      # (address, port, payload), every datagram sent so far
        self.state = state
        self._received = queue.Queue()
        self._sent = queue.Queue()
        self._acks = queue.Queue()
        self._serial = 0
        self._lock = threading.Lock()
        self._proc = host.spawn(
            ['/usr/bin/python3', '-u', '-c', _STAND_IN, str(port), str(self.reply_port),
             str(state), json.dumps(delay)], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        first = self._proc.stdout.readline().strip()
        if first != b'bound':
            proc.stop(self._proc)
            raise RuntimeError('the gateway stand-in on %s could not bind port %d' % (host, port))
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def __repr__(self):
        return 'GatewayStandIn(%s:%d, state %s)' % (self.address, self.port, self.state)

    def _read(self):
        for line in self._proc.stdout:
            words = line.decode().split()
            if not words:
                continue
            if words[0] == 'rx':
                item = (words[1], _payload(words[2]))
                self.received.append(item)
                self._received.put(item)
            elif words[0] == 'tx':
                item = (words[1], int(words[2]), _payload(words[3]))
                self.sent.append(item)
                self._sent.put(item)
            elif words[0] == 'state':
                self.state = int(words[1])
            elif words[0] == 'ok':
                self._acks.put(int(words[1]))

    def _order(self, op, **fields):
        with self._lock:
            self._serial += 1
            serial = self._serial
            fields.update(op=op, serial=serial)
            self._proc.stdin.write((json.dumps(fields) + '\n').encode())
            self._proc.stdin.flush()
            try:
                while self._acks.get(timeout=proc.PATIENCE) != serial:
                    pass
            except queue.Empty:
                raise RuntimeError('the gateway stand-in on %s did not take %r'
                                   % (self.host, fields)) from None

    # -- telling it what to do -----------------------------------------------------------------

    def set_state(self, digit):
        """The state that "!S" reports from now on (the link coming up or down by itself)."""
        self._order('state', value=digit)

    def reply_with(self, payload, command=None):
        """Makes `command` (bytes) draw `payload` as its reply, or no reply when `payload` is
        None; `AUTO` answers it as the gateway program does again. Without a command it holds
        for every datagram and replaces what was told for single commands."""
        key = '*' if command is None else command.hex()
        reply = 'auto' if payload is AUTO else None if payload is None else payload.hex()
        self._order('reply', command=key, reply=reply)

    def set_delay(self, seconds):
        """How long a dial or hang-up takes from now on; None keeps it until `release()`."""
        self._order('delay', value=seconds)

    def hold(self):
        """Dials and hang-ups asked for from now on wait until `release()`."""
        self._order('hold')

    def release(self):
        """Finishes every dial and hang-up still waiting, reporting each new state."""
        self._order('release')

    def send(self, payload, to, port=None):
        """Sends `payload` from the stand-in's own address and port, asked for or not."""
        self._order('send', payload=payload.hex(), to=to,
                    port=self.reply_port if port is None else port)

    # -- what it saw and did -------------------------------------------------------------------

    def next(self, timeout=proc.PATIENCE):
        """The next datagram taken, as (sender's address, payload)."""
        return _next(self._received, timeout, 'no datagram reached the gateway stand-in on %s '
                     'within %.0f s (taken so far: %r)' % (self.host, timeout, self.received))

    def next_sent(self, timeout=proc.PATIENCE):
        """The next datagram the stand-in sent, as (address, port, payload)."""
        return _next(self._sent, timeout, 'the gateway stand-in on %s sent nothing within %.0f s '
                     '(sent so far: %r)' % (self.host, timeout, self.sent))

    def stop(self):
        proc.stop(self._proc)
        self._reader.join(5)
        self._proc.stdout.close()
        self._proc.stdin.close()


def _payload(word):
    return b'' if word == '-' else bytes.fromhex(word)


def _next(items, timeout, failure):
    try:
        return items.get(timeout=timeout)
    except queue.Empty:
        raise proc.WaitTimeout(failure) from None
