"""The tray icon on a real X11 tray (trayer under Xvfb), driven with xdotool.

  tray_system_test.py --host PATH [--quillet PATH] [--screenshots DIR] [unittest options]

--host is the tray host test program, --quillet the real program; the tests of a program not
given are skipped. --screenshots saves pictures of the tray for the documentation."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop, forge_manager_message, tools_missing  # noqa: E402
from labkit.display import Geometry  # noqa: E402
from labkit.proc import wait_until  # noqa: E402
from labkit.program import OFFLINE_MARK as RED, ONLINE_MARK as YELLOW  # noqa: E402

ARGS = None


class TrayTestCase(unittest.TestCase):
    name = None

    def setUp(self):
        missing = tools_missing()
        if missing:
            self.skipTest("missing tools: " + " ".join(missing))
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)

    def docked(self):
        """The icon's window, once it is docked and shows its offline picture whole in the
        tray: only then does it take clicks. Its place is read afresh wherever it is used."""
        icon = wait_until(lambda: self.desktop.docked_icon(self.name),
                          f"{self.name} to dock in the tray")
        self.assertNotIn(YELLOW, self.desktop.wait_picture(icon, RED))
        return icon

    def wait_tooltip(self, icon):
        """Rests the pointer on the icon and returns the tooltip that shows."""
        before = self.desktop.popups(self.name, tooltips=True)
        self.desktop.hover(icon)
        return wait_until(lambda: self.desktop.popups(self.name, before, tooltips=True),
                          "a tooltip")[0]

    def open_menu(self, icon, button):
        """Presses `button` on the icon and returns the menu that opens."""
        before = self.desktop.popups(self.name)
        self.desktop.click(icon, button)
        return wait_until(lambda: self.desktop.popups(self.name, before), "the menu")[0]

    def save(self, file_name, area=Geometry(824, 0, 200, 80)):
        """The tray's corner of the screen, twice its size, for the documentation."""
        if ARGS.screenshots:
            os.makedirs(ARGS.screenshots, exist_ok=True)
            self.desktop.screenshot(os.path.join(ARGS.screenshots, file_name), area, zoom=2)


class TrayHostTest(TrayTestCase):
    name = "quillet_tray_host"

    def start_host(self, *options):
        host = self.desktop.start([ARGS.host] + list(options))
        host.wait_line("ready xcb")
        return host

    def test_docks_with_tooltip_and_offline_picture_and_follows_changes(self):
        self.desktop.start_tray()
        host = self.start_host()
        icon = self.docked()
        self.save("tray-offline.png")

        tip = self.wait_tooltip(icon)
        self.save("tray-tooltip.png")
        short_width = self.desktop.width(tip)
        self.desktop.move(10, 300)
        wait_until(lambda: not self.desktop.mapped(tip), "the tooltip to go")

        host.send("online")
        host.wait_line("done online")
        self.assertNotIn(RED, self.desktop.wait_picture(icon, YELLOW))
        self.save("tray-online.png")

        host.send("hint Quillet - the gateway is online now")
        host.wait_line("done hint Quillet - the gateway is online now")
        tip = self.wait_tooltip(icon)
        self.assertGreater(self.desktop.width(tip), short_width,
                           "the tooltip shows the new, longer hint")

    def test_presses_and_double_clicks_reach_the_events(self):
        self.desktop.start_tray()
        host = self.start_host("--menus")
        icon = self.docked()

        # A press opens its menu, which takes the pointer.
        for button, event, menu in ((1, "LButtonDown", "left"), (3, "RButtonDown", "right")):
            with self.subTest(button=button):
                start = len(host.output())
                self.open_menu(icon, button)
                host.wait_line(event, start=start)
                host.wait_line(f"menu {menu} open", start=start)
                if button == 1:
                    self.save("tray-menu.png")
                self.desktop.key("Escape")
                host.wait_line(f"menu {menu} closed", start=start)

        # A double click is reported as one, and opens no menu.
        start = len(host.output())
        self.desktop.click(icon, 1, repeat=2)
        host.wait_line("LButtonDblClick", start=start)
        host.wait_line("LButtonUp", start=start)
        self.assertNotIn("LButtonDown", host.output()[start:])
        self.assertNotIn("menu left open", host.output()[start:])

        start = len(host.output())
        self.desktop.click(icon, 3, repeat=2)
        host.wait_line("RButtonDblClick", start=start)
        self.assertNotIn("RButtonDown", host.output()[start:])
        self.assertEqual(host.wait_exit(), 0)

    def test_icon_comes_back_when_the_tray_restarts(self):
        self.desktop.start_tray()
        host = self.start_host()
        self.docked()
        for how in (signal.SIGTERM, signal.SIGKILL):
            with self.subTest(signal=how.name):
                self.desktop.stop_tray(how)
                wait_until(lambda: self.desktop.docked_icon(self.name) is None,
                           "the icon to leave with the tray")
                self.assertEqual(self.desktop.stray_windows(self.name), [])
                self.desktop.start_tray()
                icon = self.docked()
                self.assertEqual(self.desktop.stray_windows(self.name), [])
                start = len(host.output())
                self.desktop.click(icon, 1)
                host.wait_line("LButtonDown", start=start)

    def test_a_forged_manager_message_leaves_the_icon_in_its_tray(self):
        self.desktop.start_tray()
        host = self.start_host()
        icon = self.docked()
        forge_manager_message(self.desktop.env["DISPLAY"])
        # The press reaches the host after the message, on the same connection.
        start = len(host.output())
        self.desktop.click(icon, 1)
        host.wait_line("LButtonDown", start=start)
        self.assertEqual(self.desktop.docked_icon(self.name), icon)

    def test_a_press_held_when_the_tray_dies_is_still_reported(self):
        self.desktop.start_tray()
        host = self.start_host()
        icon = self.docked()
        start = len(host.output())
        # Within the double-click interval the press is still held when the tray goes.
        self.desktop.click(icon, 1)
        self.desktop.stop_tray(signal.SIGKILL)
        host.wait_line("LButtonDown", start=start)
        host.wait_line("LButtonUp", start=start)

    def test_sigterm_removes_the_icon_and_ends_cleanly(self):
        self.desktop.start_tray()
        host = self.start_host()
        self.docked()
        host.process.send_signal(signal.SIGTERM)
        self.assertEqual(host.wait_exit(), 0)
        self.assertIn("ended", host.output())
        self.assertIsNone(self.desktop.docked_icon(self.name))

    def test_add_waits_for_a_tray_that_starts_later(self):
        # The patience only has to outlast a tray start on a busy machine.
        host = self.desktop.start([ARGS.host, "--patience", "120000"])
        # The add is waiting: nothing is ready, nothing is on the desktop.
        self.assertEqual(self.desktop.stray_windows(self.name), [])
        self.desktop.start_tray()
        host.wait_line("ready xcb")
        self.assertNotIn("terminate", host.output())
        self.docked()

    def test_no_tray_at_all_is_a_refused_add(self):
        host = self.desktop.start([ARGS.host, "--patience", "300"])
        host.wait_line("box Application Error: Cannot Create System Shell Notification Icon")
        host.wait_line("terminate")
        self.assertEqual(host.wait_exit(), 0)


