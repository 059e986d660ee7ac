#pragma once
// The colour windows' place in the program: the four hue and colour-blur windows behind their
// Filter-menu commands, and the colour-choice dialog behind the dialogs' colour seam.

void installColourWindows();
