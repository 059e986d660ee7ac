#pragma once
// The application's default page setup, the starting point of every document's page settings.

#include "app/native/page_setup_data.h"

// Fills a record with the defaults of a new document (A4 portrait paper; the default printer's
// page size is the printing code's to put in).
void initNewDocumentSettings(PageSetupData& settings);
// The application's copy, filled at start-up.
PageSetupData& defaultPageSetup();
