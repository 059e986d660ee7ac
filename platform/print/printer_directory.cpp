/*
 * Lists the system's print queues together with a built-in PDF printer, and converts between
 * stored printer records and Qt's printer and page objects. A record's mode reaches a QPrinter
 * through configurePrinter, which serves both the measuring of a queue's page and the settings
 * dialog; modeOf brings the dialog's result back. The PDF printer is recognised by its device name
 * alone and answers without a system lookup. One process-wide directory, created on first request,
 * serves the callers.
 */
#include "platform/print/printer_directory.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace platform {

namespace {

// The PDF printer's papers, A4 first.
constexpr QPageSize::PageSizeId kPdfPapers[] = {
    QPageSize::A4,    QPageSize::A3,     QPageSize::A5,    QPageSize::JisB4,
    QPageSize::JisB5, QPageSize::Letter, QPageSize::Legal, QPageSize::Postcard,
};

// Letter's width of 215.9 mm becomes 2159. The int16_t result limits a length to 3276.7 mm.
int16_t tenthsMm(qreal millimetres) {
    return int16_t(std::lround(millimetres * 10));
}

// The shorter side is stored as the width, whichever way round the size was given, because
// orientation travels separately in the mode. The Windows paper number is 0 for a size that has
// none.
PrinterPaper paperOf(const QPageSize& size) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return {size.name().toStdString(), tenthsMm(std::min(mm.width(), mm.height())),
            tenthsMm(std::max(mm.width(), mm.height())), uint16_t(size.windowsId())};
}

// The paper number wins when its field bit is set and it is positive. A number Qt does not know
// gives an invalid size and falls through to the measurements, where a width of 2100 and a length
// of 2970 mean 210 x 297 mm; without both of those the paper is A4. Orientation is not applied
// here.
QPageSize pageSizeOf(const DeviceMode& mode) {
    if ((mode.fields & kDmPaperSize) != 0 && mode.paperSize > 0) {
        QPageSize size(QPageSize::id(int(mode.paperSize)));
        if (size.isValid()) return size;
    }
    if (mode.paperLength > 0 && mode.paperWidth > 0)
        return QPageSize(QSizeF(mode.paperWidth / 10.0, mode.paperLength / 10.0),
                         QPageSize::Millimeter);
    return QPageSize(QPageSize::A4);
}

QPageLayout::Orientation orientationOf(const DeviceMode& mode) {
    return mode.orientation == kDmOrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

DeviceMode modeOf(const QPageLayout& layout) {
    DeviceMode mode;
    mode.orientation =
        layout.orientation() == QPageLayout::Landscape ? kDmOrientLandscape : kDmOrientPortrait;
    mode.paperSize = int16_t(layout.pageSize().windowsId());
    return mode;
}

bool isPdfPrinter(const std::string& device) {
    return device == kPdfPrinterDevice;
}

}  // namespace

bool needsOutputFileName(const PrinterRecord& record) {
    return isPdfPrinter(record.device) && record.port.empty();
}

void configurePrinter(QPrinter& printer, const PrinterRecord& record) {
    if (isPdfPrinter(record.device)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(kPdfPrinterDpi);
        // Puts the origin at the paper's corner, in agreement with the zero offsets page() reports
        // for this printer.
        printer.setFullPage(true);
        printer.setOutputFileName(QString::fromStdString(record.port));
    } else {
        printer.setPrinterName(QString::fromStdString(record.device));
    }
    // Paper and orientation follow the choice of printer, since choosing a queue can replace the
    // page size with one of its own.
    const DeviceMode mode = record.mode.value_or(DeviceMode{});
    printer.setPageSize(pageSizeOf(mode));
    printer.setPageOrientation(orientationOf(mode));
}

namespace {

class SystemPrinterDirectory final : public PrinterDirectory {
  public:
    std::vector<PrinterRecord> printers() override {
        std::vector<PrinterRecord> all;
        const QPrinterInfo defaultInfo = QPrinterInfo::defaultPrinter();
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            // For a queue the port field carries its location; the code here treats a port as a
            // file name only for the PDF printer.
            PrinterRecord record{"CUPS", info.printerName().toStdString(),
                                 info.location().toStdString(), 0, DeviceMode{}};
            record.mode->paperSize = int16_t(info.defaultPageSize().windowsId());
            if (info.printerName() == defaultInfo.printerName()) {
                record.defaultFlag = 1;
                // The default queue goes to the front because printerDeviceDefaults takes the
                // first entry. When the system names no default, the queues keep their order and
                // none is flagged.
                all.insert(all.begin(), record);
            } else {
                all.push_back(record);
            }
        }
        // The flag is worked out before the record is added, so the PDF printer becomes the
        // default exactly when there are no queues.
        all.push_back({kPdfPrinterDriver, kPdfPrinterDevice, "", uint16_t(all.empty() ? 1 : 0),
                       DeviceMode{}});
        return all;
    }

