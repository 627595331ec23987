"""The program's item as a StatusNotifierItem host sees it over D-Bus: its properties and the
menu it exports (DBusMenu), read with gdbus on the session's bus."""

import re

ITEM_PATH = '/StatusNotifierItem'
ITEM_INTERFACE = 'org.kde.StatusNotifierItem'
WATCHER = 'org.kde.StatusNotifierWatcher'


class Item:
    def __init__(self, run, pid):
        """`run(argv, check)` runs a command on the session's bus; `pid` is the program's."""
        self._run = run
        self.pid = pid
        self._service = None

    def _bus(self, method, *args):
        return self._run(['gdbus', 'call', '--session', '--dest', 'org.freedesktop.DBus',
                          '--object-path', '/org/freedesktop/DBus', '--method',
                          'org.freedesktop.DBus.' + method] + list(args), check=False).decode()

    @property
    def service(self):
        """The bus name of the program's item, as the host's watcher lists it; it stays the
        program's for as long as the program runs."""
        if self._service is None:
            self._service = self._find_service()
        return self._service

    def _find_service(self):
        listed = self._run(['gdbus', 'call', '--session', '--dest', WATCHER, '--object-path',
                            '/StatusNotifierWatcher', '--method',
                            'org.freedesktop.DBus.Properties.Get', WATCHER,
                            'RegisteredStatusNotifierItems'], check=False).decode()
        for name in re.findall(r"'([^'/]+)[^']*'", listed):
            if re.search(r'\b%d\b' % self.pid, self._bus('GetConnectionUnixProcessID', name)):
                return name
        return None

    def _call(self, path, method, *args):
        service = self.service
        if service is None:
            return 'no item of process %d is registered' % self.pid
        try:
            return self._run(['gdbus', 'call', '--session', '--dest', service,
                              '--object-path', path, '--method', method, '--'] + list(args)).decode()
        except RuntimeError as error:
            return 'failed: %s' % error

    def registered(self):
        return ITEM_INTERFACE in self._call(ITEM_PATH, 'org.freedesktop.DBus.Introspectable.Introspect')

    def property(self, name):
        return self._call(ITEM_PATH, 'org.freedesktop.DBus.Properties.Get', ITEM_INTERFACE, name)

    def menu_path(self):
        match = re.search(r"objectpath '([^']*)'", self.property('Menu'))
        return match.group(1) if match else None

    def menu(self):
        """The exported menu as the host reads it before showing it: [(label, toggle state)],
        separators as ('-', None)."""
        path = self.menu_path()
        self._call(path, 'com.canonical.dbusmenu.AboutToShow', '0')
        layout = self._call(path, 'com.canonical.dbusmenu.GetLayout', '0', '-1', '[]')
        items = []
        # Each child is "(id, {properties}, [children])"; their properties are flat.
        for properties in re.findall(r"\(\d+, \{([^{}]*)\}, (?:@av )?\[\]\)", layout):
            if "'type': <'separator'>" in properties:
                items.append(('-', None))
                continue
            if "'visible': <false>" in properties:
                continue
            label = re.search(r"'label': <'((?:[^'\\]|\\.)*)'>", properties)
            state = re.search(r"'toggle-state': <(-?\d+)>", properties)
            items.append((label.group(1).replace('_', '') if label else '',
                          int(state.group(1)) if state else None))
        return items
