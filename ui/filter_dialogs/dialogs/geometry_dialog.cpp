/*
 * Runs the dialog for a 14-word geometry record, with extra handling for the two colours held in
 * it. Tables bind the plain controls to record words; the colour in words 7 and 8 follows the
 * colour list through onFieldChanged, and the light colour in words 9 and 10 is edited through a
 * swatch. eventFilter paints the swatch and takes its clicks, reading the light colour from the
 * record at each paint. The three colours behind the list live in colours_, outside the record.
 */
#include "ui/filter_dialogs/dialogs/geometry_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <limits>
#include <optional>

#include "filters/run/cfilter_dialog.h"
#include "filters/solid/scene/geometry_command.h"
#include "filters/third/base/record_colour.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 31> kGeometryControls{{
    {K::DefaultButton, 1, 236, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 236, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 236, 47, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 236, 128, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 24, 8, "ﾀｲﾌﾟ"},
    {K::List, 3580, 40, 7, 60, 50, "球\n立方体\n三角錐"},
    {K::Label, -1, 8, 28, 24, 8, "ｻｲｽﾞ"},
    {K::Edit, 3581, 80, 26, 27, 13, nullptr},
    {K::Slider, 3582, 7, 40, 100, 10, nullptr},
    {K::Label, -1, 8, 56, 24, 8, "濃度"},
    {K::Edit, 3583, 80, 54, 27, 13, nullptr},
    {K::Slider, 3584, 7, 68, 100, 10, nullptr},
    {K::Check, 3585, 8, 84, 50, 10, "バラ付く"},
    {K::Label, 3586, 8, 100, 24, 8, "割合"},
    {K::Edit, 3587, 80, 98, 27, 13, nullptr},
    {K::Slider, 3588, 7, 112, 100, 10, nullptr},
    {K::Label, -1, 8, 130, 30, 8, "色指定"},
    {K::List, 3589, 40, 128, 67, 60, "元絵を使用\n色1\n色2\n背景色"},
    {K::Group, -1, 115, 7, 112, 140, "光源の設定"},
    {K::Label, -1, 122, 21, 30, 8, "X座標"},
    {K::Edit, 3590, 190, 19, 30, 13, nullptr},
    {K::Slider, 3591, 121, 33, 100, 10, nullptr},
    {K::Label, -1, 122, 49, 30, 8, "Ｙ座標"},
    {K::Edit, 3592, 190, 47, 30, 13, nullptr},
    {K::Slider, 3593, 121, 61, 100, 10, nullptr},
    {K::Label, -1, 122, 77, 30, 8, "Z座標"},
    {K::Edit, 3594, 190, 75, 30, 13, nullptr},
    {K::Slider, 3595, 121, 89, 100, 10, nullptr},
    {K::Label, -1, 122, 107, 30, 8, "光源色"},
    {K::Label, 3596, 160, 104, 40, 20, nullptr},
    {K::Separator, -1, 229, 7, 1, 140, nullptr},
}};

constexpr int32_t kGeometryAnyMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kGeometryAnyMax = std::numeric_limits<int32_t>::max();
// A colour takes two packed words whose bits can form negative integers too, so the field spans
// the full range; a narrower limit could alter the colour.
constexpr FilterField geometryColourWord(int index) {
    return {FilterFieldKind::Hidden, index, kGeometryAnyMin, kGeometryAnyMax};
}
// The colour source is not compared on its own: the colour it copies decides (and a switch to
// or from the picture's colours forces a preview, below).
constexpr std::array kGeometryFields{
    FilterField{FilterFieldKind::List, 1, 0, 2, 3580},                // shape
    FilterField{FilterFieldKind::Integer, 2, 8, 400, 3581, 3582, 3},  // size
    FilterField{FilterFieldKind::List, 3, 0, 3, 3589, 0, 3, nullptr, false},
    FilterField{FilterFieldKind::Integer, 4, 1, 10, 3583, 3584, 3},  // density
    FilterField{FilterFieldKind::Check, 5, 0, 1, 3585},              // scatter
    FilterField{FilterFieldKind::Integer, 6, 1, 10, 3587, 3588, 3},  // ratio
    geometryColourWord(7),
    geometryColourWord(8),
    geometryColourWord(9),
    geometryColourWord(10),
    FilterField{FilterFieldKind::Integer, 11, -200, 200, 3590, 3591, 4},  // light X
    FilterField{FilterFieldKind::Integer, 12, -200, 200, 3592, 3593, 4},  // light Y
    FilterField{FilterFieldKind::Integer, 13, -200, 200, 3594, 3595, 4},  // light Z
};
// Positions match the field indexes: word 2 is size 24, word 5 has scatter on, and words 11 to 13
// put the light at (-70, 70, 50).
constexpr std::array<int32_t, 14> kGeometryDefaults{
    3580, 0, 24, 0, 5, 1, 5, kRecordBlackLow, kRecordBlackHigh, -1, -1, -70, 70, 50};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<313>::dialogTable() {
    static const FilterDialogTable sheet{{313, 293, 154, kGeometryControls},
                                         {kGeometryDefaults, kGeometryFields}};
    return sheet;
}

