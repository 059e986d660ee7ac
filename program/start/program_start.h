#pragma once
// The program's start-up: everything the program installs into the process and into its
// application object before the application starts (Qt's translations and drop-down lists, the
// Filter menu's commands and dialogs, the windows the views and the colour pages reach, the book
// pages, the gradation dialogs, what the engine and the views read from the program's windows,
// the ICC settings dialog). main calls it before it runs the application; the tests that start
// the whole program call it before InitInstance, so that they meet the program a user meets.
// A second call in the same process installs the same again.

class CZudApp;

void installProgram(CZudApp& app);
