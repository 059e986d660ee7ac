/*
 * Defines two parameter dialogs whose pane shows rings around a centre the user places with the
 * mouse. Constant tables describe the controls, the record fields bound to them and the defaults,
 * and the dialogTable specialisations hand them to the shared table dialog. The constructors fit
 * the pane to the size of the command's preview target. From then on the record is the shared
 * state: pointTo writes the centre into it as percentages, and drawSchematic reads it back at the
 * next paint. The drag itself, the repaint and the refresh at release are driven by
 * PicturePaneDialog.
 */
#include "ui/filter_dialogs/pads/radial_dialogs.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "filters/run/cfilter_dialog.h"
#include "filters/third/commands/filter_radiation_grad_command.h"
#include "filters/third/commands/filter_radiation_mozaic_command.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// No templates of their own: the pane on the left, the values below it, the buttons on the
// right.
constexpr std::array<FilterControl, 13> kRadiationGradControls{{
    {K::DefaultButton, 1, 178, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 178, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 178, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 178, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 170, 7, 1, 142, nullptr},
    {K::Label, 3916, 7, 7, 100, 100, nullptr},
    {K::Label, -1, 8, 115, 36, 8, "ｻｲｽﾞ"},
    {K::Slider, 3912, 46, 114, 80, 10, nullptr},
    {K::Edit, 3911, 130, 113, 30, 13, nullptr},
    {K::Label, -1, 8, 131, 36, 8, "分割線"},
    {K::Slider, 3914, 46, 130, 80, 10, nullptr},
    {K::Edit, 3913, 130, 129, 30, 13, nullptr},
    {K::Check, 3915, 110, 7, 56, 10, "ｸﾞﾗﾃﾞｰｼｮﾝ"},
}};
// The second number is the index in the record, and it does not follow the order on screen: the
// size row comes first but is field 5, the line count below it is field 4. The hidden fields 1 and
// 2 have no control and are set by pointTo. drawSchematic clamps fields 4 and 5 to the same
// ranges, so change both places together.
constexpr std::array kRadiationGradFields{
    FilterField{FilterFieldKind::Hidden, 1, 0, 100},
    FilterField{FilterFieldKind::Hidden, 2, 0, 100},
    FilterField{FilterFieldKind::Check, 3, 0, 1, 3915},
    FilterField{FilterFieldKind::Integer, 5, 1, 1000, 3911, 3912, 4},
    FilterField{FilterFieldKind::Integer, 4, 1, 90, 3913, 3914, 3},
};
// Indexed like the record: centre at 50, 50, the check box on, 16 lines, size 50.
constexpr std::array<int32_t, 6> kRadiationGradDefaults{3910, 50, 50, 1, 16, 50};

constexpr std::array<FilterControl, 14> kRadiationMozaicControls{{
    {K::DefaultButton, 1, 178, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 178, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 178, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 178, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 170, 7, 1, 158, nullptr},
    {K::Label, 3885, 7, 7, 100, 100, nullptr},
    {K::Label, -1, 8, 115, 40, 8, "ﾀｲﾌﾟ"},
    {K::List, 3880, 50, 113, 60, 50, "四角\n三角\n円"},
    {K::Label, -1, 8, 131, 40, 8, "中心ｸﾘｱ率"},
    {K::Slider, 3882, 50, 130, 76, 10, nullptr},
    {K::Edit, 3881, 130, 129, 30, 13, nullptr},
    {K::Label, -1, 8, 147, 40, 8, "変化率"},
    {K::Slider, 3884, 50, 146, 76, 10, nullptr},
    {K::Edit, 3883, 130, 145, 30, 13, nullptr},
}};
// The list range 0..2 matches the three entries in the text of control 3880. The type takes index
// 1, so the centre sits at 2 and 3 here, one further than in the gradation record.
constexpr std::array kRadiationMozaicFields{
    FilterField{FilterFieldKind::List, 1, 0, 2, 3880},
    FilterField{FilterFieldKind::Hidden, 2, 0, 100},
    FilterField{FilterFieldKind::Hidden, 3, 0, 100},
    FilterField{FilterFieldKind::Integer, 4, 0, 100, 3881, 3882, 3},
    FilterField{FilterFieldKind::Integer, 5, 1, 10, 3883, 3884, 2},
};
constexpr std::array<int32_t, 6> kRadiationMozaicDefaults{3880, 0, 50, 50, 50, 5};

// The degrees-to-radians factor the schematics turn with.
constexpr double kRadialRadians = 0.017453292;

template <class Command>
RadialPreviewTarget radialTargetOf(CFilterDialog& command) {
    // A command of another class makes the cast null and yields a default target; PicturePane::fit
    // raises sizes below 1 to 1.
    const auto* radial = dynamic_cast<const Command*>(&command);
    return radial ? radial->preview : RadialPreviewTarget{};
}

