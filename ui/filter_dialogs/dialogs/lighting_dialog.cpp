/*
 * Runs the lighting dialog, where edits, sliders, the mouse in the preview square and preset files
 * all change one static record of lamps. Entry 0 of the lamp list is not a placed lamp: it is the
 * pattern used while nothing is selected, so a selection of 0 means none. Edits and sliders meet
 * in onEdit, which stores the value, and previewIfChanged then passes the record to the command. A
 * nonzero dragState_ holds previews back, and many methods set it for a while to turn a series of
 * changes into one preview. The work area must be set before the first showing, when onInitDialog
 * derives the geometry from it.
 */
#include "ui/filter_dialogs/dialogs/lighting_dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/env/program_folder.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/solid/scene/lighting_command.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "tools/params/files/param_file_io.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/dialog_placement.h"
#include "ui/dialogs/first_field_focus.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/base/filter_dialog_layout.h"
#include "ui/filter_dialogs/base/filter_ok_cancel.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"
#include "ui/filter_dialogs/base/filter_preset_dialog.h"
#include "ui/filter_dialogs/base/filter_preview_square.h"
#include "ui/filter_dialogs/dialogs/lighting_square.h"

namespace {

using LightK = FilterControlKind;

// The square and the two colour swatches are labels without text; their content is drawn by
// redrawSquare and eventFilter.
constexpr auto kLightingControls = std::to_array<FilterControl>({
    {LightK::Label, FilterLightingDlg::kSquareId, 7, 7, 150, 150, nullptr},
    {LightK::Label, -1, 165, 9, 30, 8, "ｽﾀｲﾙ"},
    {LightK::List, FilterLightingDlg::kStyleId, 198, 7, 70, 120,
     "ｽﾎﾟｯﾄﾗｲﾄ1灯\nｽﾎﾟｯﾄﾗｲﾄ2灯\nｽﾎﾟｯﾄﾗｲﾄ3灯\n平行光源1灯\n平行光源2灯\n平行光源3灯\n"
     "点光源1灯\n点光源2灯\n点光源3灯"},
    {LightK::Group, -1, 162, 24, 110, 160, "光源の設定"},
    {LightK::Label, 3432, 167, 36, 28, 8, "種類"},
    {LightK::List, FilterLightingDlg::kKindId, 198, 34, 68, 60, "ｽﾎﾟｯﾄﾗｲﾄ\n平行光源\n点光源"},
    {LightK::Label, 3434, 167, 52, 50, 8, "X座標"},
    {LightK::Edit, 3435, 236, 50, 30, 12},
    {LightK::Slider, 3436, 167, 63, 100, 10},
    {LightK::Label, 3437, 167, 76, 50, 8, "Y座標"},
    {LightK::Edit, 3438, 236, 74, 30, 12},
    {LightK::Slider, 3439, 167, 87, 100, 10},
    {LightK::Label, 3440, 167, 100, 50, 8, "Z座標"},
    {LightK::Edit, 3441, 236, 98, 30, 12},
    {LightK::Slider, 3442, 167, 111, 100, 10},
    {LightK::Label, 3445, 167, 124, 50, 8, "羽の角度"},
    {LightK::Edit, 3443, 236, 122, 30, 12},
    {LightK::Slider, 3444, 167, 135, 100, 10},
    {LightK::Label, 3446, 167, 148, 50, 8, "光りの強さ"},
    {LightK::Edit, 3447, 236, 146, 30, 12},
    {LightK::Slider, 3448, 167, 159, 100, 10},
    {LightK::Label, 3449, 167, 171, 50, 8, "光りの色"},
    {LightK::Label, FilterLightingDlg::kLampSwatchId, 236, 169, 30, 12, nullptr},
    {LightK::Group, -1, 7, 162, 150, 42, "環境光の設定"},
    {LightK::Label, -1, 12, 174, 40, 8, "光りの色"},
    {LightK::Label, FilterLightingDlg::kAmbientSwatchId, 52, 172, 24, 12, nullptr},
    {LightK::Label, -1, 82, 174, 40, 8, "光りの強さ"},
    {LightK::Edit, 3452, 124, 172, 26, 12},
    {LightK::Slider, 3453, 12, 188, 140, 10},
    {LightK::DefaultButton, 1, 278, 7, 50, 14, kFilterOkText},
    {LightK::Button, 2, 278, 24, 50, 14, kFilterCancelText},
    {LightK::Check, FilterLightingDlg::kPreviewId, 278, 44, 50, 11, kFilterPreviewText},
    {LightK::Button, FilterLightingDlg::kResetId, 278, 60, 50, 14, kFilterResetText},
    {LightK::Button, FilterLightingDlg::kFileId, 278, 78, 50, 14, "ﾌｧｲﾙ"},
});

constexpr FilterDialogLayout kLightingLayout{FilterLightingDlg::kTemplate, 335, 210,
                                             kLightingControls};

// An edit with its slider, range and text limit (the angle row's change with the lamp's kind).
struct LightingEditRow {
    int edit, slider;
    int32_t minimum, maximum;
    int maxLength;
};
// The text lengths fit the widest bound, such as 5 characters for "-1000". The row of edit 3443
// starts with the spotlight's 1 to 89, and enableLampControls changes its slider range and text
// length for parallel light.
constexpr std::array<LightingEditRow, 6> kLightingEdits{{
    {3435, 3436, -1000, 1000, 5},
    {3438, 3439, -1000, 1000, 5},
    {3441, 3442, 10, 1000, 4},
    {3443, 3444, 1, 89, 2},
    {3447, 3448, 1, 200, 3},
    {3452, 3453, 1, 100, 3},
}};

// Gives null for an id outside the table, which onEdit takes as a sign to do nothing.
const LightingEditRow* lightingRowOfEdit(int id) {
    for (const LightingEditRow& row : kLightingEdits)
        if (row.edit == id) return &row;
    return nullptr;
}

const LightingEditRow* lightingRowOfSlider(int id) {
    for (const LightingEditRow& row : kLightingEdits)
        if (row.slider == id) return &row;
    return nullptr;
}

// The leading decimal integer of a text (0 without one), clamped.
int32_t lightingParse(const QString& text, int32_t lo, int32_t hi) {
    const QByteArray bytes = text.trimmed().toLatin1();
    // Reading stops at the first character that is no digit, so "12a" gives 12. An empty text
    // gives 0 and is then clamped, which makes it 10 for the Z edit.
    const long value = std::strtol(bytes.constData(), nullptr, 10);
    // The clamp works on the long, before the cast, so a huge number ends at the bound instead of
    // wrapping.
    return static_cast<int32_t>(std::clamp<long>(value, lo, hi));
}

// The preset's twelve integers per set; false for a set with fewer or other values.
bool lightingPresetValues(const ParamFileData& file, std::vector<LightingPresetSet>& out) {
    // After a false return the list may still hold the sets read before the bad one, so the caller
    // must not use it.
    out.clear();
    for (int32_t i = 0; i < file.sets.count(); ++i) {
        const CParamSet& set = file.sets.at(i);
        // Values beyond the twelfth are ignored; a shorter set fails the whole file.
        if (set.count() < 12) return false;
        LightingPresetSet values{};
        for (int32_t v = 0; v < 12; ++v) {
            const CLongParam* value = set.longAt(v);
            if (!value) return false;
            values[static_cast<size_t>(v)] = value->value;
        }
        out.push_back(values);
    }
    return true;
}

}  // namespace

