#pragma once
// Page values from files and recorder blocks, held to the ranges the page setup sheet accepts
// before any layout uses them.

#include "app/native/page_setup_data.h"

// Tiles 1-999, fit type 0-4, preset 0-7, the six known options, printed size within the
// image's limits, bleed -5000..5000, frame 0-1000; a resolution below 1 is taken as 72.
void holdToSheetRanges(PageSetupData& record);
