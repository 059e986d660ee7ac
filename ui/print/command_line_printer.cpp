#include "ui/print/command_line_printer.h"

#include "platform/docview/command_line_info.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"

std::optional<platform::PrinterRecord> commandLinePrinter(const CCommandLineInfo& line) {
    if (line.m_nShellCommand != CCommandLineInfo::FilePrintTo)
        return platform::printerDeviceDefaults();
    platform::PrinterDirectory& directory = platform::printerDirectory();
    for (platform::PrinterRecord printer : directory.printers()) {
        if (printer.device != line.m_strPrinterName) continue;
        // The driver named on the line is not looked at: the queue alone chooses the driver.
        if (printer.device == platform::kPdfPrinterDevice) {
            if (line.m_strPortName.empty()) return std::nullopt;
            printer.port = line.m_strPortName;
        }
        // The printer's own settings, as a device opened by its names alone has them.
        if (std::optional<platform::DeviceMode> mode = directory.defaultMode(printer.device))
            printer.mode = *mode;
        return printer;
    }
    return std::nullopt;
}