FilterLightingDlg::FilterLightingDlg(CFilterDialog& command, QWidget* parent)
    : QDialog(parent), command_(command) {
    buildFilterDialog(*this, kLightingLayout);
    setWindowTitle(QStringLiteral("照明効果"));
    if (QLabel* frame = framePreviewSquare(*this, kSquareId)) {
        // The margin moves the picture inside the label. squareMouse subtracts kSquareInset from
        // the mouse position, so the two offsets have to be changed together.
        frame->setContentsMargins(kSquareInset - 2, kSquareInset - 2, 0, 0);
        // Without tracking, Qt reports moves only while a button is down, and hoverAt would not
        // run.
        frame->setMouseTracking(true);
        frame->installEventFilter(this);
    }
    for (int id : {kLampSwatchId, kAmbientSwatchId})
        if (auto* swatch = qobject_cast<QLabel*>(dialogItem(*this, id))) {
            swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
            swatch->installEventFilter(this);
        }
    // Comes after the layout is built, since the connects look up their controls by id and do not
    // test for null.
    wireControls();
}

// This is the command's own static record and not a copy, so each change in the dialog is in the
// command's data at once.
LightingParams& FilterLightingDlg::record() {
    return CFilterLighting::staticRecord();
}

// Kept in a function static, so the comparison carries on from one opening of the dialog to the
// next.
LightingParams& FilterLightingDlg::lastPreviewed() {
    static LightingParams last = LightingParams::defaults();
    return last;
}

// Also outlives the dialog, which lets the style list open on the style chosen last.
int& FilterLightingDlg::styleIndex() {
    static int index = 0;
    return index;
}

