#pragma once
// Palettes and toolbar controls hand the keyboard focus back to the document window as soon as
// the user is done with them, so that keyboard shortcuts keep reaching the image view.

// Focuses the main frame's active child window, or the main frame when no child is open.
// Nothing without an application main window.
void restoreMainFocus();
