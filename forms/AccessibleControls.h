#pragma once

// What screen readers on Linux are told of the controls where Qt's own account falls
// short. Qt tells an editable combo box's text as its name, so the host box would be announced as
// "127.0.0.1": a combo box given an accessible name is announced by that name, its text as its
// value, as on the other systems. And a window made from a plain widget is told as a filler, not
// as a window, and a line between a window's parts as a frame. Install this before the first such
// control is made: a control already seen by a screen reader keeps what it was given.
void installAccessibleControls();
