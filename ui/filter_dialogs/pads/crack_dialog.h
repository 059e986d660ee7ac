#pragma once
// The crack dialog: the amount of cracking on a slider, the transparency switch, and one to five
// start points shown as plus markers in a white pane. The add button puts a point at a random
// free place; a point is dragged with the mouse and removed by dragging it out of the pane (the
// last one removed comes back at the middle). The record's points change size, so the dialog
// keeps the tag, degree and transparency in its table record and the points beside it.

#include <QImage>
#include <QRect>
#include <vector>

#include "filters/third/commands/filter_crack_command.h"
#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<364>::dialogTable();

class FilterCrackDlg : public FilterTableDialog<364> {
  public:
    using Point = FilterCrack::Point;
    static constexpr int kPaneId = 3863;
    static constexpr int kAddId = 3864;
    static constexpr int kMaxPoints = 5;

    // `fields` is tag, degree, transparent; the dialog writes them into `crack` at each change
    // and edits `crack`'s points in place.
    FilterCrackDlg(CFilterDialog& command, std::span<int32_t> fields, CrackRecord& crack,
                   QWidget* parent = nullptr);

    // The points the picture last showed.
    static std::vector<Point>& lastPreviewedPoints();
    // The pane's white drawing square.
    QRect paneRect() const { return pane_; }
    // Where point i's marker is drawn, in dialog pixels.
    QPoint markerCentre(const Point& point) const;
    int hotPoint() const { return hot_; }

  protected:
    void previewIfChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void addPoint();
    void onResetPoints();
    void dropAt(QPoint at);
    void markHot(QPoint at);
    Point pointAt(QPoint at) const;
    void enableAdd();

    CrackRecord& crack_;
    QRect paneFrame_, pane_;
    int hot_ = -1;
    bool dragging_ = false;
};

// A plus-shaped marker of arm size `a` at `centre`: black outline, white inside.
void drawCrackMarker(QPainter& painter, QPoint centre, int a);
// The add button's picture: a size-2 marker on the face colour, 21 x 21.
QImage crackAddButtonImage();
