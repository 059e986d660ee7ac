#pragma once
// Palettes and toolbar controls hand the keyboard focus back to the document window as soon as
// the user is done with them, so that keyboard shortcuts keep reaching the image view.

class CMDIFrameWnd;

// Focuses the main frame's active child window, or the main frame when no child is open.
// Nothing without an application main window.
void restoreMainFocus();

// For the main frame becoming the active window, before Qt hands its focus back: a focus left
// in another child, on the menu bar or on nothing goes to the active child instead; a tool-bar
// control keeps it. Handed to another child's view, it would make that document the active one.
void keepFocusOnActiveChild(CMDIFrameWnd& frame);
