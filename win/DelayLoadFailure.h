#pragma once

// Some system DLLs are loaded the first time the program calls into them, once its icon is in the
// tray. Where the system could not load one at start-up, it would have refused to start the
// program with a box naming what is missing; a DLL or function that cannot be found later shows
// such a box too, and ends the program as that refusal would have.
void showDelayLoadFailures();