    std::optional<std::vector<PrinterPaper>> papers(const std::string& device,
                                                    const std::string&) override {
        std::vector<PrinterPaper> list;
        if (isPdfPrinter(device)) {
            for (QPageSize::PageSizeId id : kPdfPapers) list.push_back(paperOf(QPageSize(id)));
            return list;
        }
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(device));
        // An unknown queue gives no value, while a known queue that reports no sizes gives an
        // empty list.
        if (info.isNull()) return std::nullopt;
        for (const QPageSize& size : info.supportedPageSizes()) list.push_back(paperOf(size));
        return list;
    }

    std::optional<DeviceMode> defaultMode(const std::string& device) override {
        if (isPdfPrinter(device)) return DeviceMode{};
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(device));
        if (info.isNull()) return std::nullopt;
        DeviceMode mode;
        mode.paperSize = int16_t(info.defaultPageSize().windowsId());
        return mode;
    }

    std::optional<PrinterPage> page(const PrinterRecord& record) override {
        if (!isPdfPrinter(record.device) &&
            QPrinterInfo::printerInfo(QString::fromStdString(record.device)).isNull())
            return std::nullopt;
        const DeviceMode mode = record.mode.value_or(DeviceMode{});
        if (isPdfPrinter(record.device)) {
            // The paper at 600 dpi to the nearest pixel, printable to its edges.
            QSizeF mm = pageSizeOf(mode).size(QPageSize::Millimeter);
            // pageSizeOf returns the paper without regard to orientation, so the sides are swapped
            // here, before the conversion to pixels.
            if (mode.orientation == kDmOrientLandscape) mm.transpose();
            auto pixels = [](qreal length) {
                // Upright A4 is 210 / 25.4 * 600 = 4960.6, so 4961 pixels wide, and 297 mm gives
                // 7016 high.
                return int32_t(std::lround(length / 25.4 * kPdfPrinterDpi));
            };
            return PrinterPage{
                kPdfPrinterDpi, kPdfPrinterDpi, pixels(mm.width()), pixels(mm.height()), 0, 0};
        }
        QPrinter printer(QPrinter::HighResolution);
        configurePrinter(printer, record);
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
        // The last two values are the unprintable left and top margins, measured between the
        // corners of the paper and the printable area.
        return PrinterPage{printer.logicalDpiX(),
                           printer.logicalDpiY(),
                           int32_t(std::lround(paper.width())),
                           int32_t(std::lround(paper.height())),
                           int32_t(std::lround(printable.left() - paper.left())),
                           int32_t(std::lround(printable.top() - paper.top()))};
    }

    // The dialog works on a temporary QPrinter, so cancelling leaves the caller's mode untouched.
    bool editSettings(const std::string& device, DeviceMode& mode, QWidget* owner) override {
        QPrinter printer(QPrinter::HighResolution);
        configurePrinter(printer, PrinterRecord{"", device, "", 0, mode});
        QPageSetupDialog dialog(&printer, owner);
        if (dialog.exec() != QDialog::Accepted) return false;
        const DeviceMode chosen = modeOf(printer.pageLayout());
        mode.orientation = chosen.orientation;
        mode.paperSize = chosen.paperSize;
        // Clears the old measurements so that a former custom size cannot outlive the newly chosen
        // paper.
        mode.paperLength = 0;
        mode.paperWidth = 0;
        // Without the paper bit pageSizeOf would ignore the number just stored; the other field
        // bits stay as they were.
        mode.fields |= kDmOrientation | kDmPaperSize;
        return true;
    }
};

std::unique_ptr<PrinterDirectory>& installed() {
    static std::unique_ptr<PrinterDirectory> directory;
    return directory;
}

}  // namespace

std::unique_ptr<PrinterDirectory> makeSystemPrinterDirectory() {
    return std::make_unique<SystemPrinterDirectory>();
}

PrinterDirectory& printerDirectory() {
    if (!installed()) installed() = makeSystemPrinterDirectory();
    return *installed();
}

// Takes ownership and destroys the previous directory, so references obtained earlier from
// printerDirectory() must not be used afterwards. After null, the next request builds the system
// directory.
void setPrinterDirectory(std::unique_ptr<PrinterDirectory> directory) {
    installed() = std::move(directory);
}

}  // namespace platform
