#pragma once
// The filters that open a parameter dialog from their Filter-menu item: one row per command
// class with its dialog. The program registers their makers once at start-up, after the
// filters' own makers (which they replace); both records then hold the dialogs' defaults.

#include <cstdint>
#include <span>

struct FilterDialogCommandRow {
    const char* commandClass;  // "CFilterShadingGauss"
    int32_t commandId;         // Filter-menu id
    int32_t templateId;        // the dialog's
    void (*registerMaker)();
};

std::span<const FilterDialogCommandRow> filterDialogCommands();
// Null for a class without a dialog here.
const FilterDialogCommandRow* findFilterDialogCommand(const char* commandClass);

void registerFilterDialogMakers();
