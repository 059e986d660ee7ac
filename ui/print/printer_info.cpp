/*
 * Holds one printer's record with its settings, and moves them between the application's chosen
 * printer, the printer's own settings dialog and the callers that change paper or orientation.
 * Changes stay in the held record until applyToApp hands a copy over. Methods that need the
 * settings fail or give a neutral value when the record has none.
 */
#include "ui/print/printer_info.h"

#include <algorithm>

#include "platform/controls/mul_div.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"

using platform::DeviceMode;

bool FPrinterInfo::loadAppPrinter() {
    std::optional<platform::PrinterRecord> app = platform::printerDeviceDefaults();
    // The held record is replaced only when the application's printer comes with settings;
    // otherwise it stays as it was.
    if (!app || !app->mode) return false;
    record_ = *app;
    return true;
}

int FPrinterInfo::paperId() const {
    // The paper number counts only when its bit in fields is set; without it the answer is -1.
    if (!record_.mode || (record_.mode->fields & platform::kDmPaperSize) == 0) return -1;
    return record_.mode->paperSize;
}

bool FPrinterInfo::isPortrait() const {
    return record_.mode && record_.mode->orientation == platform::kDmOrientPortrait;
}

bool FPrinterInfo::setOrientation(int orientation) {
    if (!record_.mode) return false;
    record_.mode->orientation = int16_t(orientation);
    return true;
}

bool FPrinterInfo::setPaperId(int id) {
    if (id < 0 || !record_.mode) return false;
    record_.mode->paperSize = int16_t(id);
    // Clears the explicit length and width, so the sizes of an earlier paper do not stay beside
    // the new number.
    record_.mode->paperLength = 0;
    record_.mode->paperWidth = 0;
    return true;
}

bool FPrinterInfo::paperDimensions(int32_t& width, int32_t& height) const {
    const auto papers = platform::printerDirectory().papers(record_.device, record_.port);
    if (!papers) return false;
    const int id = paperId();
    for (const platform::PrinterPaper& paper : *papers) {
        if (int(paper.id) != id) continue;
        // The directory gives 1/10 mm and the result is 1/100 mm: 2100 becomes 21000. Without a
        // matching paper the outputs are left untouched.
        width = paper.width * 10;
        height = paper.height * 10;
        return true;
    }
    return false;
}

bool FPrinterInfo::appPrintableOffset(int32_t& left, int32_t& top) const {
    // Set first, so a failed lookup still leaves a zero offset.
    left = 0;
    top = 0;
    // Asks about the application's current printer, not the record held here, which may name
    // another.
    std::optional<platform::PrinterRecord> app = platform::printerDeviceDefaults();
    if (!app) return false;
    std::optional<platform::PrinterPage> page = platform::printerDirectory().page(*app);
    if (!page) return false;
    // Device pixels to 1/100 mm: 150 pixels at 600 dpi are 150 * 2540 / 600 = 635.
    left = platform::MulDiv(page->offsetX, 2540, page->dpiX);
    top = platform::MulDiv(page->offsetY, 2540, page->dpiY);
    return true;
}

bool FPrinterInfo::editProperties(QWidget* owner) {
    platform::PrinterDirectory& printers = platform::printerDirectory();
    std::optional<DeviceMode> driver = printers.defaultMode(record_.device);
    if (!driver) return false;
    // Both settings records have one size here, so the stored copy goes in whole.
    DeviceMode edited = record_.mode.value_or(*driver);
    // The dialog works on a copy, so a false result leaves the held settings unchanged.
    if (!printers.editSettings(record_.device, edited, owner)) return false;
    if (record_.mode) record_.mode = edited;
    return true;
}

bool FPrinterInfo::applyToApp(QWidget*) {
    if (!record_.mode) return false;
    platform::PrinterDirectory& printers = platform::printerDirectory();
    const auto papers = printers.papers(record_.device, record_.port);
    if (!papers) return false;
    // The corrections below go into this copy; the held record keeps the paper it had.
    DeviceMode handed = *record_.mode;
    const bool offered = std::any_of(papers->begin(), papers->end(), [&](const auto& paper) {
        return int16_t(paper.id) == handed.paperSize;
    });
    // An empty paper list gives nothing to choose from, so the settings are then handed over as
    // they are.
    if (!offered && !papers->empty()) {
        // A paper the printer lacks gives way to the printer's own defaults.
        handed.paperSize = int16_t(papers->front().id);
        if (std::optional<DeviceMode> driver = printers.defaultMode(record_.device)) {
            // Replaces the whole copy, orientation and the paper set just above included. The
            // first listed paper therefore stays only when the defaults cannot be read.
            handed = *driver;
            handed.fields |= platform::kDmPaperSize;
        }
    }
    platform::PrinterRecord app = record_;
    app.mode = handed;
    platform::selectPrinter(app);
    return true;
}
