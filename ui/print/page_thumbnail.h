#pragma once
// The page setup's picture of the layout: the tiled sheet, its seams and the image's place.

#include <QWidget>

#include "app/native/page_setup_data.h"
#include "app/print/page_geometry.h"

class PageThumbnail : public QWidget {
  public:
    static constexpr int kControlId = 1547;
    explicit PageThumbnail(QWidget* parent = nullptr);
    // What to draw; the option page draws the image's outline as wide as the frame line.
    void setLayout(const PageSetupData& record, page_geometry::Size margins, bool framedOutline);
    // The sheet's rectangle in the widget (empty when the sheet area is).
    static QRect sheetRect(QSize client, page_geometry::Size area);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    PageSetupData record_;
    page_geometry::Size margins_;
    bool framedOutline_ = false;
};
