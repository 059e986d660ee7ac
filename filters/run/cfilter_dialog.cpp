/*
 * Fills a dialog's parameters before use; stored values win over current ones.
 */
#include "filters/run/cfilter_dialog.h"

void CFilterDialog::setUp(DialogDataList& store, bool restore, bool rememberOnClose) {
    if (restore && !loadDialogData(store)) storeDialogData(store);
    resetFlags(rememberOnClose);
}
