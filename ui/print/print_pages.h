#pragma once
// The page loop of a print job: each sheet of a tiled layout is one page, laid out in the
// device's pixels, its image drawn in strips and its decorations around it.

#include <QString>
#include <functional>

#include "app/native/page_setup_data.h"
#include "app/print/print_layout.h"
#include "platform/print/printer_record.h"
#include "ui/print/print_page_device.h"

struct PrintPageHooks {
    // Draws the visible part of the image within the clip; false when the user cancelled.
    std::function<bool(QPainter&, const print_layout::Rect& clip, const print_layout::Rect& image,
                       const print_layout::Rect& source, const print_layout::Rect& visibleDest,
                       const print_layout::Rect& visibleSource, int32_t& lastSourceRow)>
        drawStrips;
    // The abort procedure: pending events handled; false when the user cancelled.
    std::function<bool()> keepGoing;
    // A page is about to be printed (its number from 1).
    std::function<void(int32_t page)> pageStarting;
};

enum class PrintPagesEnd { kDone, kStartFailed, kFailed, kCancelled };

// Sheets of the layout: tiles across x down. 32-bit: 999 x 999 sheets pass a 16-bit page field.
int32_t printPageCount(const PageSetupData& record);

// Whether the device's page is the record's paper at its resolution (exact, both directions).
bool paperMatchesPage(const PageSetupData& record, const platform::PrinterPage& page);

// Pages first to last (each kept to 1..count; backward when first > last). The job is ended
// (kDone) or aborted on the device.
PrintPagesEnd printLayoutPages(PrintPageDevice& device, const PageSetupData& record,
                               const QString& jobName, int32_t firstPage, int32_t lastPage,
                               const PrintPageHooks& hooks);