// The centre of a percent point in the picture's rectangle (buffer pixels).
QPoint radialCentreIn(const QRect& picture, int32_t x, int32_t y) {
    // Widened to 64 bits before the product, then truncated: a 200 x 150 picture at (0, 25) with
    // 50, 50 gives (100, 100). At 100 percent the result is one past the last column or row.
    return {picture.left() + int(int64_t(picture.width()) * x / 100),
            picture.top() + int(int64_t(picture.height()) * y / 100)};
}

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<367>::dialogTable() {
    // Built at the first call; later calls return the same object.
    static const FilterDialogTable sheet{{367, 235, 156, kRadiationGradControls},
                                         {kRadiationGradDefaults, kRadiationGradFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<368>::dialogTable() {
    static const FilterDialogTable sheet{{368, 235, 172, kRadiationMozaicControls},
                                         {kRadiationMozaicDefaults, kRadiationMozaicFields}};
    return sheet;
}

FilterRadiationGradDlg::FilterRadiationGradDlg(CFilterDialog& command, std::span<int32_t> record,
                                               QWidget* parent)
    : PicturePaneDialog(command, record, kPaneId, parent) {
    const RadialPreviewTarget target = radialTargetOf<CFilterRadiationGrad>(command);
    // Has to follow the base constructor, which places the pane whose side the fit uses.
    setPictureSize(target.width, target.height);
}

void FilterRadiationGradDlg::pointTo(QPoint at) {
    const QPoint share = pane().percentInPicture(at);
    currentRecord()[1] = share.x();
    currentRecord()[2] = share.y();
}

// Draws two opposite rays for each dividing line, then evenly spaced rings, around the centre held
// in the record. Rays and rings run far beyond the pane and rely on the clip that paneImage sets
// on the picture's rectangle.
void FilterRadiationGradDlg::drawSchematic(QPainter& painter) const {
    const auto fields = record();
    const int side = pane().side();
    const QRect picture = pane().picture;
    const QPoint c = radialCentreIn(picture, fields[1], fields[2]);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    const int32_t lines = std::clamp(fields[4], 1, 90);
    // Long enough to cross the buffer from a centre at its edge: side 100 gives 297, against a
    // diagonal of about 141.
    const double reach = 3.0 * side - 3.0;
    for (int32_t i = 0; i < 2 * lines; ++i) {
        // With 16 lines there are 32 rays 11.25 degrees apart; ray 0 points straight down, since
        // the cosine is added to y.
        const double a = double(i) * 360.0 / double(2 * lines) * kRadialRadians;
        painter.drawLine(
            c, QPoint(c.x() + int(reach * std::sin(a)), c.y() + int(reach * std::cos(a))));
    }
    // The rings keep the picture's scale: ringSize picture pixels across the pane.
    const int64_t longer = std::max(pane().sourceWidth, pane().sourceHeight);
    // Side 201, size 50 and a longer edge of 1000 give 200 * 50 / 1000 = 10. The minimum of 1
    // matters for small sizes on large pictures, where the division gives 0 and the loop below
    // would not advance.
    const int64_t ring =
        std::max<int64_t>(1, int64_t(side - 1) * std::clamp(fields[5], 1, 1000) / longer);
    for (int64_t r = ring; r <= int64_t(reach); r += ring) painter.drawEllipse(c, int(r), int(r));
}

FilterRadiationMozaicDlg::FilterRadiationMozaicDlg(CFilterDialog& command,
                                                   std::span<int32_t> record, QWidget* parent)
    : PicturePaneDialog(command, record, kPaneId, parent) {
    const RadialPreviewTarget target = radialTargetOf<CFilterRadiationMozaic>(command);
    setPictureSize(target.width, target.height);
}

void FilterRadiationMozaicDlg::pointTo(QPoint at) {
    const QPoint share = pane().percentInPicture(at);
    currentRecord()[2] = share.x();
    currentRecord()[3] = share.y();
}

// Draws a cross through the centre, a white disc for the clear share and rings that spread
// outward. The rings are circles whichever type field 1 selects; the type is merely passed on to
// the engine.
void FilterRadiationMozaicDlg::drawSchematic(QPainter& painter) const {
    const auto fields = record();
    const int side = pane().side();
    const QPoint c = radialCentreIn(pane().picture, fields[2], fields[3]);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, c.y(), side, c.y());
    painter.drawLine(c.x(), 0, c.x(), side);
    // Only an illustration of the settings: the rings are not scaled to the picture.
    const int clear = (side - 1) * std::clamp(fields[4], 0, 100) / 200;
    // Filled after the cross is drawn, so the disc hides the lines inside the clear area. At side
    // 201 and 50 percent its radius is 50.
    painter.setBrush(Qt::white);
    painter.drawEllipse(c, clear, clear);
    painter.setBrush(Qt::NoBrush);
    // The engine's own growth for the rate.
    FilterRadiationMozaic engine("");
    engine.setParams(fields[1], fields[2], fields[3], fields[4], fields[5]);
    const float growth = engine.growth();
    const float last = 2.0f * float(side - 1);
    // The gaps grow geometrically: with clear 50 and a growth of 1.5 the radii are 51, 52.5, 54.75
    // and 58.125, truncated when drawn. The loop relies on a growth of at least 1, since with
    // smaller factors the steps could add up to less than the limit. The test comes after the
    // drawing, so one ring past the limit is drawn too.
    float radius = float(clear + 1), step = growth;
    for (;;) {
        painter.drawEllipse(c, int(radius), int(radius));
        if (radius > last) break;
        radius += step;
        step *= growth;
    }
}
