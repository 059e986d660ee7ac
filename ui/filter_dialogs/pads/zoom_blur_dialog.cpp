/*
 * Draws the zoom-blur pattern and keeps the angle within the range of the chosen mode. The record
 * is the single source: drawPad() paints from it, pointToDirection() writes the clear rate into
 * it, and onFieldChanged() corrects the angle in it. shownMode_ remembers the mode for which the
 * angle slider and edit were last set up, so a change of mode is noticed whether it comes from the
 * radio buttons or from a reset.
 */
#include "ui/filter_dialogs/pads/zoom_blur_dialog.h"

#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/controls/system_colors.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

constexpr int kZoomRadial = 0;
constexpr int kZoomCircular = 1;
constexpr int32_t kZoomAngleField = 5;
constexpr int32_t kZoomModeField = 4;

// No template of its own: the values on the left, the area beside them, the buttons right.
constexpr std::array<FilterControl, 19> kZoomControls{{
    {K::DefaultButton, 1, 189, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 189, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 188, 65, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 189, 103, 50, 13, kFilterResetText},
    {K::Separator, -1, 179, 7, 1, 110, nullptr},
    {K::Label, -1, 8, 9, 40, 8, "強さ"},
    {K::Edit, 3239, 54, 7, 27, 13, nullptr},
    {K::Slider, 3238, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 37, 44, 8, "中心ｸﾘｱ率"},
    {K::Edit, 3241, 54, 35, 27, 13, nullptr},
    {K::Slider, 3240, 7, 48, 75, 10, nullptr},
    {K::Label, -1, 8, 65, 20, 8, "精度"},
    {K::List, 3242, 30, 62, 51, 56, "低精度\n標準\n高精度"},
    {K::Radio, 3420, 8, 80, 38, 10, "放射状"},
    {K::Radio, 3421, 48, 80, 34, 10, "円状"},
    {K::Label, 3422, 8, 95, 40, 8, "角度"},
    {K::Edit, 3423, 54, 93, 27, 13, nullptr},
    {K::Slider, 3424, 7, 106, 75, 10, nullptr},
    {K::Label, 3243, 92, 7, 79, 79, nullptr},
}};

// Any angle of either mode passes the field; the record check and the edit hold it to the
// mode's own range.
constexpr std::array kZoomFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 100, 3239, 3238, 3},
    FilterField{FilterFieldKind::Integer, 2, 0, 100, 3241, 3240, 3},
    FilterField{FilterFieldKind::List, 3, 0, 2, 3242},
    FilterField{FilterFieldKind::Radio, kZoomModeField, 0, 1, 3420},
    FilterField{FilterFieldKind::Integer, kZoomAngleField, -45, 90, 3423, 3424, 3},
};
constexpr std::array<int32_t, 6> kZoomDefaults{3237, 50, 50, 1, 0, 0};

struct ZoomAngleRange {
    int32_t minimum, maximum;
    int editLimit;
};
// A mode other than circular counts as radial. The edit limit is the longest text in the range:
// two characters for 90, three for -45.
ZoomAngleRange zoomAngleRange(int32_t mode) {
    return mode == kZoomCircular ? ZoomAngleRange{1, 90, 2} : ZoomAngleRange{-45, 45, 3};
}

// Ties the angle to the mode, which the field's -45..90 cannot do. An angle of 60 passes there in
// either mode, but here only in circular; -10 passes only in radial. A record too short to hold an
// angle fails.
bool zoomAngleInRange(std::span<const int32_t> fields) {
    if (fields.size() <= size_t(kZoomAngleField)) return false;
    const ZoomAngleRange r = zoomAngleRange(fields[kZoomModeField]);
    return fields[kZoomAngleField] >= r.minimum && fields[kZoomAngleField] <= r.maximum;
}

constexpr double kZoomPi = 3.1415927;

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<262>::dialogTable() {
    static const FilterDialogTable sheet{{262, 246, 124, kZoomControls},
                                         {kZoomDefaults, kZoomFields, nullptr, &zoomAngleInRange}};
    return sheet;
}

// The full radius stops one pixel short of the edge. For a side of 79 it is 38.5, so a distance of
// 10 gives 25 after truncation, and 38.5 or more gives 100. A side of 2 or less has no radius and
// gives 100, which also avoids the division by zero.
int32_t zoomClearRateAt(double distance, int side) {
    const double radius = side * 0.5 - 1.0;
    if (radius <= 0.0) return 100;
    return static_cast<int32_t>(std::min(1.0, distance / radius) * 100.0);
}

