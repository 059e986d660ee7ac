#pragma once
// Connects the program's book box to the documents and the idle work: the document state shows
// its document in the box and makes the layer book follow it, idle passes refresh the current
// page's thumbnails, and an opened file gets its layer thumbnails drawn to the end.

// Reaches the box through CpBookBox::instance(), so a box made later is served too.
void connectBookBox();
