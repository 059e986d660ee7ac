#pragma once
// The canvas cut to what matters: trimming the white margins, and deleting everything outside
// the selection's extent. Both go through CZudDoc::resizeCanvas.

class CZudDoc;

int runTrimMargins(CZudDoc& doc);
int runDeleteOutside(CZudDoc& doc);
