"""A copy of Quillet on a test host, driven through its windows, its tray icon and its boxes."""

import os
import re
import shutil
import signal
import subprocess

from . import menu as menu_mod
from . import peers
from . import proc

SEND_TITLE = 'Send/Receive Messages'
# Colours that only the tray pictures have: the offline picture's no-entry mark, the online
# picture's link.
OFFLINE_MARK = (0xe0, 0x18, 0x18)
ONLINE_MARK = (0xff, 0xd8, 0x10)


def ini_text(settings):
    """The settings file for {section: {key: value}}, in the program's CR LF form."""
    lines = []
    for section, entries in settings.items():
        lines.append('[%s]' % section)
        lines += ['%s=%s' % (key, value) for key, value in entries.items()]
        lines.append('')
    return '\r\n'.join(lines).encode()


class Quillet:
    """One run of the program on `host`, from the executable in `folder`.

    Each host has a folder of its own with its own copy of the executable, because the
    settings file lives beside the executable.
    """

    def __init__(self, lab, host, folder):
        self.lab = lab
        self.host = host
        self.display = lab.display
        self.folder = folder
        self.exe = os.path.join(folder, 'quillet')
        self.ini = os.path.join(folder, 'quillet.ini')
        self.proc = None
        self.env = {}  # added to the program's environment at each start
        self._run = len([n for n in os.listdir(folder) if n.startswith('output-')])

    def start(self, environment=None, wrapper=()):
        """Starts the program; `environment` adds to or overrides its variables (a desktop's
        language through LC_ALL or LANG, for instance), and `wrapper` is a command that ends by
        executing the program in its place (so the PID stays the program's)."""
        env = {k: v for k, v in os.environ.items()
               if k in ('PATH', 'HOME', 'LANG', 'LC_ALL', 'LC_CTYPE', 'USER', 'LOGNAME')}
        env.update({'DISPLAY': self.display.name, 'QT_QPA_PLATFORM': 'xcb'})
        env.update(environment or {})
        runtime = os.path.join(self.folder, 'runtime')
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env['XDG_RUNTIME_DIR'] = runtime
        env.update(self.env)
        self.output_path = os.path.join(self.folder, 'output-%d.txt' % self._run)
        with open(self.output_path, 'wb') as out:
            # `ip netns exec` execs the program in place, so the PID is the program's own.
            self.proc = self.host.spawn(list(wrapper) + [self.exe], env=env, stdout=out,
                                        stderr=out, cwd=self.folder)
        return self

    @property
    def pid(self):
        return self.proc.pid

    def output(self):
        try:
            with open(self.output_path, 'rb') as f:
                return f.read().decode(errors='replace')
        except (OSError, AttributeError):
            return ''

    def describe(self):
        state = 'running' if self.proc.poll() is None else 'exited %s' % self.proc.returncode
        return '%s on %s (pid %d, %s); output:\n%s' % (self.exe, self.host, self.pid, state,
                                                       self.output() or '(none)')

    # -- life -------------------------------------------------------------------------------

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=proc.PATIENCE):
        proc.wait_until(lambda: not self.running(), 'quillet (pid %d) to end' % self.pid,
                        timeout=timeout, describe=self.describe)
        return self.proc.returncode

    def send_signal(self, sig):
        os.kill(self.pid, sig)

    def kill(self):
        proc.stop(self.proc, signal.SIGKILL)

    def receiving_ports(self):
        return [port for address, port in self.host.udp_bound_by(self.pid)
                if address == '0.0.0.0']

    def wait_receiving(self, port=peers.PORT, timeout=proc.PATIENCE):
        proc.wait_until(lambda: port in self.receiving_ports(),
                        'quillet on %s to receive on port %d' % (self.host, port),
                        timeout=timeout, describe=self.describe)
        return self

    def settings_bytes(self):
        try:
            with open(self.ini, 'rb') as f:
                return f.read()
        except FileNotFoundError:
            return None

    # -- windows ----------------------------------------------------------------------------

    def windows(self, name=None):
        """The windows of this copy that are shown, its tray icon and tooltips left out (a
        tooltip comes and goes with the pointer's rests, on its own time)."""
        icons = set(self.display.tray_icons())
        return [w for w in self.display.search(name=name, pid=self.pid)
                if w not in icons and not self.display.is_tooltip(w)]

    def tray_icons(self):
        return [w for w in self.display.tray_icons() if self.display.window_pid(w) == self.pid]

    def send_window(self, timeout=proc.PATIENCE):
        """The Send/Receive window, once it is shown."""
        wid = proc.wait_until(lambda: self.windows(re.escape(SEND_TITLE)),
                              'the Send/Receive window of %s' % self.host, timeout=timeout,
                              describe=self.describe)[0]
        return SendWindow(self, wid)

    def send_window_shown(self):
        return bool(self.windows(re.escape(SEND_TITLE)))

    def message_box(self, title, timeout=proc.PATIENCE):
        wid = proc.wait_until(lambda: self.windows(re.escape(title)),
                              'a box titled %r from %s' % (title, self.host), timeout=timeout,
                              describe=lambda: self._shown_titles())[0]
        return MessageBox(self.display, wid)

    def _shown_titles(self):
        return [self.display.window_name(w) for w in self.windows()]

    # -- tray -------------------------------------------------------------------------------

    def tray_icon(self, timeout=proc.PATIENCE):
        """The window of this copy's icon docked in the tray."""
        return proc.wait_until(
            lambda: next(iter(self.tray_icons()), None),
            'the tray icon of quillet on %s' % self.host, timeout=timeout,
            describe=lambda: 'icons %s; %s' % (
                [(w, self.display.window_pid(w)) for w in self.display.tray_icons()],
                self.describe()))

    def tray_picture(self):
        """The colours of this copy's tray icon, once it shows one of its pictures whole in the
        tray: from then on the icon takes clicks."""
        return self.display.wait_tray_picture(self.tray_icon(), (OFFLINE_MARK, ONLINE_MARK))

    def open_menu(self, click, what):
        """Runs `click` (which makes this copy pop up a menu) and returns the menu's window:
        the window it shows then."""
        before = set(self.windows())
        click()
        return proc.wait_until(
            lambda: next((w for w in self.windows() if w not in before), None),
            '%s of %s to open' % (what, self.host),
            describe=lambda: [(self.display.window_name(w), self.display.window_kind(w))
                              for w in self.windows()])

    def open_tray_menu(self, button, below_picture=False):
        """Presses `button` on the tray icon and returns the menu that opens.

        The menu opens at the pointer; pressed `below_picture`, on the icon's last rows, it
        leaves the icon's picture in sight.
        """
        icon = self.tray_icon()
        self.tray_picture()
        at = None
        if below_picture:
            g = self.display.geometry(icon)
            at = (g.width // 2, g.height - 2)
        return self.open_menu(lambda: self.display.click_window(icon, button, at=at),
                              'the tray menu')

    def choose_from_tray_menu(self, button, position):
        """Opens a tray menu and chooses its item at `position` (from 1) with the keyboard."""
        self.choose(self.open_tray_menu(button), position)

    def choose(self, menu, position):
        """Chooses the item at `position` (from 1, separators left out) of the open `menu`."""
        self.display.key(*(['Down'] * position + ['Return']))
        proc.wait_until(lambda: menu not in self.windows(), 'the tray menu to close')

    def dismiss(self, menu):
        self.display.key('Escape')
        proc.wait_until(lambda: menu not in self.windows(), 'the tray menu to close')

    def read_menu(self, menu):
        """The open `menu` as it looks: its rows, and the picture beside each item."""
        # The pointer that opened the menu rests on it; away from it, no item is highlighted.
        g = self.display.geometry(menu)
        self.display.move_to(max(g.x - 40, 0), g.y + g.height + 40)
        return proc.wait_until(
            lambda: (lambda m: m if m.rows else None)(menu_mod.read(self.display.pixels(g))),
            'the menu to be painted')

    def icon_picture(self):
        """'online' or 'offline': which of the two pictures the tray icon shows now."""
        colours = self.display.colours(self.display.geometry(self.tray_icon()))
        online, offline = menu_mod.YELLOW in colours, menu_mod.RED in colours
        return 'online' if online and not offline else 'offline' if offline and not online \
            else None

    def wait_icon_picture(self, picture, timeout=10):
        proc.wait_until(lambda: self.icon_picture() == picture,
                        'the tray icon of %s to show the %s picture' % (self.host, picture),
                        timeout=timeout, describe=self.icon_picture)

    def switch_receive(self):
        # The right menu: About, Help, Gateway, Receive, Exit.
        self.choose_from_tray_menu(3, 4)

    def set_gateway(self, text):
        self.choose_from_tray_menu(3, 3)
        box = self.message_box('Set Gateway')
        # The field opens with the present address, all of it selected.
        self.display.focus(box.wid)
        self.display.key('ctrl+a', 'BackSpace')
        if text:
            self.display.type(text)
        self.display.key('Return')
        proc.wait_until(lambda: not self.windows('Set Gateway'), 'the Set Gateway box to close')

    def exit_from_tray(self):
        self.choose_from_tray_menu(3, 5)

    def show_send_window(self):
        # The left menu: Send Message, a separator, the gateway command.
        self.choose_from_tray_menu(1, 1)
        return self.send_window()


class SendWindow:
    """The Send/Receive window: a strip with the Send button, `ToHost` and `Msg` 8 px from the
    top, the log `Rx` under it and the status bar at the foot."""

    SEND_BUTTON = (4 + 24, 8 + 10)
    HOST_BOX = (56 + 30, 8 + 10)     # the left of the box, away from its drop-down arrow
    MESSAGE_BOX = (200 + 30, 8 + 10)
    LOG = (20, 41 + 12)

    def __init__(self, quillet, wid):
        self.quillet = quillet
        self.display = quillet.display
        self.wid = wid

    def geometry(self):
        return self.display.geometry(self.wid)

    def click(self, where, button=1):
        self.display.focus(self.wid)
        self.display.click_in(self.wid, *where, button=button)

    def open_edit_menu(self):
        """The edit menu, which the Send button's right click pops up."""
        return self.quillet.open_menu(lambda: self.click(self.SEND_BUTTON, button=3),
                                      'the edit menu')

    def _copy_from(self, where, what):
        def copy():
            self.click(where)
            self.display.key('ctrl+a', 'ctrl+c')
        return self.display.copy_through_clipboard(copy, what)

    def log_text(self):
        return self._copy_from(self.LOG, 'the log of %s' % self.quillet.host)

    def log_lines(self):
        return self.log_text().split('\n')

    def last_log_line(self):
        """The log's last line, copied alone: the log selects whole lines, Ctrl+End the last."""
        def copy():
            self.click(self.LOG)
            self.display.key('ctrl+End', 'ctrl+c')
        return self.display.copy_through_clipboard(copy, 'the last line of the log of %s'
                                                   % self.quillet.host)

    def wait_logged(self, line, timeout=proc.PATIENCE):
        """Waits until `line` is a whole line of the log and returns the log's lines."""
        return proc.wait_until(lambda: (lambda lines: lines if line in lines else None)(
            self.log_lines()), 'the line %r in the log of %s' % (line, self.quillet.host),
            timeout=timeout, describe=self.log_lines, interval=0.2)

    def host_text(self):
        return self._copy_from(self.HOST_BOX, 'the host box of %s' % self.quillet.host)

    def message_text(self):
        return self._copy_from(self.MESSAGE_BOX, 'the message box of %s' % self.quillet.host)

    def _replace_text(self, where, text):
        # xdotool types a character that the keyboard map lacks by mapping it onto a spare key
        # for a moment; on a busy machine the key can arrive after the map changed back, and
        # the character is lost. Such a text is pasted, as a user would.
        if not text.isascii():
            return self._paste(where, text)
        self.click(where)
        self.display.key('ctrl+a', 'BackSpace')
        if text:
            self.display.type(text)

    def _paste(self, where, text):
        """Puts `text` in a box as a user pastes it."""
        owner = proc.spawn(['xclip', '-quiet', '-selection', 'clipboard', '-i'],
                           env=self.display.env(), stdin=subprocess.PIPE)
        try:
            owner.stdin.write(text.encode())
            owner.stdin.close()
            proc.wait_until(lambda: self.display.clipboard() == text, 'xclip to own the clipboard')
            self.click(where)
            self.display.key('ctrl+a', 'BackSpace', 'ctrl+v')
            proc.wait_until(lambda: self._copy_from(where, 'the pasted text') == text,
                            'the pasted text in the box')
        finally:
            proc.stop(owner)

    def set_host(self, host):
        self._replace_text(self.HOST_BOX, host)

    def set_message(self, text):
        self._replace_text(self.MESSAGE_BOX, text)

    def send(self, text, host=None, by='enter'):
        """Types `text` into `Msg` (and `host` into `ToHost`) and sends it with Enter or the
        Send button."""
        if host is not None:
            self.set_host(host)
        self.set_message(text)
        if by == 'enter':
            self.display.key('Return')
        else:
            self.click(self.SEND_BUTTON)


class MessageBox:
    def __init__(self, display, wid):
        self.display = display
        self.wid = wid

    @property
    def title(self):
        return self.display.window_name(self.wid)

    def text(self):
        """The box's text, from the copy that Ctrl+C makes of a message box (as on Windows):
        a dashed line, the title, a dashed line, the text, a dashed line, the buttons."""
        def copy():
            self.display.focus(self.wid)
            self.display.key('ctrl+c')
        try:
            copied = self.display.copy_through_clipboard(copy, 'the box %r' % self.title,
                                                         attempts=2)
        except proc.WaitTimeout:
            raise AssertionError('the box %r copies nothing on Ctrl+C, so its text cannot be read '
                                 '(a message box copies its title, text and buttons on Ctrl+C)'
                                 % self.title) from None
        parts = [p for p in re.split(r'-{20,}\n?', copied.replace('\r\n', '\n')) if p != '']
        return parts[1].rstrip('\n') if len(parts) > 1 else copied

    def close(self):
        self.display.focus(self.wid)
        self.display.key('Return')
        proc.wait_until(lambda: not self.display.is_viewable(self.wid), 'the box to close')