void FilterLightingDlg::setWorkArea(int32_t width, int32_t height, const QImage& picture) {
    // At least 1 in each direction, so the geometry is not built on an empty area. Both sizes and
    // the picture are used once, at the first showing; a later call does not rebuild the geometry.
    areaW_ = std::max(width, 1);
    areaH_ = std::max(height, 1);
    picture_ = picture;
}

int FilterLightingDlg::runDialog() {
    // The results equal the ids of the OK and Cancel buttons, 1 and 2.
    return exec() == QDialog::Accepted ? 1 : 2;
}

void FilterLightingDlg::setVisible(bool visible) {
    // The set-up runs once, at the first showing, and before QDialog::setVisible, so the window
    // appears at its stored place with its controls filled in.
    if (visible && !placed_) {
        placed_ = true;
        create();
        restoreDialogPos(*this, filterDialogStore(), kTemplate);
        onInitDialog();
        openOnFirstField(*this);
    }
    QDialog::setVisible(visible);
}

// The choice of signals matters. The lists' activated and the buttons' clicked come from the user
// alone, so code can set those controls without a handler running. The edits' textChanged also
// follows setText, and setEditText depends on that.
void FilterLightingDlg::wireControls() {
    connect(qobject_cast<QComboBox*>(dialogItem(*this, kStyleId)), &QComboBox::activated, this,
            [this](int index) { onStyle(index); });
    connect(qobject_cast<QComboBox*>(dialogItem(*this, kKindId)), &QComboBox::activated, this,
            [this](int index) { onKind(index); });
    for (const LightingEditRow& row : kLightingEdits)
        connect(qobject_cast<QLineEdit*>(dialogItem(*this, row.edit)), &QLineEdit::textChanged,
                this, [this, id = row.edit] { onEdit(id); });
    connect(qobject_cast<QAbstractButton*>(dialogItem(*this, kPreviewId)),
            &QAbstractButton::clicked, this, [this](bool on) { onPreviewToggled(on); });
    connect(qobject_cast<QAbstractButton*>(dialogItem(*this, kResetId)), &QAbstractButton::clicked,
            this, [this] { onReset(); });
    connect(qobject_cast<QAbstractButton*>(dialogItem(*this, kFileId)), &QAbstractButton::clicked,
            this, [this] { onPresetButton(); });
    wireFilterOkCancel(*this);
}

void FilterLightingDlg::onInitDialog() {
    for (const LightingEditRow& row : kLightingEdits) {
        qobject_cast<QLineEdit*>(dialogItem(*this, row.edit))->setMaxLength(row.maxLength);
        auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, row.slider));
        slider->minimum = row.minimum;
        slider->maximum = row.maximum;
    }
    qobject_cast<QComboBox*>(dialogItem(*this, kStyleId))
        ->setCurrentIndex(std::clamp(styleIndex(), 0, kLightingSetCount - 1));
    // The square: the frame made square in the middle of its rectangle, inset by 2.
    const int side0 = centerPreviewSquare(*dialogItem(*this, kSquareId));
    // The geometry comes first: the thumbnail's size, deriveLamp and the drawing all take it as
    // input.
    geometry_ = lightingGeometry(side0 - 2 * kSquareInset, areaW_, areaH_);
    thumbnail_ = QImage(geometry_.thumbW, geometry_.thumbH, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and black is what remains when there is no picture.
    thumbnail_.fill(Qt::black);
    if (!picture_.isNull()) {
        QPainter p(&thumbnail_);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(thumbnail_.rect(), picture_);
    }
    LightingParams& r0 = record();
    // editedLamp falls back on the first entry, so the list must not be empty.
    if (r0.lamps.empty()) r0.lamps.assign(1, LightingSource{});
    // Derived values depend on the geometry, which is new for this work area. Entry 0 is the
    // pattern and is left out.
    for (size_t i = 1; i < r0.lamps.size(); ++i) deriveLamp(r0.lamps[i], geometry_);
    // Selects the last lamp. With the pattern alone in the list this gives 0, no selection.
    selected_ = static_cast<int>(r0.lamps.size()) - 1;
    hovered_ = 0;
    updateLampControls();
    enableLampControls();
    redrawSquare();
}

// Without a valid selection the pattern lamp is returned, so edits change what the next new lamp
// will be copied from. The reference is into the vector and ends when lamps are added or removed.
LightingSource& FilterLightingDlg::editedLamp() {
    LightingParams& r = record();
    if (selected_ > 0 && static_cast<size_t>(selected_) < r.lamps.size())
        return r.lamps[static_cast<size_t>(selected_)];
    return r.lamps.front();
}

