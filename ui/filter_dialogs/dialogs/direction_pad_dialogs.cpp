#include "ui/filter_dialogs/dialogs/direction_pad_dialogs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 6> kEmbossControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 63, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 69, nullptr},
    {K::Label, 3208, 12, 7, 69, 69, "方向"},
}};
constexpr std::array kEmbossFields{
    FilterField{FilterFieldKind::Hidden, 1, 0, 7},  // direction, on the pad
};
constexpr std::array<int32_t, 2> kEmbossDefaults{3207, 7};

constexpr std::array<FilterControl, 13> kLightAndShadowControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 112, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 118, nullptr},
    {K::Label, -1, 8, 9, 37, 8, "高さ"},
    {K::Edit, 3193, 54, 7, 27, 13, nullptr},
    {K::Slider, 3192, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 37, 37, 8, "光の強さ"},
    {K::Edit, 3195, 54, 35, 27, 13, nullptr},
    {K::Slider, 3194, 7, 48, 75, 10, nullptr},
    {K::Label, -1, 8, 64, 37, 8, "光源"},
    {K::Label, 3196, 27, 74, 50, 50, "光源"},
}};
constexpr std::array kLightAndShadowFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 10, 3193, 3192, 2},   // height
    FilterField{FilterFieldKind::Integer, 2, 1, 100, 3195, 3194, 3},  // light strength
    FilterField{FilterFieldKind::Hidden, 3, 0, 3},                    // light source, on the pad
};
constexpr std::array<int32_t, 4> kLightAndShadowDefaults{3191, 5, 50, 0};

// atan2(cy - py, cx - px) in degrees, 0..360, with pi as a single.
double padPointerDegrees(int cx, int cy, int px, int py) {
    const double t = std::atan2(static_cast<double>(cy - py), static_cast<double>(cx - px)) *
                     180.0 / static_cast<double>(3.1415927f);
    return t < 0.0 ? t + 360.0 : t;
}

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<254>::dialogTable() {
    static const FilterDialogTable sheet{{254, 155, 83, kEmbossControls},
                                         {kEmbossDefaults, kEmbossFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<253>::dialogTable() {
    static const FilterDialogTable sheet{{253, 155, 132, kLightAndShadowControls},
                                         {kLightAndShadowDefaults, kLightAndShadowFields}};
    return sheet;
}

int32_t embossPointToDirection(int cx, int cy, int px, int py) {
    const double t = padPointerDegrees(cx, cy, px, py);
    int32_t g = (1 + static_cast<int32_t>(std::floor(t / 22.5))) / 2;
    if (g == 8) g = 0;
    const int32_t direction = g - 2;
    return direction < 0 ? direction + 8 : direction;
}

int32_t shadingPointToDirection(int cx, int cy, int px, int py) {
    return std::clamp(static_cast<int32_t>(padPointerDegrees(cx, cy, px, py) / 90.0), 0, 3);
}

FilterDirectionPadDialog::FilterDirectionPadDialog(CFilterDialog& command,
                                                   const FilterDialogTable& sheet,
                                                   std::span<int32_t> record,
                                                   std::span<int32_t> lastPreviewed, int padId,
                                                   size_t directionField, QWidget* parent)
    : FilterParamDialog(command, sheet, record, lastPreviewed, parent),
      last_(lastPreviewed),
      directionField_(directionField),
      timer_([this] { fire(); }) {
    // The static only lends its rectangle; the dialog draws the pad there.
    if (QWidget* pad = dialogItem(*this, padId)) {
        padRect_ = pad->geometry();
        pad->hide();
    }
}

void FilterDirectionPadDialog::previewIfChanged() {
    if (timer_.isActive() || !previewOn() || dragging_) return;
    if (std::ranges::equal(record(), last_)) return;
    timer_.start(kPreviewDelayMs);
}

void FilterDirectionPadDialog::fire() {
    timer_.stop();
    // The box switched off meanwhile: its own takeback stands.
    if (!previewOn()) return;
    std::ranges::copy(record(), last_.begin());
    applyRecord(true);
}

void FilterDirectionPadDialog::done(int result) {
    // OK while a preview waits: the picture is brought to the record now.
    const bool waiting = timer_.isActive();
    timer_.stop();
    if (result == QDialog::Accepted && waiting && previewOn()) {
        std::ranges::copy(record(), last_.begin());
        applyRecord(true);
    }
    FilterParamDialog::done(result);
}

void FilterDirectionPadDialog::setDirectionAt(QPoint at) {
    currentRecord()[directionField_] = pointToDirection(at.x(), at.y());
    update(padRect_);
}

void FilterDirectionPadDialog::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !padRect_.contains(at)) {
        FilterParamDialog::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    setDirectionAt(at);
}

void FilterDirectionPadDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    if (event->buttons() & Qt::LeftButton) {
        setDirectionAt(event->position().toPoint());
        return;
    }
    // The release went elsewhere: the drag ends where the needle stands.
    dragging_ = false;
    last_[0] = 0;
    update(padRect_);
    previewIfChanged();
}

void FilterDirectionPadDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    setDirectionAt(event->position().toPoint());
    last_[0] = 0;
    previewIfChanged();
}

void FilterDirectionPadDialog::paintEvent(QPaintEvent* event) {
    FilterParamDialog::paintEvent(event);
    if (padRect_.isEmpty()) return;
    const int padSize = std::min(padRect_.width(), padRect_.height());
    const QPoint c = padRect_.center();
    const QRect square(c.x() - padSize / 2, c.y() - padSize / 2, padSize, padSize);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath disc;
    disc.addEllipse(square);
    painter.setClipPath(disc);
    painter.fillRect(square, palette().button());
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.setBrush(palette().base());
    painter.drawEllipse(square.adjusted(0, 0, -1, -1));
    const auto pointAt = [&](double degrees, double reach) {
        const double a = degrees * 3.14159265358979 / 180.0;
        return QPointF(c.x() + reach * padSize * std::sin(a),
                       c.y() - reach * padSize * std::cos(a));
    };
    const QColor ink = palette().color(QPalette::WindowText);
    for (int k = 0; k < tickCount(); ++k) {
        const QPointF tick = pointAt(firstTickDegrees() + k * 360.0 / tickCount(), 0.47);
        painter.fillRect(QRectF(tick.x() - 1.5, tick.y() - 1.5, 3, 3), ink);
    }
    painter.setPen(QPen(ink, 2));
    painter.drawLine(QPointF(c), pointAt(needleDegrees(), 0.45));
}

int32_t FilterEmbossDlg::pointToDirection(int px, int py) const {
    return embossPointToDirection(padCentre().x(), padCentre().y(), px, py);
}

double FilterEmbossDlg::needleDegrees() const {
    return 45.0 * record()[1];
}

int32_t FilterLightAndShadowDlg::pointToDirection(int px, int py) const {
    return shadingPointToDirection(padCentre().x(), padCentre().y(), px, py);
}

double FilterLightAndShadowDlg::needleDegrees() const {
    // Light source 0 (upper left) points up-left.
    const int32_t d = record()[3];
    return 90.0 * (((d - 1) % 4 + 4) % 4) + 45.0;
}
