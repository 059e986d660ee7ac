/*
 * Defines the dialog that previews a picture repeated inside itself, each copy smaller and turned
 * further. Its tables bind the sliders, edits and check box to the record, while the pane's mouse
 * handling writes the centre into fields 4 and 5. selfCopyOutlines is a plain function of the pane
 * side, picture size and record that returns the copies from the largest to the smallest.
 * drawSchematic paints them in that order, which both the white filling and the optional clipping
 * depend on.
 */
#include "ui/filter_dialogs/pads/self_copy_dialog.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cmath>

#include "filters/run/cfilter_dialog.h"
#include "filters/third/commands/filter_self_copy_command.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// No template of its own: the pane on the left, the values below it, the buttons on the right.
constexpr std::array<FilterControl, 16> kSelfCopyControls{{
    {K::DefaultButton, 1, 178, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 178, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 178, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 178, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 170, 7, 1, 158, nullptr},
    {K::Label, 3877, 7, 7, 100, 100, nullptr},
    {K::Check, 3876, 112, 7, 54, 10, "ｸﾘｯﾌﾟする"},
    {K::Label, -1, 8, 115, 40, 8, "縮小比率"},
    {K::Slider, 3871, 50, 114, 76, 10, nullptr},
    {K::Edit, 3870, 130, 113, 30, 13, nullptr},
    {K::Label, -1, 8, 131, 40, 8, "回転角度"},
    {K::Slider, 3873, 50, 130, 76, 10, nullptr},
    {K::Edit, 3872, 130, 129, 30, 13, nullptr},
    {K::Label, -1, 8, 147, 40, 8, "最小縮小率"},
    {K::Slider, 3875, 50, 146, 76, 10, nullptr},
    {K::Edit, 3874, 130, 145, 30, 13, nullptr},
}};
// Fields 4 and 5, the centre, have no control and are written by pointTo. The ranges are repeated
// as clamps in selfCopyOutlines.
constexpr std::array kSelfCopyFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 99, 3870, 3871, 2},
    // Three characters: below -99 only the slider reaches.
    FilterField{FilterFieldKind::Integer, 2, -359, 359, 3872, 3873, 3},
    FilterField{FilterFieldKind::Integer, 3, 0, 99, 3874, 3875, 2},
    FilterField{FilterFieldKind::Hidden, 4, 0, 100},
    FilterField{FilterFieldKind::Hidden, 5, 0, 100},
    FilterField{FilterFieldKind::Check, 6, 0, 1, 3876},
};
constexpr std::array<int32_t, 7> kSelfCopyDefaults{3870, 90, 10, 30, 50, 50, 0};

constexpr double kSelfCopyRadians = 0.017453292;

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<365>::dialogTable() {
    static const FilterDialogTable sheet{{365, 235, 172, kSelfCopyControls},
                                         {kSelfCopyDefaults, kSelfCopyFields}};
    return sheet;
}

std::vector<QPolygon> selfCopyOutlines(int side, int32_t width, int32_t height,
                                       std::span<const int32_t> record) {
    std::vector<QPolygon> out;
    // Slot 0 plus fields 1 to 6 are required; a shorter record gives an empty list.
    if (record.size() < 7) return out;
    // The copies are laid in the picture fitted into side - 1, placed where the pane puts it.
    const QRect placed = fitPictureInSquare(side, width, height);
    // One pixel less than the buffer, because a corner at offset side - 1 is the last visible
    // pixel: a square picture in side 100 spans 0..99.
    const QRect fitted = fitPictureInSquare(side - 1, width, height);
    const double w = fitted.width(), h = fitted.height();
    const double cx = w * std::clamp(record[4], 0, 100) / 100;
    const double cy = h * std::clamp(record[5], 0, 100) / 100;
    // Staying below 1 makes the scale shrink at each pass, which is what ends the loop.
    const double ratio = std::clamp(record[1], 1, 99) * 0.01;
    const double smallest = std::clamp(record[3], 0, 99) * 0.01;
    const int32_t angle = std::clamp(record[2], -359, 359);
    double s = ratio;
    // The first copy is drawn even if the ratio is under the smallest size. Ratio 0.9 with
    // smallest 0.3 gives 11 copies, as 0.9^11 is about 0.314 and 0.9^12 about 0.282. The 0.005
    // floor ends the loop when the smallest size is 0; at ratio 0.99 that is after 527 copies.
    for (int k = 1; k == 1 || (s >= smallest && s >= 0.005); ++k, s *= ratio) {
        // The turn adds up per copy: angle 10 puts copy 3 at -30 degrees, which is
        // counterclockwise because y grows downward.
        const double t = double(-k * angle) * kSelfCopyRadians;
        // Scaling about the centre keeps it fixed: width 100, centre 50 and scale 0.9 put the left
        // edge at 5 and the right at 95.
        const double left = cx - cx * s, top = cy - cy * s;
        const std::array<double, 8> corners{left,         top,         left + w * s, top,
                                            left + w * s, top + h * s, left,         top + h * s};
        QPolygon outline;
        for (size_t i = 0; i < corners.size(); i += 2) {
            const double dx = corners[i] - cx, dy = corners[i + 1] - cy;
            outline << QPoint(placed.left() + int(cx + dx * std::cos(t) - dy * std::sin(t)),
                              placed.top() + int(cy + dx * std::sin(t) + dy * std::cos(t)));
        }
        out.push_back(outline);
    }
    return out;
}

FilterSelfCopyDlg::FilterSelfCopyDlg(CFilterDialog& command, std::span<int32_t> record,
                                     QWidget* parent)
    : PicturePaneDialog(command, record, kPaneId, parent) {
    const auto* copy = dynamic_cast<const CFilterSelfCopy*>(&command);
    const RadialPreviewTarget target = copy ? copy->preview : RadialPreviewTarget{};
    // The raw size is kept by the pane as well, since drawSchematic passes it on to fit the copies
    // again.
    setPictureSize(target.width, target.height);
}

void FilterSelfCopyDlg::pointTo(QPoint at) {
    // Measured over the whole control, so a press in the margin beside the picture still changes
    // the value.
    const QPoint share = pane().percentInControl(at);
    currentRecord()[4] = share.x();
    currentRecord()[5] = share.y();
}

void FilterSelfCopyDlg::drawSchematic(QPainter& painter) const {
    painter.setPen(QPen(Qt::black, 1));
    // The white filling covers the part of the larger copies' outlines that lies under the current
    // one.
    painter.setBrush(Qt::white);
    const bool clip = record()[6] != 0;
    for (const QPolygon& outline :
         selfCopyOutlines(pane().side(), pane().sourceWidth, pane().sourceHeight, record())) {
        painter.drawPolygon(outline);
        // The region of a polygon leaves out its right and bottom edges: the next copy is cut
        // just inside this one's outline.
        if (clip) painter.setClipRegion(QRegion(outline), Qt::IntersectClip);
    }
}