// QLineEdit sends textChanged only when the text differs, hence the direct call for an equal one.
// Callers count on onEdit running, since it also sets the slider.
void FilterLightingDlg::setEditText(int id, int32_t value) {
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, id));
    const QString text = QString::number(value);
    // The change handler runs even for the same text, as the platform's notification does.
    if (edit->text() == text)
        onEdit(id);
    else
        edit->setText(text);
}

void FilterLightingDlg::setSliderValue(int id, int32_t value) {
    auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, id));
    slider->value[0] = value;
    slider->update();
}

// Fills the controls from the edited lamp. Each setEditText runs onEdit, which would preview after
// every single value, so dragState_ is raised meanwhile and one preview follows at the end. If a
// drag was already going on, that last preview is held back too.
void FilterLightingDlg::updateLampControls() {
    const int saved = dragState_;
    if (dragState_ == 0) dragState_ = 1;
    // While the pointer is on the selected lamp's aim, X and Y stand for the aim. onEdit uses the
    // same condition; if the two differed, an aim would be stored as a position.
    const bool target = targetHovered_ && hovered_ != 0 && hovered_ == selected_;
    // A copy, because the setEditText calls write into the real lamp through onEdit while these
    // values are still being read.
    const LightingSource lamp = editedLamp();
    qobject_cast<QComboBox*>(dialogItem(*this, kKindId))->setCurrentIndex(lamp.kind);
    setEditText(3435, target ? lamp.targetX : lamp.x);
    setEditText(3438, target ? lamp.targetY : lamp.y);
    setEditText(3441, lamp.z);
    // A point light has neither value, so its edit keeps the old text, and onEdit stores nothing
    // from it.
    if (lamp.kind == kLightingParallel)
        setEditText(3443, lamp.width);
    else if (lamp.kind == kLightingSpot)
        setEditText(3443, lamp.wingAngle);
    setEditText(3447, lamp.intensity);
    setEditText(3452, record().ambient.intensity);
    // Restored before previewIfChanged, which would otherwise return at once.
    dragState_ = saved;
    dialogItem(*this, kLampSwatchId)->update();
    dialogItem(*this, kAmbientSwatchId)->update();
    previewIfChanged();
}

void FilterLightingDlg::enableLampControls() {
    // The pattern at entry 0 does not count, so one placed lamp means a size of 2.
    const bool any = record().lamps.size() > 1;
    // The range takes in the lamp's edits, sliders and labels; ids without a control are skipped.
    // The ambient edit 3452 and slider 3453 lie outside it and stay usable without lamps.
    for (int id = 3434; id <= 3450; ++id)
        if (QWidget* control = dialogItem(*this, id)) control->setEnabled(any);
    if (selected_ <= 0 || !any) return;
    const int32_t kind = editedLamp().kind;
    auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, 3444));
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, 3443));
    auto* label = qobject_cast<QLabel*>(dialogItem(*this, 3445));
    // The loop above has just enabled this row, so for a point light it is switched off again.
    if (kind == kLightingPoint) {
        for (QWidget* w : {static_cast<QWidget*>(slider), static_cast<QWidget*>(edit),
                           static_cast<QWidget*>(label)})
            w->setEnabled(false);
        return;
    }
    // One row serves two values: the spotlight's angle from 1 to 89 and the parallel light's width
    // from 1 to 100, which needs a third character.
    const bool spot = kind == kLightingSpot;
    label->setText(spot ? QStringLiteral("羽の角度") : QStringLiteral("光源の幅"));
    slider->minimum = 1;
    slider->maximum = spot ? 89 : 100;
    edit->setMaxLength(spot ? 2 : 3);
    slider->update();
}

void FilterLightingDlg::previewIfChanged() {
    if (dragState_ != 0) return;
    const bool differ = lightingRecordsDiffer(record(), lastPreviewed());
    // The copy is taken even with the preview off, so it records the last state compared and not
    // necessarily one that was shown.
    lastPreviewed() = record();
    if (!differ || !previewOn_) return;
    // Counts the apply calls in progress. reject reads it and does not close the dialog while one
    // is still running.
    ++requests_;
    command_.apply(&record());
    --requests_;
}

void FilterLightingDlg::redrawSquare() {
    square_ = drawLightingSquare(geometry_, thumbnail_, {&record(), selected_, hovered_});
    if (auto* frame = qobject_cast<QLabel*>(dialogItem(*this, kSquareId)))
        frame->setPixmap(QPixmap::fromImage(square_));
}

