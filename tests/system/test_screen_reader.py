"""What a screen reader hears of Quillet: its windows, their controls, the tray's right menu and
the Set Gateway box, read over the accessibility bus (AT-SPI) with pyatspi as a screen reader
reads them. The program, its session bus, the accessibility bus and the reader share one test
host."""

import json
import os
import signal

from labkit import case, proc
from labkit.case import LabTestCase

# Prints the accessible tree of the application of process argv[1] as JSON: each node's role,
# name, key bindings, whether it is on the screen, and its children.
READER = r'''
import json, sys
import pyatspi

def node(accessible):
    try:
        action = accessible.queryAction()
        keys = [action.getKeyBinding(i) for i in range(action.nActions)]
    except NotImplementedError:
        keys = []
    return {'role': accessible.getRoleName(), 'name': accessible.name, 'keys': keys,
            'showing': accessible.getState().contains(pyatspi.STATE_SHOWING),
            'children': [node(accessible.getChildAtIndex(i))
                         for i in range(accessible.childCount)]}

print(json.dumps([node(app) for app in pyatspi.Registry.getDesktop(0)
                  if app is not None and app.get_process_id() == int(sys.argv[1])]))
'''

# Prints, a line each, what a screen reader is told as it happens: ('focus', role, name, checked)
# of each object that takes the focus, so menus, which are no part of the tree, are heard as the
# user moves in them; ('name', role, name) of each object whose name changes.
LISTENER = r'''
import json, sys
import pyatspi

def told(event):
    source = event.source
    if event.type.startswith('object:state-changed:focused') and event.detail1:
        checked = source.getState().contains(pyatspi.STATE_CHECKED)
        print(json.dumps(['focus', source.getRoleName(), source.name, checked]), flush=True)
    elif event.type.startswith('object:property-change:accessible-name'):
        print(json.dumps(['name', source.getRoleName(), source.name]), flush=True)

pyatspi.Registry.registerEventListener(told, 'object:state-changed:focused',
                                       'object:property-change:accessible-name')
print('listening', flush=True)
pyatspi.Registry.start()
'''

ABOUT_NOTICES = ['Quillet is free of charge. If you like it, please put a link to the maker\'s '
                 'web site on your own page.',
                 'Found a fault, or like the program? Write to quillet@example.org.']


def read_lines(path):
    with open(path) as f:
        return f.readlines()


def shown(node):
    """(role, name) of each child of `node` on the screen."""
    return [(child['role'], child['name']) for child in node['children'] if child['showing']]


class ScreenReaderTest(LabTestCase):
    HOSTS = 2

    def setUp(self):
        super().setUp()
        self.host = self.lab.host(2)
        folder = os.path.join(self.lab.workdir, 'accessibility')
        os.makedirs(folder, mode=0o700)
        bus = os.path.join(folder, 'bus')
        # The accessibility bus puts its socket in the runtime folder, gone with the bench.
        self.session = {'PATH': os.environ['PATH'], 'DISPLAY': self.lab.display.name,
                        'XDG_RUNTIME_DIR': folder, 'DBUS_SESSION_BUS_ADDRESS': 'unix:path=' + bus}
        # Stopped in reverse: the launcher takes its bus down with it, then the session's bus.
        session_bus = self.host.spawn(['dbus-daemon', '--session', '--nofork',
                                       '--address=unix:path=' + bus], env=self.session)
        self.addCleanup(proc.stop, session_bus, signal.SIGTERM)
        proc.wait_until(lambda: os.path.exists(bus), "the session's bus")
        launcher = self.host.spawn(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'],
                                   env=self.session)
        self.addCleanup(proc.stop, launcher, signal.SIGTERM)

    def heard(self, quillet):
        """The program's accessible tree, from its application down."""
        out = self.host.run(['/usr/bin/python3', '-c', READER, str(quillet.pid)],
                            env=self.session, timeout=60)
        applications = json.loads(out)
        self.assertEqual(len(applications), 1, 'the program on the accessibility bus')
        return applications[0]

    def window(self, quillet, role, name):
        """The top-level `role` named `name` once it is on the screen, and the whole tree."""
        def find():
            tree = self.heard(quillet)
            return next((w for w in tree['children'] if w['showing'] and (w['role'], w['name'])
                         == (role, name)), None)
        return proc.wait_until(find, 'a screen reader to see the %s %r' % (role, name),
                               interval=0.5, describe=lambda: json.dumps(self.heard(quillet),
                                                                         indent=1))

    def test_every_control_is_heard_by_its_role_and_its_name(self):
        q = self.start_on(2, environment=dict(self.session, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1'))
        q.tray_picture()
        heard = os.path.join(self.lab.workdir, 'heard.txt')
        with open(heard, 'w') as out:
            listener = self.host.spawn(['/usr/bin/python3', '-c', LISTENER], env=self.session,
                                       stdout=out)
        self.addCleanup(proc.stop, listener)
        told = lambda: [tuple(json.loads(line)) for line in read_lines(heard) if line[0] == '[']
        proc.wait_until(lambda: 'listening\n' in read_lines(heard), 'the listener')
        self.send_from(3, b'Lunch at noon?', self.address(2))
        q.send_window().wait_logged('%s: Lunch at noon?' % self.address(3))
        # The new status is told as it comes, as a screen reader announces it.
        status = ('name', 'status bar', 'Message Received from %s' % self.address(3))
        proc.wait_until(lambda: status in told(), 'a screen reader to hear the status',
                        describe=told)

        window = self.window(q, 'frame', 'Send/Receive Messages')
        # The host box by its hint, not by the sender's address it now holds.
        self.assertCountEqual(shown(window), [
            ('push button', 'Send'), ('combo box', 'Enter IP or name'),
            ('combo box', 'Enter Message'), ('text', 'Received messages'),
            ('status bar', 'Message Received from %s' % self.address(3)),
            ('separator', '')])
        send = next(c for c in window['children'] if c['role'] == 'push button')
        self.assertIn('Alt+S', send['keys'])

        q.choose_from_tray_menu(3, 1)  # About
        about = self.window(q, 'frame', 'About')
        self.assertCountEqual(shown(about), [('label', 'Quillet'), ('image', "The maker's picture")]
                              + [('label', text) for text in ABOUT_NOTICES])

        menu = q.open_tray_menu(3)
        self.lab.display.key(*['Down'] * 5)
        items = [('focus', 'menu item', 'About', False), ('focus', 'menu item', 'Help', False),
                 ('focus', 'menu item', 'Gateway', False),
                 ('focus', 'menu item', 'Receive', True), ('focus', 'menu item', 'Exit', False)]
        proc.wait_until(lambda: all(item in told() for item in items),
                        'a screen reader to hear each item of the right menu', describe=told)
        q.dismiss(menu)

        q.choose_from_tray_menu(3, 3)  # Gateway
        box = self.window(q, 'dialog', 'Set Gateway')
        field = [(role, name) for role, name in shown(box) if role == 'text']
        self.assertEqual(field, [('text', 'Enter Gateway IP or Name')])
        buttons = [c for c in box['children'] if c['role'] == 'panel' or c['children']]
        self.assertIn(('push button', 'OK'), [b for c in buttons for b in shown(c)])
        self.lab.display.key('Escape')


if __name__ == '__main__':
    case.main()
