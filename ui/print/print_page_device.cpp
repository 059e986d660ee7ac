/*
 * Carries a print job's pages to a QPrinter or to pictures in memory behind one interface. The
 * caller runs startDoc, then startPage, painting and endPage for each page, and closes with endDoc
 * or abortDoc. Opening goes through a replaceable function, so a test can put its own device in
 * place of the printer.
 */
#include "ui/print/print_page_device.h"

#include <QPrinter>
#include <algorithm>

#include "platform/print/printer_directory.h"

namespace {

// A function's static is built on first use, so an opener may be set even during static
// initialisation elsewhere.
PrintDeviceOpener& installedOpener() {
    static PrintDeviceOpener opener;
    return opener;
}

}  // namespace

std::unique_ptr<PrintPageDevice> openPrintDevice(const platform::PrinterRecord& record,
                                                 const QString& outputFile, int copies,
                                                 bool collate) {
    if (installedOpener()) return installedOpener()(record, outputFile, copies, collate);
    auto device = std::make_unique<PrinterPageDevice>(record, outputFile, copies, collate);
    if (!device->isValid()) return nullptr;
    return device;
}

void setPrintDeviceOpener(PrintDeviceOpener opener) {
    installedOpener() = std::move(opener);
}

PrinterPageDevice::PrinterPageDevice(const platform::PrinterRecord& record,
                                     const QString& outputFile, int copies, bool collate) {
    const auto page = platform::printerDirectory().page(record);
    // Leaves valid_ false and printer_ null; openPrintDevice then returns null, and startDoc
    // refuses before touching the printer.
    if (!page) return;
    page_ = *page;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    platform::configurePrinter(*printer_, record);
    // Comes after configurePrinter, so a given file has the last word on where the output goes.
    if (!outputFile.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(outputFile);
    }
    printer_->setCopyCount(std::max(1, copies));
    printer_->setCollateCopies(collate);
    valid_ = true;
}

PrinterPageDevice::~PrinterPageDevice() {
    if (painter_.isActive()) painter_.end();
}

bool PrinterPageDevice::startDoc(const QString& jobName) {
    if (!valid_) return false;
    printer_->setDocName(jobName);
    begun_ = painter_.begin(printer_.get());
    return begun_;
}

bool PrinterPageDevice::startPage() {
    if (!begun_) return false;
    // The painter opens the first page itself.
    if (!firstPage_ && !printer_->newPage()) return false;
    firstPage_ = false;
    // One painter serves the whole job, so a transform or clip left from the page before would
    // carry over.
    painter_.resetTransform();
    painter_.setClipping(false);
    // The rendered pixels reach the file as they are.
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    return true;
}

bool PrinterPageDevice::endDoc() {
    if (!begun_) return false;
    begun_ = false;
    return painter_.end();
}

void PrinterPageDevice::abortDoc() {
    if (!begun_) return;
    begun_ = false;
    // Aborts before the painter ends, because ending the painter finishes the document.
    printer_->abort();
    painter_.end();
}

bool ImagePageDevice::startPage() {
    if (!started_) return false;
    current_ = QImage(page_.width, page_.height, QImage::Format_RGB888);
    // The image is null when the page size is not positive or memory runs out.
    if (current_.isNull()) return false;
    current_.fill(Qt::white);
    if (!painter_.begin(&current_)) return false;
    // With offsets 50 and 40, the caller's point (0, 0) lands on paper pixel (50, 40).
    painter_.translate(page_.offsetX, page_.offsetY);
    return true;
}

bool ImagePageDevice::endPage() {
    // Painting stops before the picture is stored. The next startPage gives current_ a new image,
    // so the stored page is not painted over.
    painter_.end();
    pages->push_back(current_);
    return true;
}
