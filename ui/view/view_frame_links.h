#pragma once
// Installs the image view's answers to what the main frame asks of its views (redraw within a
// budget, zoom, print state, the zoom box) and the zoom box display. The program calls it once
// at start-up, before the first view is made.
void installViewFrameLinks();