class QuilletTrayTest(TrayTestCase):
    """The real program, in a network namespace of its own so that what it sends stays there."""
    name = "quillet"

    def setUp(self):
        super().setUp()
        if os.geteuid() != 0 or shutil.which("ip") is None:
            self.skipTest("network namespaces need root and iproute2")
        self.namespace = f"qtray{os.getpid()}"
        subprocess.run(["ip", "netns", "add", self.namespace], check=True)
        self.addCleanup(self.remove_namespace)
        subprocess.run(["ip", "-n", self.namespace, "link", "set", "lo", "up"], check=True)
        os.makedirs(f"/etc/netns/{self.namespace}", exist_ok=True)
        with open(f"/etc/netns/{self.namespace}/resolv.conf", "w") as resolv:
            resolv.write("nameserver 127.0.0.1\n")
        # The settings file lives beside the program: each run gets its own copy.
        self.folder = tempfile.mkdtemp(prefix="quillet-tray-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.program = os.path.join(self.folder, "quillet")
        shutil.copy2(ARGS.quillet, self.program)
        with open(os.path.join(self.folder, "quillet.ini"), "w") as ini:
            ini.write("[DUN]\nGateway=127.0.0.1\n")

    def remove_namespace(self):
        pids = subprocess.run(["ip", "netns", "pids", self.namespace], capture_output=True,
                              text=True).stdout.split()
        for pid in pids:
            try:
                os.kill(int(pid), signal.SIGKILL)
            except ProcessLookupError:
                pass
        subprocess.run(["ip", "netns", "del", self.namespace], check=False)
        shutil.rmtree(f"/etc/netns/{self.namespace}", ignore_errors=True)

    def start_quillet(self):
        return self.desktop.start([self.program],
                                  prefix=["ip", "netns", "exec", self.namespace])

    def test_docks_with_tooltip_and_offline_picture(self):
        self.desktop.start_tray()
        self.start_quillet()
        icon = self.docked()
        self.wait_tooltip(icon)
        self.save("quillet-tray.png")

    def test_presses_open_the_menus(self):
        self.desktop.start_tray()
        self.start_quillet()
        icon = self.docked()
        for button, picture in ((1, "quillet-left-menu.png"), (3, "quillet-right-menu.png")):
            with self.subTest(button=button):
                menu = self.open_menu(icon, button)
                self.save(picture, Geometry(784, 0, 240, 150))
                self.desktop.key("Escape")
                wait_until(lambda: not self.desktop.mapped(menu), "the menu to close")

    def test_sigterm_removes_the_icon(self):
        self.desktop.start_tray()
        quillet = self.start_quillet()
        self.docked()
        quillet.process.send_signal(signal.SIGTERM)
        self.assertEqual(quillet.wait_exit(), 0)
        self.assertIsNone(self.desktop.docked_icon(self.name))

    def test_right_double_click_ends_the_program(self):
        self.desktop.start_tray()
        quillet = self.start_quillet()
        icon = self.docked()
        self.desktop.click(icon, 3, repeat=2)
        self.assertEqual(quillet.wait_exit(), 0)
        self.assertIsNone(self.desktop.docked_icon(self.name))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--host")
    parser.add_argument("--quillet")
    parser.add_argument("--screenshots")
    ARGS, rest = parser.parse_known_args()
    # The tests of a program that was not given are skipped.
    TrayHostTest.__unittest_skip__ = not ARGS.host
    QuilletTrayTest.__unittest_skip__ = not ARGS.quillet
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
