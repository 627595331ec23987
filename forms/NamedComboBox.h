#pragma once

// Qt tells screen readers on Linux an editable combo box's text as its name, so the host box would
// be announced as "127.0.0.1". Once this is installed, a combo box given an accessible name is
// announced by that name, its text as its value, as on the other systems. Install it before the
// first such box is made: a box already seen by a screen reader keeps what it was given.
void installNamedComboBoxes();