void FilterLightingDlg::onStyle(int index) {
    if (index < 0 || index >= kLightingSetCount) return;
    styleIndex() = index;
    // The style replaces the whole lamp list, but the record's spare part is handed over to the
    // new one. Selection and hover are indexes into the old list and are set anew below.
    record() = lightingLampSet(index, geometry_, record().spare);
    selected_ = static_cast<int>(record().lamps.size()) - 1;
    hovered_ = 0;
    targetHovered_ = false;
    updateLampControls();
    enableLampControls();
    redrawSquare();
}

void FilterLightingDlg::onKind(int index) {
    if (index < 0 || index > 2) return;
    // The list's order is the numbering of the kinds, which updateLampControls relies on in the
    // other direction.
    editedLamp().kind = index;
    const int saved = dragState_;
    // Holds back the preview inside updateLampControls, so one preview runs after the controls fit
    // the new kind.
    dragState_ = 1;
    updateLampControls();
    enableLampControls();
    dragState_ = saved;
    previewIfChanged();
    redrawSquare();
}

// The one place where a number from an edit or a slider enters the record. It clamps the value,
// stores it, moves the slider, derives the lamp again and previews. The text itself is not
// corrected.
void FilterLightingDlg::onEdit(int id) {
    const LightingEditRow* row = lightingRowOfEdit(id);
    if (!row) return;
    const QString text = qobject_cast<QLineEdit*>(dialogItem(*this, id))->text();
    LightingSource& lamp = editedLamp();
    const bool target = targetHovered_ && hovered_ != 0 && hovered_ == selected_;
    int32_t value = lightingParse(text, row->minimum, row->maximum);
    switch (id) {
        case 3435:
            (target ? lamp.targetX : lamp.x) = value;
            break;
        case 3438:
            (target ? lamp.targetY : lamp.y) = value;
            break;
        case 3441:
            lamp.z = value;
            break;
        case 3443:
            // Parsed again with the range of the kind, because the table row ends at 89. A text of
            // "95" becomes 89 for a spotlight but stays 95 as the width of parallel light.
            if (lamp.kind == kLightingSpot)
                lamp.wingAngle = value = lightingParse(text, 1, 89);
            else if (lamp.kind == kLightingParallel)
                lamp.width = value = lightingParse(text, 1, 100);
            break;
        case 3447:
            lamp.intensity = value;
            break;
        case 3452:
            record().ambient.intensity = value;
            break;
        default:
            return;
    }
    // During a slider's own notification syncing_ is nonzero and the slider is left alone, as it
    // already has the value.
    if (syncing_ == 0) setSliderValue(row->slider, value);
    // Both intensities leave position and aim as they are, so they need no new derivation and,
    // below, no redraw. The pattern lamp is not derived either.
    if (id != 3447 && id != 3452 && &lamp != &record().lamps.front()) deriveLamp(lamp, geometry_);
    // A syncing_ of 1 stores the slider's value without a preview; with the other states the
    // preview goes ahead.
    if (syncing_ != 1) previewIfChanged();
    if (id != 3447 && id != 3452) redrawSquare();
}

void FilterLightingDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (hdr.kind != platform::NotifyKind::Slider) return;
    const LightingEditRow* row = lightingRowOfSlider(static_cast<int>(id));
    if (!row) return;
    const auto& note = platform::notifyRecord<platform::SliderNotify>(hdr);
    const FilterSliderGesture::Mirror mirror = sliderGesture_.mirrorOf(hdr.code);
    if (mirror == FilterSliderGesture::kNone) return;
    // A slider does not write the record itself. It sets the edit's text, and onEdit does the
    // rest, with syncing_ telling it where the change came from. The flag must return to 0, or
    // later typing would no longer move the slider.
    syncing_ = mirror;
    setEditText(row->edit, note.value[0]);
    syncing_ = 0;
}

void FilterLightingDlg::onPreviewToggled(bool on) {
    previewOn_ = on;
    if (on) {
        // The copy was kept up to date while the preview was off, so the record may equal it.
        // Changing the tag keeps the comparison from resting on the lamps alone.
        lastPreviewed().tag = 0;
        previewIfChanged();
    } else {
        command_.apply(nullptr);
    }
}

void FilterLightingDlg::onReset() {
    record() = LightingParams::defaults();
    selected_ = 0;
    hovered_ = 0;
    targetHovered_ = false;
    // Cleared before updateLampControls, which ends with the comparison.
    lastPreviewed().tag = 0;
    updateLampControls();
    enableLampControls();
    redrawSquare();
}

