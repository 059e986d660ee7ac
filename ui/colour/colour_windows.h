#pragma once
// The colour windows' place in the program: the four hue and colour-blur windows behind their
// Filter-menu commands, the colour-range window behind the view's command 33505, and the
// colour-choice dialog behind the dialogs' colour seam, and the adjustment-layer editors behind
// the layer book's command.

void installColourWindows();
