#pragma once
// Where a print job's pages go: a printer, or pictures in memory for tests. Between startPage
// and endPage the painter's origin is the printable area's corner, one unit a printer pixel.

#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/print/printer_record.h"

class QPrinter;

class PrintPageDevice {
  public:
    virtual ~PrintPageDevice() = default;
    // Resolution, whole paper and the printable area's offset, in device pixels.
    virtual platform::PrinterPage page() const = 0;
    virtual bool startDoc(const QString& jobName) = 0;
    virtual bool startPage() = 0;
    virtual QPainter& painter() = 0;
    virtual bool endPage() = 0;
    virtual bool endDoc() = 0;
    // Drops the job: nothing more reaches the printer.
    virtual void abortDoc() = 0;
};

// A printer of the directory (our PDF printer writes its port's file).
class PrinterPageDevice final : public PrintPageDevice {
  public:
    // A non-empty output file takes the pages as PDF whatever the printer.
    explicit PrinterPageDevice(const platform::PrinterRecord& record,
                               const QString& outputFile = {}, int copies = 1, bool collate = true);
    ~PrinterPageDevice() override;
    // False when the printer is not there.
    bool isValid() const { return valid_; }
    platform::PrinterPage page() const override { return page_; }
    bool startDoc(const QString& jobName) override;
    bool startPage() override;
    QPainter& painter() override { return painter_; }
    bool endPage() override { return true; }
    bool endDoc() override;
    void abortDoc() override;

  private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    platform::PrinterPage page_;
    bool valid_ = false;
    bool begun_ = false;
    bool firstPage_ = true;
};

// Each page a white RGB picture of the paper; the painter is moved to the printable corner.
class ImagePageDevice final : public PrintPageDevice {
  public:
    explicit ImagePageDevice(const platform::PrinterPage& page) : page_(page) {}
    // The pages go to `sink`, which outlives the device.
    ImagePageDevice(const platform::PrinterPage& page, std::shared_ptr<std::vector<QImage>> sink)
        : pages(std::move(sink)), page_(page) {}
    platform::PrinterPage page() const override { return page_; }
    bool startDoc(const QString&) override { return started_ = true; }
    bool startPage() override;
    QPainter& painter() override { return painter_; }
    bool endPage() override;
    bool endDoc() override { return true; }
    void abortDoc() override { aborted = true; }

    std::shared_ptr<std::vector<QImage>> pages = std::make_shared<std::vector<QImage>>();
    bool aborted = false;

  private:
    platform::PrinterPage page_;
    QPainter painter_;
    QImage current_;
    bool started_ = false;
};

// A null result when the printer is not there.
using PrintDeviceOpener = std::function<std::unique_ptr<PrintPageDevice>(
    const platform::PrinterRecord& record, const QString& outputFile, int copies, bool collate)>;
std::unique_ptr<PrintPageDevice> openPrintDevice(const platform::PrinterRecord& record,
                                                 const QString& outputFile = {}, int copies = 1,
                                                 bool collate = true);
// Replaces the printers' devices (tests); null restores them.
void setPrintDeviceOpener(PrintDeviceOpener opener);
