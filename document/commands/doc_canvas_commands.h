#pragma once
// The canvas cut to what matters: trimming the white margins, and deleting everything outside
// the selection's extent. Both go through CZudDoc::resizeCanvas.

class CZudDoc;

int runTrimMargins(CZudDoc& doc);
// Whether the picture has a white margin to trim (no margin: 余白を削除 is greyed).
bool hasMarginToTrim(CZudDoc& doc);
int runDeleteOutside(CZudDoc& doc);
