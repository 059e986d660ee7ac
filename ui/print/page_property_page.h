#pragma once
// What the two pages of the page setup sheet share: their copies of the record and the printer,
// the printer's unprintable margins, the paper list, the thumbnail and the image size text.

#include <QWidget>

#include "app/native/page_setup_data.h"
#include "app/print/page_geometry.h"
#include "ui/print/printer_info.h"

class QLabel;
class QLineEdit;
class FPrintPaperComboBox;
class PageThumbnail;

class PagePropertyPage : public QWidget {
  public:
    static constexpr int kPaperList = 1544;
    static constexpr int kImageSize = 1546;

    // Copies record and printer in, reads the margins and shows everything.
    void load(const PageSetupData& record, const FPrinterInfo& printer);
    // The page's record into `record`.
    virtual void store(PageSetupData& record) const;
    // Left and top from the preset, with the page's margins.
    void placeImage();

    const PageSetupData& record() const { return record_; }
    const FPrinterInfo& printer() const { return printer_; }

  protected:
    explicit PagePropertyPage(QWidget* parent);
    virtual void showValues() = 0;
    // The paper list, the thumbnail and the image size under the page's own controls.
    void addCommonRows(class QGridLayout* grid, int row);
    page_geometry::Image image() const;
    page_geometry::Size sheetArea() const;
    // The paper size from the printer copy, exchanged when it is landscape.
    void readPaper();
    void showPaperList(const std::string& previousDriver, const std::string& previousPort);
    void redraw();
    // An edit's whole millimetres (halves away from zero).
    static void showMillimetres(QLineEdit* edit, int32_t hundredths);
    static bool readNumber(const QLineEdit* edit, int32_t& value);

    PageSetupData record_;
    FPrinterInfo printer_;
    page_geometry::Size margins_;
    FPrintPaperComboBox* paperList_ = nullptr;
    PageThumbnail* thumbnail_ = nullptr;
    QLabel* imageSize_ = nullptr;
    bool loading_ = false;             // values the program writes itself are only clamped
    bool decoratedThumbnail_ = false;  // the thumbnail previews the print options
};
