/*
 * Holds the shared page setup defaults and resets records to a value-initialised one.
 */
#include "app/native/page_setup_defaults.h"

void initNewDocumentSettings(PageSetupData& settings) {
    settings = PageSetupData{};
}

PageSetupData& defaultPageSetup() {
    static PageSetupData defaults;
    return defaults;
}
