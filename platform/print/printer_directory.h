#pragma once
// The printers the program can reach: the system's print queues and our own PDF printer. Tests
// install a fake directory; the application's current printer lives in app_printer.h.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/printer_record.h"

class QPrinter;
class QWidget;

namespace platform {

// The built-in printer that writes a PDF file (its port is the file).
inline constexpr const char* kPdfPrinterDevice = "Lumicraft PDF";
inline constexpr const char* kPdfPrinterDriver = "Lumicraft";
inline constexpr int32_t kPdfPrinterDpi = 600;

class PrinterDirectory {
  public:
    virtual ~PrinterDirectory() = default;
    // Every printer, the default one first.
    virtual std::vector<PrinterRecord> printers() = 0;
    // The papers a printer offers in its own order; none when it cannot say.
    virtual std::optional<std::vector<PrinterPaper>> papers(const std::string& device,
                                                            const std::string& port) = 0;
    // The printer's own default settings; none when the printer cannot be opened.
    virtual std::optional<DeviceMode> defaultMode(const std::string& device) = 0;
    // The page a printer prints for the settings; none without such a printer.
    virtual std::optional<PrinterPage> page(const PrinterRecord& printer) = 0;
    // The printer's settings dialog on `mode`; true when the user confirmed (mode changed).
    virtual bool editSettings(const std::string& device, DeviceMode& mode, QWidget* owner) = 0;
};

PrinterDirectory& printerDirectory();
// Replaces the directory (tests); null restores the system's.
void setPrinterDirectory(std::unique_ptr<PrinterDirectory> directory);

// Sets a printer up for a record: the queue of that name, or PDF output at 600 dpi for ours (its
// port names the file), with the record's paper and orientation.
void configurePrinter(QPrinter& printer, const PrinterRecord& record);

// True for our PDF printer while no file is named for it: the job asks the user for one, as a
// printer that writes files does.
bool needsOutputFileName(const PrinterRecord& record);

// The system's directory: print queues through Qt's printer information, then our PDF printer.
std::unique_ptr<PrinterDirectory> makeSystemPrinterDirectory();

}  // namespace platform