// Finds what lies under the pointer: the nearest lamp within 40 units in both directions, or the
// aim of the selected lamp if that is nearer still. Aims of other lamps are not considered.
void FilterLightingDlg::hoverAt(QPoint inSquare) {
    const auto [a, b] = geometry_.toLampUnits(inSquare.x(), inSquare.y());
    const std::vector<LightingSource>& lamps = record().lamps;
    double best = 2.0 * geometry_.S();
    hovered_ = 0;
    targetHovered_ = false;
    const auto distance = [&, a = a, b = b](int32_t x, int32_t y) {  // clang 14: no binding capture
        return std::sqrt(double(x - a) * (x - a) + double(y - b) * (y - b));
    };
    for (size_t i = 1; i < lamps.size(); ++i) {
        const LightingSource& l = lamps[i];
        if (std::abs(l.x - a) > 40 || std::abs(l.y - b) > 40) continue;
        const double d = distance(l.x, l.y);
        // The comparison is strict, so of two lamps at the same distance the one with the lower
        // index is kept. Likewise, with a lamp 13 units away, the aim must be nearer than 13 to
        // win.
        if (d < best) {
            best = d;
            hovered_ = static_cast<int>(i);
        }
    }
    if (selected_ > 0 && static_cast<size_t>(selected_) < lamps.size()) {
        const LightingSource& l = lamps[static_cast<size_t>(selected_)];
        if (l.kind != kLightingPoint && std::abs(l.targetX - a) <= 40 &&
            std::abs(l.targetY - b) <= 40 && distance(l.targetX, l.targetY) < best) {
            hovered_ = selected_;
            targetHovered_ = true;
        }
    }
    redrawSquare();
}

// Handles the square's mouse events. A press on a lamp or aim starts a drag, a left click on an
// empty spot adds a lamp, and a right click on a hovered item opens the delete menu. The hover
// found by the last free move decides which of these happens.
bool FilterLightingDlg::squareMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint() - QPoint(kSquareInset, kSquareInset);
    const bool inside =
        at.x() >= 0 && at.y() >= 0 && at.x() < geometry_.side && at.y() < geometry_.side;
    const bool shift = mouse->modifiers().testFlag(Qt::ShiftModifier);
    LightingParams& r = record();
    switch (event->type()) {
        case QEvent::MouseMove:
            if (dragState_ == 0 && mouse->buttons() == Qt::NoButton) {
                // Outside the square the last hover stays as it was.
                if (inside) hoverAt(at);
                return true;
            }
            if (dragState_ != 1) return true;
            // A shake of up to 3 pixels still counts as a click. Once set, moved_ stays set until
            // the button is released or pressed anew, so going back to the start does not make it
            // a click again.
            if (std::abs(at.x() - press_.x()) > 3 || std::abs(at.y() - press_.y()) > 3)
                moved_ = true;
            if (hovered_ > 0 && static_cast<size_t>(hovered_) < r.lamps.size()) {
                LightingSource& lamp = r.lamps[static_cast<size_t>(hovered_)];
                auto [a, b] = geometry_.toLampUnits(at.x(), at.y());
                // A drag may leave the square, so the position is clamped to the range that the X
                // and Y edits allow.
                a = std::clamp(a, -1000, 1000);
                b = std::clamp(b, -1000, 1000);
                if (targetHovered_) {
                    lamp.targetX = a;
                    lamp.targetY = b;
                } else {
                    if (shift) {
                        // With Shift the aim moves by the same step as the lamp, so this must come
                        // before lamp.x is overwritten. A lamp at 100 aimed at 300 and dragged to
                        // 150 gets the aim 350.
                        lamp.targetX = std::clamp(lamp.targetX + a - lamp.x, -1000, 1000);
                        lamp.targetY = std::clamp(lamp.targetY + b - lamp.y, -1000, 1000);
                    }
                    lamp.x = a;
                    lamp.y = b;
                }
                deriveLamp(lamp, geometry_);
                // dragState_ is 1 here, so the controls follow the pointer without a preview; that
                // waits for the release.
                updateLampControls();
                redrawSquare();
            }
            return true;
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton || menuOpen_ || !inside) return true;
            press_ = at;
            dragState_ = 1;
            moved_ = false;
            if (hovered_ != 0) {
                // The selection is set first, because updateLampControls compares it with the
                // hover to choose between position and aim.
                selected_ = hovered_;
                updateLampControls();
                enableLampControls();
                redrawSquare();
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (mouse->button() == Qt::RightButton) {
                if (hovered_ != 0 && dragState_ == 0) {
                    // exec runs its own event loop, and while this flag is set, left presses on
                    // the square and the swatches start nothing.
                    menuOpen_ = true;
                    QMenu menu(this);
                    QAction* remove = menu.addAction(QStringLiteral("削除"));
                    remove->setObjectName(QString::number(kDeleteCommand));
                    const QPoint screen = mouse->globalPosition().toPoint() + QPoint(2, 2);
                    platform::onMenuCommand(*remove, *this, [this] { deleteHovered(); });
                    menu.exec(screen);
                    menuOpen_ = false;
                }
                return true;
            }
            if (mouse->button() != Qt::LeftButton) return true;
            if (dragState_ == 1) {
                if (hovered_ != 0) {
                    // Lowered before the update, so the preview held back during the drag runs
                    // now.
                    dragState_ = 0;
                    updateLampControls();
                } else if (!moved_) {
                    // The new lamp is a copy of the edited one, or of the pattern if none is
                    // selected, and takes over its kind, height, intensity and colour.
                    LightingSource lamp = editedLamp();
                    const auto [a, b] = geometry_.toLampUnits(press_.x(), press_.y());
                    // A lamp's number equals its index in the list; the size before push_back is
                    // the index it will get.
                    lamp.number = static_cast<int32_t>(r.lamps.size());
                    if (shift) {
                        lamp.targetX = std::clamp(lamp.targetX + a - lamp.x, -1000, 1000);
                        lamp.targetY = std::clamp(lamp.targetY + b - lamp.y, -1000, 1000);
                    }
                    lamp.x = std::clamp(a, -1000, 1000);
                    lamp.y = std::clamp(b, -1000, 1000);
                    deriveLamp(lamp, geometry_);
                    r.lamps.push_back(lamp);
                    selected_ = lamp.number;
                    redrawSquare();
                    updateLampControls();
                    enableLampControls();
                }
            }
            dragState_ = 0;
            moved_ = false;
            menuOpen_ = false;
            return true;
        default:
            return false;
    }
}

