#pragma once
// The page setup's picture of the layout: the tiled sheet, its seams and the image's place; on
// the option page also the frame line's width and, on a single sheet, the crop marks and texts.

#include <QWidget>
#include <functional>

class QPainter;

#include "app/native/page_setup_data.h"
#include "app/print/page_geometry.h"

class PageThumbnail : public QWidget {
  public:
    static constexpr int kControlId = 1547;
    explicit PageThumbnail(QWidget* parent = nullptr);
    // What to draw; `decorated` (the option page) draws the image's outline as wide as the frame
    // line and the print options around it.
    void setLayout(const PageSetupData& record, page_geometry::Size margins, bool decorated);
    // The sheet's rectangle in the widget (empty when the sheet area is).
    static QRect sheetRect(QSize client, page_geometry::Size area);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    // The image's edges in the widget; right and bottom lie just past its last pixels.
    struct Edges {
        int left, top, right, bottom;
    };
    // The marks and texts around the image on a sheet `sheetWidth` pixels wide; `scaled` turns
    // record lengths into widget pixels.
    void drawDecorations(QPainter& painter, Edges image, int sheetWidth,
                         const std::function<int(int64_t)>& scaled) const;

    PageSetupData record_;
    page_geometry::Size margins_;
    bool decorated_ = false;
};
