#pragma once
// What a printed page shows around the image: the frame line, the title and subtitle and the
// corner and centre crop marks, in the page's device pixels (record lengths converted with the
// horizontal resolution).

#include <QPainter>

#include "app/native/page_setup_data.h"
#include "app/print/print_layout.h"

struct PageDecorationArea {
    print_layout::Size dpi;
    print_layout::Size pageSize;            // the device page, the marks' clip
    print_layout::Rect image;               // where the whole image lies
    print_layout::Rect source;              // the whole image in its pixels
    print_layout::Rect visibleDestination;  // the part of the image on this page
    print_layout::Rect visibleSource;
};

// The print options that draw something.
enum PrintOption : uint16_t {
    kPrintTitle = 0x01,
    kPrintSubtitle = 0x02,
    kPrintCornerMarks = 0x08,
    kPrintCentreMarks = 0x10,
    kPrintBleed = 0x20,
    kPrintFrame = 0x40,
};

// A title or subtitle of the record as shown (kept as UTF-8 or in the old code page).
QString decorationText(const std::string& bytes);
// The record's text face at a pixel size (at least one pixel).
QFont decorationFont(const PageSetupData& record, int32_t pixelSize);

void drawPageDecorations(QPainter& painter, const PageSetupData& record,
                         const PageDecorationArea& area);
