"""Test bench for running Quillet as its users do: hosts on a private LAN, a display with a tray,
and a mouse and keyboard driven from the outside."""
