#pragma once
// A dialog or message box that closes gives the keyboard back to the window that was active when
// it opened. A window manager does this by itself; without one the X server leaves its input
// focus on the root window, so no key reaches the program until the user clicks a window. Only a
// keyboard the program held is given back: a dialog that closes while the user works in another
// program leaves the focus there.

// Watches every dialog window of the application from now on; once is enough, a second call does
// nothing. Needs the application object.
void installDialogFocusReturn();
// Whether the watch is installed in the running application.
bool dialogFocusReturnInstalled();