// Needs all six fields in the record. Strength and clear rate are clamped here; mode and angle are
// used as they come.
QImage drawZoomPattern(int side, std::span<const int32_t> record) {
    QImage area = padBuffer(side);
    area.fill(platform::sysColor(platform::COLOR_WINDOW));
    QPainter p(&area);
    p.setPen(QPen(platform::sysColor(platform::COLOR_WINDOWTEXT), 1));
    p.setBrush(Qt::NoBrush);
    const int c = side / 2;
    const int32_t strength = std::clamp(record[1], 1, 100);
    const int32_t rate = std::clamp(record[2], 0, 100);
    const int32_t mode = record[kZoomModeField];
    const int32_t angle = record[kZoomAngleField];
    // The inverse of zoomClearRateAt(): a side of 80 at rate 50 gives 19.5, cut to a circle of 19
    // pixels.
    const int rc = static_cast<int>(rate * (side * 0.5 - 1.0) * 0.01);
    p.drawEllipse(QPoint(c, c), rc, rc);
    const int quarter = side / 4, half = std::max(1, side / 2);
    // From 2 chords at strength 1 to 11 at strength 100. In circular mode this is the only effect
    // of the strength.
    const int chords = (strength - 1) / 10 + 2;
    const auto stroke = [&](int x, int y) {
        const double fx = c - x, fy = c - y;
        const int r = static_cast<int>(std::hypot(fx, fy));
        // Points inside the clear circle get no stroke, which also keeps the length below from
        // going negative.
        if (r < rc) return;
        // Half the stroke's length, growing from zero at the clear circle. Integer steps run left
        // to right: with side 80, rc 19, r 39 and strength 50 it goes 20 * 20 / 40 = 10, then 5,
        // then 2.
        const int len = (r - rc) * quarter / half / 2 * strength / 100;
        const double t = std::atan2(fy, fx);
        if (mode == kZoomCircular) {
            // An arc about the centre through the point, `angle` degrees wide.
            const double own = std::atan2(double(y - c), double(x - c));
            // The arc is centred on the point's own direction, half the span to each side. At 90
            // degrees and strength 50 it is drawn as six chords of 15 degrees.
            const double span = angle * kZoomPi / 180.0;
            QPointF from(c + r * std::cos(own - span / 2), c + r * std::sin(own - span / 2));
            for (int k = 1; k <= chords; ++k) {
                const double a = own - span / 2 + span * k / chords;
                const QPointF to(c + r * std::cos(a), c + r * std::sin(a));
                p.drawLine(from.toPoint(), to.toPoint());
                from = to;
            }
            return;
        }
        // A stroke too short to draw still leaves a dot, so the grid stays visible near the clear
        // circle and at low strength.
        if (len == 0) {
            p.drawPoint(x, y);
            return;
        }
        // `t` points towards the centre, so subtracting starts the stroke at its outer end.
        QPointF at(x - len * std::cos(t), y - len * std::sin(t));
        if (angle == 0) {
            p.drawLine(at.toPoint(),
                       QPointF(x + len * std::cos(t), y + len * std::sin(t)).toPoint());
            return;
        }
        // Twisted: eight steps, each turned from the way to the centre where it starts.
        const double step = 2.0 * len / 8.0, twist = angle * kZoomPi / 180.0;
        // The eight steps add up to 2 * len, the length of the untwisted stroke.
        for (int k = 0; k < 8; ++k) {
            const double way = std::atan2(c - at.y(), c - at.x()) - twist;
            const QPointF next(at.x() + step * std::cos(way), at.y() + step * std::sin(way));
            p.drawLine(at.toPoint(), next.toPoint());
            at = next;
        }
    };
    for (int m = -(half / 32); m <= half / 32; ++m)
        for (int n = -(half / 8); n <= half / 8; ++n) {
            stroke(c + 8 * n, c + 32 * m);
            stroke(c + 32 * m, c + 8 * n);
        }
    // The shaded top and left edges come last so that no stroke covers them.
    p.setPen(QPen(platform::sysColor(platform::COLOR_BTNSHADOW), 1));
    p.drawLine(0, 0, side - 1, 0);
    p.drawLine(0, 0, 0, side - 1);
    return area;
}

FilterDashDlg::FilterDashDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent)
    : DirectionPadDialog(command, record, kAreaId, parent) {
    // Sets the mode's own limits on controls that the field table gives the wide -45..90 range.
    setUpAngleControls();
}

void FilterDashDlg::setUpAngleControls() {
    const int32_t mode = record()[kZoomModeField];
    const ZoomAngleRange range = zoomAngleRange(mode);
    const int32_t angle = record()[kZoomAngleField];
    // Recorded here, so each path that sets up the controls also marks the mode as shown.
    shownMode_ = mode;
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, 3424))) {
        slider->minimum = range.minimum;
        slider->maximum = range.maximum;
        // Only the slider's copy is clamped; the record keeps its angle.
        slider->value[0] = std::clamp(angle, range.minimum, range.maximum);
        slider->update();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, 3423))) {
        // The text first: a shorter limit would cut the old text and store the cut value.
        setItemInt(3423, angle);
        edit->setMaxLength(range.editLimit);
    }
}

void FilterDashDlg::onFieldChanged(const FilterField& field) {
    if (field.index == kZoomModeField) {
        // Choosing the mode already shown must not reset the angle: a circular 60 stays 60.
        if (record()[kZoomModeField] == shownMode_) return;
        // Radial comes back plain; circular always starts at 45.
        currentRecord()[kZoomAngleField] = record()[kZoomModeField] == kZoomCircular ? 45 : 0;
        // Follows the new angle, because it reads the record. Before it, a radial -30 would be
        // shown under circular limits.
        setUpAngleControls();
    } else if (field.index == kZoomAngleField) {
        const ZoomAngleRange range = zoomAngleRange(record()[kZoomModeField]);
        int32_t& angle = currentRecord()[kZoomAngleField];
        // Narrows what the wide field range let through: 60 typed in radial mode becomes 45, and 0
        // in circular becomes 1. The slider is then set from the corrected value.
        angle = std::clamp(angle, range.minimum, range.maximum);
        if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, 3424))) {
            slider->value[0] = angle;
            slider->update();
        }
    }
    // The pattern follows every value.
    update(padRect());
}

void FilterDashDlg::updateEnabling() {
    // Reset (or a loaded block) may bring the other mode: its angle controls follow.
    if (record()[kZoomModeField] != shownMode_) setUpAngleControls();
    DirectionPadDialog::updateEnabling();
}

// Only the distance counts, not the direction. The width serves as the side, so the pad has to be
// square.
void FilterDashDlg::pointToDirection(QPoint at) {
    const QPoint c = padCentrePoint();
    const double distance = std::hypot(double(at.x() - c.x()), double(at.y() - c.y()));
    currentRecord()[2] = zoomClearRateAt(distance, padRect().width());
}

QImage FilterDashDlg::drawPad(int side) const {
    return drawZoomPattern(side, record());
}
