#pragma once
// The print preview: takes the image view's place in its child frame with bar 147 above the page,
// shows one tile of the document's page setup at a time or the whole tiled area, zooms by the
// bar's list and draws each page with the layout, image and decoration routines of printing.

#include <QPointer>
#include <QWidget>

#include "app/native/page_setup_data.h"
#include "platform/print/printer_record.h"
#include "ui/print/preview_zoom.h"

class CZudView;
class QComboBox;
class QMdiSubWindow;
class QPushButton;
class PreviewPageArea;

class FZudPreviewView : public QWidget {
  public:
    static constexpr int kBarTemplate = 147;
    static constexpr int kZoomList = 1710;
    static constexpr int kPreviousPage = 1711;
    static constexpr int kToggle = 1712;
    static constexpr int kPageSetup = 1713;
    static constexpr int kNextPage = 1715;
    static constexpr int kClose = 58112;
    static constexpr int kPrint = 58116;

    // A preview of `view` on the printer's page; the parent holds it (null: a window of its own).
    FZudPreviewView(CZudView& view, const platform::PrinterPage& page, QWidget* parent);
    ~FZudPreviewView() override;

    // Starts the preview in the view's frame: false (with the failure message) without a
    // printer's page or a frame to show it in.
    static bool start(CZudView& view);
    // The preview showing in place of `view`, if any.
    static FZudPreviewView* of(const CZudView& view);

    void previousTile();
    void nextTile();
    void toggleSinglePage();
    // A row of the zoom list chosen (anything outside 0..8 is the whole page).
    void selectZoom(int row);
    // The page-setup button after OK: the new record and printer page take effect.
    void applyNewSetup(const PageSetupData& record);
    void onPageSetup();
    void onPrint();
    // Closes the preview and gives the frame back to the view.
    void endPreview();

    bool singlePage() const { return singlePage_; }
    int32_t tile() const { return tile_; }
    int zoomChoice() const { return zoomChoice_; }
    const PageSetupData& pageSetup() const { return record_; }
    const preview_zoom::ScaledPage& scaledPage() const { return scaled_; }
    // The status bar's text (also shown in the main window's status bar).
    const QString& statusText() const { return statusText_; }
    // The last reduced-zoom message; empty when none was shown.
    const QString& lastZoomMessage() const { return zoomMessage_; }
    QWidget& pageArea() const;
    // The page's inner rectangle in the page area's viewport (scroll position considered).
    QRect innerPageRect() const;

    // Draws the page as the page area shows it.
    void drawPage(QPainter& painter, const QRect& visible);

  private:
    void buildBar();
    preview_zoom::Size unscaledSize() const;
    // Recomputes the scaled page; `tell` shows the reduced-zoom message when it applies.
    void applyZoom(bool tell);
    void updateControls();
    void displayPageNumber();
    void drawTileSeams(QPainter& painter, const QRect& inner) const;
    // Printer pixels of the shown area to viewport pixels.
    int32_t toScreenX(int32_t x) const;
    int32_t toScreenY(int32_t y) const;

    CZudView& view_;
    platform::PrinterPage page_;
    PageSetupData record_;
    bool singlePage_ = true;
    int32_t tile_ = 0;
    int zoomChoice_ = preview_zoom::kWholePage;
    preview_zoom::ScaledPage scaled_;
    QString statusText_;
    QString zoomMessage_;
    // Widgets of the frame hidden while the preview shows.
    std::vector<QPointer<QWidget>> hidden_;
    // The document window maximised for the preview, restored when it ends.
    QPointer<QMdiSubWindow> grownFrame_;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* toggle_ = nullptr;
    QComboBox* zoomList_ = nullptr;
    QPushButton* print_ = nullptr;
    PreviewPageArea* area_ = nullptr;
};

// A length or coordinate of printer pixels in the preview's screen pixels: screen dpi over printer
// dpi, then the page ratio, rounded to nearest (negative values too).
int32_t previewScreenLength(int32_t printerPixels, int32_t screenDpi, int32_t printerDpi,
                            preview_zoom::Ratio ratio);
