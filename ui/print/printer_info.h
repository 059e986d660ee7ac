#pragma once
// A private copy of one printer's settings for the page setup: read from the application's
// printer, changed in paper and orientation, edited in the printer's own dialog, and handed back
// as the application's printer only when the user confirms.

#include <cstdint>
#include <string>

#include "platform/print/printer_record.h"

class QWidget;

class FPrinterInfo {
  public:
    bool loadAppPrinter();

    // The copy's paper number as a signed 16-bit value; -1 without one.
    int paperId() const;
    bool isPortrait() const;
    bool setOrientation(int orientation);
    bool setPaperId(int id);
    // The current paper's portrait size in 1/100 mm, from the printer's paper list.
    bool paperDimensions(int32_t& width, int32_t& height) const;
    // The unprintable margin of the application's current printer (not this copy) in 1/100 mm.
    bool appPrintableOffset(int32_t& left, int32_t& top) const;
    bool editProperties(QWidget* owner);
    bool applyToApp(QWidget* owner);

    const std::string& driverName() const { return record_.driver; }
    const std::string& deviceName() const { return record_.device; }
    const std::string& portName() const { return record_.port; }
    const platform::PrinterRecord& record() const { return record_; }

  private:
    platform::PrinterRecord record_;
};
