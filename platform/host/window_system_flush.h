#pragma once
// Requests of the GUI thread handed to the X server while no event loop runs (a plug-in holds the
// thread): Qt sends what it queued only when its loop turns. Nothing is done off X11.

struct xcb_connection_t;

// Qt's own connection to the X server, or null (not X11, no application yet).
xcb_connection_t* qtWindowSystemConnection();

// Sends what the GUI thread asked of the window system so far (a cursor change, a repaint) to
// the screen without reading any event.
void flushWindowSystem();
// The same, and waits until the window system has done it, so that its answers (the areas a
// closed menu uncovered) are in the event queue.
void syncWindowSystem();
