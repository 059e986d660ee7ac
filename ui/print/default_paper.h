#pragma once
// The paper new documents start with: the default printer's current paper, portrait.

#include "app/native/page_setup_data.h"

// Puts the default printer's paper into the record; keeps what it holds (A4) without a printer
// or when its paper cannot be had.
void applyDefaultPrinterPaper(PageSetupData& settings);