void FilterLightingDlg::deleteHovered() {
    LightingParams& r = record();
    // Index 0 is both "nothing hovered" and the pattern lamp, so the pattern cannot be deleted.
    if (hovered_ <= 0 || static_cast<size_t>(hovered_) >= r.lamps.size()) return;
    if (targetHovered_) {
        LightingSource& lamp = r.lamps[static_cast<size_t>(hovered_)];
        // Deleting an aim keeps the lamp and puts the aim back to 0, 0.
        lamp.targetX = lamp.targetY = 0;
        deriveLamp(lamp, geometry_);
        // Settled here: the X and Y controls show the new aim and the preview follows.
        updateLampControls();
    } else {
        r.lamps.erase(r.lamps.begin() + hovered_);
        // Restores the rule that number equals index after the gap has closed.
        for (size_t i = 0; i < r.lamps.size(); ++i) r.lamps[i].number = static_cast<int32_t>(i);
        const int count = static_cast<int>(r.lamps.size());
        // With four entries, entry 3 selected and entry 1 deleted, the count is 3 and the
        // selection becomes 2, the same lamp at its new index. When the last placed lamp goes, the
        // selection ends at 0.
        if (selected_ >= count) selected_ = count - 1;
        hovered_ = 0;
        targetHovered_ = false;
        updateLampControls();
        enableLampControls();
    }
    redrawSquare();
    menuOpen_ = false;
}

void FilterLightingDlg::chooseSwatchColour(bool ambient) {
    // Without a selection the swatch shows no colour, so there is nothing to choose.
    if (!ambient && selected_ <= 0) return;
    LightingSource& s = ambient ? record().ambient : editedLamp();
    const std::optional<ColorSpec> chosen =
        chooseColor(this, ColorSpec::rgb(s.colour[0], s.colour[1], s.colour[2]));
    if (chosen) {
        // Clamped to 16 bits per channel before the cast, which would otherwise drop the higher
        // bits.
        s.colour = {static_cast<uint16_t>(std::clamp(chosen->red, 0, 0xFFFF)),
                    static_cast<uint16_t>(std::clamp(chosen->green, 0, 0xFFFF)),
                    static_cast<uint16_t>(std::clamp(chosen->blue, 0, 0xFFFF))};
    }
    previewIfChanged();
    dialogItem(*this, kLampSwatchId)->update();
    dialogItem(*this, kAmbientSwatchId)->update();
    redrawSquare();
}

