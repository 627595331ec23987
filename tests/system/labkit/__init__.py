"""Test bench for running Quillet as its users do: hosts on a private LAN, a display with a tray,
and a mouse and keyboard driven from the outside.

The tests must hold on a machine busy with other work, where every step can take seconds:

- Wait on the condition a step needs (`proc.wait_until`), never for a time. Its default limit,
  `proc.PATIENCE`, is generous; a passing run never waits it out.
- Read places and pictures afresh each time they are used: a tray moves an icon as it makes
  room, a window may still be on its way.
- Click with `Display.click_window`: it waits until the pointer is over the window indeed.
- Click a tray icon only once it shows its picture whole in the tray (`Quillet.tray_picture`,
  `Display.wait_tray_picture`): an icon counts as docked before the tray's panel has grown to
  hold it, and before its program has shown it.
- Take a popup as the window that a click makes appear (`Quillet.open_menu`), list taken just
  before the click; tooltips come and go on their own time and are left out of `windows()`.
"""
