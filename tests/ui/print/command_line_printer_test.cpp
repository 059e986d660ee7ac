// The printer of a command-line print over a fake directory: the print-to form finds its printer
// by name with that printer's own settings (our PDF printer writes to the port named on the
// line); the plain print flag takes the application's printer.
#include <gtest/gtest.h>

#include "platform/docview/command_line_info.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "ui/print/command_line_printer.h"

namespace {

using platform::DeviceMode;
using platform::PrinterRecord;

// A queue "Office" (default, its own settings Letter landscape) and our PDF printer.
class LinePrinters final : public platform::PrinterDirectory {
  public:
    // Both records carry an empty DeviceMode and the PDF printer an empty port, so landscape
    // settings or an output path in a result must have come from defaultMode() or from the command
    // line.
    std::vector<PrinterRecord> printers() override {
        return {{"CUPS", "Office", "room 2", 1, DeviceMode{}},
                {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, "", 0, DeviceMode{}}};
    }
    std::optional<std::vector<platform::PrinterPaper>> papers(const std::string&,
                                                              const std::string&) override {
        return std::nullopt;
    }
    // A device that is not listed still gets an empty mode rather than nullopt, so the "Nobody"
    // and "office" cases have to fail on the name lookup, not on missing settings.
    std::optional<DeviceMode> defaultMode(const std::string& device) override {
        if (device == "Office")
            return DeviceMode{platform::kDmOrientation, platform::kDmOrientLandscape, 1, 0, 0};
        return DeviceMode{};
    }
    std::optional<platform::PrinterPage> page(const PrinterRecord&) override {
        return std::nullopt;
    }
    bool editSettings(const std::string&, DeviceMode&, QWidget*) override { return false; }
};

TEST(CommandLinePrinter, PrintToFindsItsPrinterByNameAndThePlainFlagTakesTheAppsPrinter) {
    // The fake goes in before the reset, so that a printer chosen earlier in the process does not
    // answer the plain print case.
    platform::setPrinterDirectory(std::make_unique<LinePrinters>());
    platform::resetAppPrinter();
    // Must stay equal to what defaultMode() returns for "Office"; the first case compares against
    // it.
    const DeviceMode letterLandscape{platform::kDmOrientation, platform::kDmOrientLandscape, 1, 0,
                                     0};
    struct Case {
        CCommandLineInfo::ShellCommand command;
        const char *printer, *port;
        std::optional<PrinterRecord> want;
        const char* why;
    } cases[] = {
        {CCommandLineInfo::FilePrintTo, "Office", "ignored",
         PrinterRecord{"CUPS", "Office", "room 2", 1, letterLandscape},
         "a queue keeps its own port and takes its own settings"},
        {CCommandLineInfo::FilePrintTo, platform::kPdfPrinterDevice, "/tmp/out.pdf",
         PrinterRecord{platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, "/tmp/out.pdf", 0,
                       DeviceMode{}},
         "our PDF printer writes to the port"},
        {CCommandLineInfo::FilePrintTo, platform::kPdfPrinterDevice, "", std::nullopt,
         "our PDF printer without a file to write"},
        {CCommandLineInfo::FilePrintTo, "Nobody", "lp9", std::nullopt, "no such printer"},
        {CCommandLineInfo::FilePrintTo, "office", "", std::nullopt, "names match exactly"},
        {CCommandLineInfo::FilePrint, "", "",
         PrinterRecord{"CUPS", "Office", "room 2", 1, DeviceMode{}},
         "the application's printer, the directory's default"},
    };
    // The plain print case runs last and wants an empty mode, so it also fails if an earlier
    // print-to leaves its landscape settings in the application's printer.
    for (const Case& c : cases) {
        CCommandLineInfo line;
        line.m_nShellCommand = c.command;
        line.m_strFileName = "a.zjx";
        line.m_strPrinterName = c.printer;
        // No record has this driver name, yet "Office" is expected back with "CUPS": the driver
        // comes from the directory's record, not from the line.
        line.m_strDriverName = "any driver";
        line.m_strPortName = c.port;
        // EXPECT rather than ASSERT, so a failing case still lets the others and the cleanup below
        // run.
        EXPECT_EQ(commandLinePrinter(line), c.want) << c.why;
    }
    platform::setPrinterDirectory(nullptr);
    platform::resetAppPrinter();
}

}  // namespace
