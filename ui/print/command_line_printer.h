#pragma once
// The printer a print from the command line goes to: the print-to form names it (our PDF printer
// then writes the named port's file); the plain print flag takes the application's printer.

#include <optional>

#include "platform/print/printer_record.h"

class CCommandLineInfo;

// None when the named printer is not in the directory or there is no printer at all.
std::optional<platform::PrinterRecord> commandLinePrinter(const CCommandLineInfo& line);
