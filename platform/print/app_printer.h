#pragma once
// The application's current printer: the default printer until the page setup or the print
// dialog selects another.

#include <optional>

#include "platform/print/printer_record.h"

namespace platform {

// The current printer (read from the directory's default on first use); none without printers.
std::optional<PrinterRecord> printerDeviceDefaults();
// Makes `printer` the application's printer.
void selectPrinter(const PrinterRecord& printer);
// Forgets the current printer, so the next ask reads the default again (tests).
void resetAppPrinter();

}  // namespace platform
