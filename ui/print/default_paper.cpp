#include "ui/print/default_paper.h"

#include "platform/controls/mul_div.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "ui/print/printer_info.h"

void applyDefaultPrinterPaper(PageSetupData& settings) {
    FPrinterInfo printer;
    if (!printer.loadAppPrinter()) return;
    int32_t width = 0, height = 0;
    // The paper's own size where the printer names it; a page rounded to device pixels would
    // put A4 at 21002 x 29701.
    if (!printer.paperDimensions(width, height)) {
        std::optional<platform::PrinterPage> page =
            platform::printerDirectory().page(printer.record());
        if (!page || page->dpiX <= 0 || page->dpiY <= 0) return;
        width = platform::MulDiv(page->width, 2540, page->dpiX);
        height = platform::MulDiv(page->height, 2540, page->dpiY);
        if (!printer.isPortrait()) std::swap(width, height);
    }
    if (width <= 0 || height <= 0) return;
    settings.paperWidth = width;
    settings.paperHeight = height;
}