// Sends the square's mouse events to squareMouse and gives the swatches their painting and clicks.
// A swatch press sets dragState_ to 2 for the lamp or 3 for the ambient light, and the release
// opens the colour choice for that one.
bool FilterLightingDlg::eventFilter(QObject* watched, QEvent* event) {
    QWidget* square = dialogItem(*this, kSquareId);
    if (watched == square && square) {
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                return squareMouse(event);
            default:
                return QDialog::eventFilter(watched, event);
        }
    }
    for (int id : {kLampSwatchId, kAmbientSwatchId}) {
        QWidget* swatch = dialogItem(*this, id);
        if (watched != swatch || !swatch) continue;
        if (event->type() == QEvent::Paint) {
            const bool ambient = id == kAmbientSwatchId;
            QPainter painter(swatch);
            if (!ambient && selected_ <= 0) {
                painter.fillRect(swatch->rect(), swatch->palette().button());
            } else {
                const auto& c = ambient ? record().ambient.colour : editedLamp().colour;
                // The 2 pixels left free on each side belong to the label's frame. The shift keeps
                // the upper byte of each channel, so 0xFFFF becomes 255.
                painter.fillRect(2, 2, swatch->width() - 4, swatch->height() - 4,
                                 QColor(c[0] >> 8, c[1] >> 8, c[2] >> 8));
            }
            // The filter runs before the label's own painting, and false lets the label go on and
            // draw its frame.
            return false;
        }
        if (event->type() != QEvent::MouseButtonPress &&
            event->type() != QEvent::MouseButtonRelease)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
            !menuOpen_) {
            // The last 5 pixels on the right and at the bottom are the frame's.
            const QPoint at = mouse->position().toPoint();
            if (at.x() < swatch->width() - 5 && at.y() < swatch->height() - 5)
                dragState_ = id == kLampSwatchId ? 2 : 3;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            const int state = dragState_;
            // The button is up: the colour's preview is not held back.
            dragState_ = 0;
            // A release whose press was not taken by a swatch finds neither 2 nor 3 and opens
            // nothing.
            if (state == 2 || state == 3) chooseSwatchColour(state == 3);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A foreign description returns false with refused unset, while a file of the right sort with
// unusable values sets refused. Both tests end before the record is touched, so a failed load
// changes nothing in the dialog.
bool FilterLightingDlg::applyPresetFile(const ParamFileData& file, bool& refused) {
    refused = false;
    if (file.description != kPresetDescription) return false;
    std::vector<LightingPresetSet> sets;
    LightingParams loaded;
    if (!lightingPresetValues(file, sets) ||
        !lightingFromPresetSets(sets, geometry_, record(), loaded)) {
        refused = true;
        return false;
    }
    qobject_cast<QAbstractButton*>(dialogItem(*this, kPreviewId))->setChecked(false);
    // setChecked does not send clicked, so onPreviewToggled does not run and its work is done here
    // by hand.
    previewOn_ = false;
    command_.apply(nullptr);
    record() = std::move(loaded);
    selected_ = static_cast<int>(record().lamps.size()) - 1;
    hovered_ = 0;
    targetHovered_ = false;
    const int saved = dragState_;
    dragState_ = 1;
    updateLampControls();
    enableLampControls();
    redrawSquare();
    dragState_ = saved;
    // The preview was switched off above, so this brings the last previewed copy up to date
    // without calling the command.
    previewIfChanged();
    return true;
}

void FilterLightingDlg::onPresetButton() {
    CParamFileIODlg model;
    model.folder = envFolder().string() + "/";
    model.extension = ".YLT";
    model.data.description = kPresetDescription;
    for (const LightingPresetSet& values : lightingPresetSets(record())) {
        // One set for each entry of lightingPresetSets, its integers in the order in which
        // lightingPresetValues reads them back.
        CParamSet& set = model.data.sets.addSet();
        for (int32_t v : values) set.add(std::make_unique<CLongParam>(v));
    }
    model.data.setCount = model.data.sets.count();
    runFilterPresetDialog(model, this, [this](const ParamFileData& file, bool& refused) {
        return applyPresetFile(file, refused);
    });
}

void FilterLightingDlg::accept() {
    // With the preview off, the command has not been given the current record yet.
    if (!previewOn_) command_.apply(&record());
    command_.ok = 1;
    done(QDialog::Accepted);
}

void FilterLightingDlg::reject() {
    command_.apply(nullptr);
    command_.ok = 0;
    // A Cancel while a preview request waits stops the run but keeps the dialog.
    if (requests_ == 0) done(QDialog::Rejected);
}

void FilterLightingDlg::done(int result) {
    // A dialog that is not on screen has no position worth storing.
    if (!isVisible()) {
        QDialog::done(result);
        return;
    }
    // Read before QDialog::done hides the window.
    const QPoint corner = frameGeometry().topLeft();
    QDialog::done(result);
    if (DialogDataList* store = filterDialogStore())
        command_.storeOnClose(*store, corner.x(), corner.y());
}
