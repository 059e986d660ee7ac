#pragma once
// The kaleidoscope dialog: the picture's thumbnail with the source wedge marked (colours inside
// it, inverted colours outside) and a dial; dragging in either turns the wedge, and the preview
// runs once at the release. Changing the divisions narrows or widens the wedge about its middle.

#include <QImage>
#include <QRect>

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<303>::dialogTable();

class FilterKaleidoscopeDlg : public FilterTableDialog<303> {
  public:
    static constexpr int kPictureFrameId = 3601;
    static constexpr int kDialFrameId = 3602;

    FilterKaleidoscopeDlg(CFilterDialog& command, std::span<int32_t> record,
                          QWidget* parent = nullptr);

    // The picture to mark, fitted into the picture square (at least 1 x 1); a null image
    // leaves the square in the face colour, and the square then turns the wedge as if a
    // square picture filled it.
    void setThumbnail(const QImage& picture);
    QRect pictureRect() const { return picture_; }
    QRect thumbnailRect() const { return thumbRect_; }
    QRect dialRect() const { return dial_; }

  protected:
    void onFieldChanged(const FilterField& field) override;
    void updateEnabling() override { update(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    float angle() const;
    void setAngle(float value);
    void turnFromPicture(QPoint at);
    void turnFromDial(QPoint at);

    QRect pictureFrame_, picture_, thumbRect_, dial_;
    QImage thumbnail_;
    float segmentAngle_ = 22.5f;
    int dragging_ = 0;  // 1 in the picture, 2 on the dial
};

// 360 / 2^divisions.
float kaleidoscopeSegment(int32_t divisions);
// The thumbnail with the wedge [angle, angle + segment) (degrees clockwise from up, taken
// modulo 360) in its colours and everything else inverted.
QImage markKaleidoscopeWedge(const QImage& thumbnail, float angle, float segment);
// A pixel's direction from the centre of a w x h area in degrees, 0 up, clockwise, with the
// shorter half-axis stretched to the longer one.
double kaleidoscopeDirection(int px, int py, int w, int h);
