/*
 * Holds one process-wide printer choice, filled on first demand with the directory's first entry
 * and replaced by a selection. While the directory is empty nothing is stored, so each call asks
 * again.
 */
#include "platform/print/app_printer.h"

#include "platform/print/printer_directory.h"

namespace platform {

namespace {

std::optional<PrinterRecord>& current() {
    static std::optional<PrinterRecord> printer;
    return printer;
}

}  // namespace

std::optional<PrinterRecord> printerDeviceDefaults() {
    if (!current()) {
        std::vector<PrinterRecord> all = printerDirectory().printers();
        if (!all.empty()) current() = all.front();
    }
    return current();
}

void selectPrinter(const PrinterRecord& printer) {
    current() = printer;
}

void resetAppPrinter() {
    current().reset();
}

}  // namespace platform
