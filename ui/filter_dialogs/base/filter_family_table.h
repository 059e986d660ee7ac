#pragma once
// The family table of every filter parameter dialog: its template, caption, base, kind tag,
// record size, the command set that runs it and whether OK stores its record under the template
// id. Dialogs take their caption and OK behaviour from here, so each fact is written once.

#include <cstdint>
#include <span>

enum class FilterDialogBase : uint8_t {
    FilterDialog,    // the filter dialog base: position and block kept through the command
    PlatformDialog,  // a plain platform dialog (mosaic, tile, fractal)
};

// Which set of filter commands the dialog's command class belongs to.
enum class FilterCommandSet : uint8_t { None, First, Second, Third };

struct FilterFamilyRow {
    const char* className;
    int32_t templateId;
    const char* caption;  // UTF-8, as the title bar shows it
    FilterDialogBase base;
    int32_t tag;          // kind tag (field 0); the curved-surface dialog's first mode's
    int32_t recordBytes;  // 0: the size follows the record (points, lamps, mode, text)
    FilterCommandSet commands;
    // OK sets the OK flag, so the record is stored at close; false for the platform dialogs and
    // the sixteen that end through the platform's own OK handling.
    bool storesOnOk;
};

std::span<const FilterFamilyRow> filterFamilyTable();
// Null for a template id without a row.
const FilterFamilyRow* findFilterFamily(int32_t templateId);
