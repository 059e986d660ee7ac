#pragma once
// The last released selection made the selection again; the kept copy stays for another time.

class CZudDoc;

int runRestoreSelection(CZudDoc& doc);