Filter3DGeometryDlg::Filter3DGeometryDlg(CFilterDialog& command, std::span<int32_t> record,
                                         QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    // With another kind of command, colours_ keeps its initial state until setColors is called.
    if (auto* geometry = dynamic_cast<CFilter3DGeometry*>(&command)) colours_ = geometry->colours;
    if (auto* swatch = qobject_cast<QFrame*>(dialogItem(*this, kSwatchId))) {
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        swatch->installEventFilter(this);
    }
}

void Filter3DGeometryDlg::setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                                    const JQ::FColor16& third) {
    // Only later choices in the colour list use these; a colour already copied into the record
    // stays as it is.
    colours_ = {first, second, third};
}

void Filter3DGeometryDlg::updateEnabling() {
    // The ratio's label, edit and slider follow the scatter switch. Only the controls are
    // disabled; the ratio word keeps its value.
    const bool scatter = record()[5] != 0;
    for (int id : {3586, 3587, 3588})
        if (QWidget* control = dialogItem(*this, id)) control->setEnabled(scatter);
}

void Filter3DGeometryDlg::onFieldChanged(const FilterField& field) {
    if (field.index != 3) return;
    auto r = currentRecord();
    const int32_t source = r[3];
    // Source 2 takes colours_[1], for example. Source 0, the picture's own colours, stores opaque
    // black.
    const JQ::FColor16 colour =
        source >= 1 && source <= 3 ? colours_[size_t(source - 1)] : JQ::FColor16(0, 0, 0, 0xFFFF);
    // Source 0 and a black list colour store the same words here, and word 3 is not compared, so a
    // switch between them would go unnoticed. Zeroing word 0 of the last previewed record below
    // makes the two records differ, as word 0 is 3580 by default.
    setRecordColourAt(r, 7, recordColourOf(colour));
    // To or from the picture's own colours: always a new picture.
    if ((source == 0) != (lastPreviewed()[3] == 0)) lastPreviewed()[0] = 0;
}

bool Filter3DGeometryDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* swatch = dialogItem(*this, kSwatchId);
    // Events of other objects go to the base filter, and so does everything when the swatch is
    // missing.
    if (watched != swatch || !swatch) return FilterTableDialog::eventFilter(watched, event);
    if (event->type() == QEvent::Paint) {
        const RecordColour c = recordColourAt(record(), 9);
        QPainter painter(swatch);
        painter.fillRect(2, 2, swatch->width() - 5, swatch->height() - 5,
                         QColor(c[0] >> 8, c[1] >> 8, c[2] >> 8));
        // Returning false lets the swatch go on to paint itself, frame included, after this fill.
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // The last 5 pixels on the right and at the bottom are the frame's.
        if (mouse->button() == Qt::LeftButton && at.x() >= 0 && at.y() >= 0 &&
            at.x() < swatch->width() - 5 && at.y() < swatch->height() - 5)
            chooseLightColour();
        // Any button release on the swatch is consumed here, even one on the frame or from another
        // button; only a left release inside opens the chooser.
        return true;
    }
    return FilterTableDialog::eventFilter(watched, event);
}

void Filter3DGeometryDlg::chooseLightColour() {
    RecordColour c = recordColourAt(record(), 9);
    const std::optional<ColorSpec> chosen = chooseColor(this, ColorSpec::rgb(c[0], c[1], c[2]));
    // An empty result leaves the record untouched and starts no preview.
    if (!chosen) return;
    // The chooser's words are 16-bit; the opacity stays.
    c[0] = static_cast<uint16_t>(std::clamp(chosen->red, 0, 0xFFFF));
    // Clamping comes before the cast, which would otherwise wrap 65536 to 0.
    c[1] = static_cast<uint16_t>(std::clamp(chosen->green, 0, 0xFFFF));
    c[2] = static_cast<uint16_t>(std::clamp(chosen->blue, 0, 0xFFFF));
    // The record is written first, because the preview check works from it and the repaint
    // requested below reads words 9 and 10 again in eventFilter.
    setRecordColourAt(currentRecord(), 9, c);
    previewIfChanged();
    if (QWidget* swatch = dialogItem(*this, kSwatchId)) swatch->update();
}
