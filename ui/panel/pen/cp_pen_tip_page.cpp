/*
 * Drives a pen page from a table of ids, ranges and value rows, so one class serves several brush
 * kinds. Each subclass hands over its table, then calls build with its own grid and preview. A
 * value travels from an edit or a slider or spin to the current preset through the grid, to the
 * tool's brush, and across to the paired control; a pick in the grid runs the other way. The host
 * rebuilds the tool after the brush has been written. The shared updating_ flag stops values set
 * by code from coming back as user edits.
 */
#include "ui/panel/pen/cp_pen_tip_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

#include "platform/controls/control_id.h"
#include "platform/controls/system_colors.h"
#include "tools/params/brush/array_brush_para_base.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/controls/spin_custom.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/art/panel_font.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/pen/cc_brush_view.h"
#include "ui/panel/pen/pen_diameter.h"
#include "ui/panel/pen/pen_page_host.h"
#include "ui/panel/pen/pen_panel_font.h"

namespace {

// A typed number as the edits read it: leading blanks, a sign and digits; anything else ends
// the number, and no digits at all read 0.
int32_t readTypedNumber(const QString& text) {
    // A character outside Latin-1 becomes a question mark here, which simply ends the number.
    const QByteArray bytes = text.toLatin1();
    const long v = std::strtol(bytes.constData(), nullptr, 10);
    // strtol saturates at the limits of long, which can be wider than 32 bits, so the clamp comes
    // before the cast. "12abc" gives 12, and 99999999999 gives INT32_MAX, which the row's own
    // range then cuts down.
    return static_cast<int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

// The sliders take the scaled diameter position; other values go in as they are.
int32_t toPosition(PenValue v, int32_t value) {
    return v == PenValue::diameter ? diameterToSlider(value) : value;
}

}  // namespace

// Only stores the table and sizes the page. The grid, preview and rows stay null or empty until
// the subclass calls build, because they need this widget as their parent.
CpPenTipPage::CpPenTipPage(QWidget* parent, PenPageTable table)
    : QWidget(parent), table_(std::move(table)) {
    platform::setControlId(*this, table_.dialogId, QString());
    resize(CpPenBox::kBoxWidth, CpPenBox::kBoxHeight);
}

CpPenTipPage::~CpPenTipPage() = default;

// The order matters: controls get their ids first, because layOut finds them by id, and the ranges
// are set before any preset is shown, because setControlPosition clamps a spin to them.
void CpPenTipPage::build(CcPresetGrid* grid, CcTipView* view) {
    grid_ = grid;
    view_ = view;
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    platform::setControlId(*scrollBar_, table_.scrollBarId, QString());
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(2);
    scrollBar_->setRange(0, 0);
    scrollBar_->setEnabled(false);
    for (const PenValueRow& row : table_.rows) {
        RowControls c;
        c.label = new QLabel(QString::fromUtf8(row.label), this);
        platform::setControlId(*c.label, row.labelId);
        c.edit = new CcEditCtrl(this);
        platform::setControlId(*c.edit, row.editId, QString::fromUtf8(row.label));
        // A row gets either a spin or a slider and the other pointer stays null; later code tells
        // the two apart by that null.
        if (row.spin) {
            c.spin = new FCustomSpin(this, static_cast<uint32_t>(row.controlId));
            platform::setControlId(*c.spin, row.controlId, QString::fromUtf8(row.label));
        } else {
            c.slider = new FCustomSimpleSlider2(this, static_cast<uint32_t>(row.controlId));
            platform::setControlId(*c.slider, row.controlId, QString::fromUtf8(row.label));
        }
        if (row.unitId) {
            c.unit = new QLabel(QString::fromUtf8(row.unit), this);
            platform::setControlId(*c.unit, row.unitId);
        }
        // Rows are pushed in table order, so one index serves both rows_ and table_.rows
        // throughout the class.
        rows_.push_back(c);
    }
    layOut();
    updating_ = true;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const PenValueRow& row = table_.rows[i];
        if (FCustomSpin* spin = rows_[i].spin) {
            spin->minimum = row.controlMin;
            spin->maximum = row.controlMax;
            spin->value = row.controlStart;
        } else if (FCustomSimpleSlider2* slider = rows_[i].slider) {
            slider->minimum = row.controlMin;
            slider->maximum = row.controlMax;
            slider->value[0] = row.controlStart;
            slider->update();
        }
        // The handler captures its own copy of the index, since the loop variable is gone by the
        // time the text changes.
        const size_t index = i;
        connect(rows_[i].edit, &QLineEdit::textChanged, this,
                [this, index] { onEditChanged(index); });
    }
    updating_ = false;
    grid_->setScrollBar(scrollBar_);
    // The scroll bar's value is used directly as a row number of the grid.
    connect(scrollBar_, &QScrollBar::valueChanged, this,
            [this](int row) { grid_->scrollToRow(row); });
}

void CpPenTipPage::layOut() {
    CpPenBox::placePresetList(*this, table_.gridId, table_.scrollBarId);
    CpPenBox::placePreview(*this, table_.viewId);
    const auto find = [&](PenValue v) -> const PenValueRow* {
        for (const PenValueRow& row : table_.rows)
            if (row.value == v) return &row;
        return nullptr;
    };
    // These ids repeat those in the air page's table. An id changed in only one of the two places
    // leaves its control unplaced without any error, because place skips ids it can't find.
    if (table_.kind == JQ::brushKindAir) {
        // The air page places its two rows itself.
        const QFont font = panelFont();
        const auto place = [&](int id, QRect r) {
            if (auto* w = findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly)) {
                w->setFont(font);
                w->setGeometry(r);
            }
        };
        place(2903, {4, 80, 26, 12});
        place(2905, {182, 84, 28, 20});
        place(2906, {212, 89, 26, 12});
        place(2904, {2, 93, 177, 11});
        place(2907, {4, 110, 26, 12});
        place(2908, {182, 114, 28, 20});
        place(2381, {2, 123, 177, 11});
        place(2909, {214, 119, 14, 12});
        return;
    }
    // The box helpers take their ids in differing orders: unit before control here, control before
    // edit for the step row, control before unit for density. All are plain ints, so the compiler
    // won't notice a swap.
    if (const PenValueRow* d = find(PenValue::diameter))
        CpPenBox::placeDiameterRow(*this, d->labelId, d->editId, d->unitId, d->controlId);
    if (const PenValueRow* s = find(PenValue::step))
        CpPenBox::placeStepRow(*this, s->labelId, s->controlId, s->editId);
    if (const PenValueRow* d = find(PenValue::density))
        CpPenBox::placeDensityRow(*this, d->labelId, d->editId, d->controlId, d->unitId);
}

// The brush is borrowed, not owned. It must be stored before the list is set, because the pick
// that follows copies the preset into brush_. A list of another kind is treated as no list.
void CpPenTipPage::attachBrush(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list) {
    updating_ = true;
    brush_ = brush;
    const bool ownKind = list && list->kind() == table_.kind;
    updating_ = false;
    // The grid's notification shows the current preset and hands it to the tool.
    grid_->setPresetList(ownKind ? list : nullptr);
}

int32_t CpPenTipPage::valueOf(const JQ::DataBrushParaBase& r, PenValue v) {
    switch (v) {
        case PenValue::diameter:
            return r.diameter();
        case PenValue::step:
            return r.step();
        case PenValue::density:
            return r.density();
    }
    return 0;
}

void CpPenTipPage::setValueOf(JQ::DataBrushParaBase& r, PenValue v, int32_t value) {
    switch (v) {
        case PenValue::diameter:
            r.setDiameter(value);
            break;
        case PenValue::step:
            r.setStep(value);
            break;
        case PenValue::density:
            r.setDensity(value);
            break;
    }
}

// Changes the grid's current preset, while setValueOf writes to a given record; a user's edit
// calls both so that preset and tool brush stay equal.
void CpPenTipPage::setPresetValue(PenValue v, int32_t value) {
    switch (v) {
        case PenValue::diameter:
            grid_->setDiameter(value);
            break;
        case PenValue::step:
            grid_->setStep(value);
            break;
        case PenValue::density:
            grid_->setDensity(value);
            break;
    }
}

// Copies only what the page's kind uses: hard and line take the diameter alone, air adds flatness,
// angle and density, and soft adds the step as well. The brush's other values stay as they were.
// Does nothing without a brush or a current preset.
void CpPenTipPage::syncToolBrush() {
    JQ::DataBrushParaBase* p = grid_->currentPreset();
    if (!brush_ || !p) return;
    brush_->setDiameter(p->diameter());
    if (table_.kind == JQ::brushKindSoft || table_.kind == JQ::brushKindAir) {
        brush_->setFlatness(p->flatness());
        brush_->setAngle(p->angle());
        brush_->setDensity(p->density());
    }
    if (table_.kind == JQ::brushKindSoft) brush_->setStep(p->step());
}

void CpPenTipPage::reinstall() {
    if (host_) host_->reinstallTool();
}

// Takes a value, not a position: a diameter is first converted to the slider's scale. A spin is
// held within its range, while a slider stores the position as given.
void CpPenTipPage::setControlPosition(size_t row, int32_t value) {
    const int32_t position = toPosition(table_.rows[row].value, value);
    if (FCustomSpin* spin = rows_[row].spin) {
        spin->value = std::clamp(position, spin->minimum, spin->maximum);
        spin->update();
    } else if (FCustomSimpleSlider2* slider = rows_[row].slider) {
        slider->value[0] = position;
        slider->update();
    }
}

void CpPenTipPage::showValues(const JQ::DataBrushParaBase& p) {
    // setText emits textChanged at once, so without the flag each row would be written back to the
    // preset and rebuild the tool. The flag is a plain bool, not a counter: a nested use would
    // clear it too early.
    updating_ = true;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int32_t v = valueOf(p, table_.rows[i].value);
        rows_[i].edit->setText(QString::number(v));
        setControlPosition(i, v);
    }
    updating_ = false;
}

// The tool is rebuilt last, so that it starts from the brush just synced. With no current preset
// the preview gets null and the edits keep their old text.
void CpPenTipPage::onPicked() {
    JQ::DataBrushParaBase* p = grid_->currentPreset();
    if (p) showValues(*p);
    view_->setRecord(p);
    syncToolBrush();
    reinstall();
}

// Takes flatness and angle from the current preset into the tool's brush and repaints the grid.
// The rebuild waits for the release, so a drag of the handles doesn't cause one at each move.
void CpPenTipPage::onHandlesReleased() {
    if (JQ::DataBrushParaBase* p = grid_->currentPreset(); p && brush_) {
        brush_->setFlatness(p->flatness());
        brush_->setAngle(p->angle());
        grid_->update();
    }
    reinstall();
}

// Runs on each change of the text. The clamped number is applied but the text is left alone, so
// typing continues undisturbed: typing 900 as a diameter applies 9, 90, then 500. An empty edit
// reads 0, which becomes 1 for a diameter.
void CpPenTipPage::onEditChanged(size_t row) {
    if (updating_) return;
    const PenValueRow& t = table_.rows[row];
    const int32_t v = std::clamp(readTypedNumber(rows_[row].edit->text()), t.editMin, t.editMax);
    setPresetValue(t.value, v);
    // A typed step does not repaint the preview; diameter and density do.
    if (t.value != PenValue::step) view_->update();
    updating_ = true;
    setControlPosition(row, v);
    updating_ = false;
    if (brush_) setValueOf(*brush_, t.value, v);
    reinstall();
}

// Handles a slider or spin move. Brush, preset, preview and edit follow at once, while rebuild and
// restoreFocus let the caller put off the tool's rebuild and the focus change until a drag ends.
void CpPenTipPage::onControlValue(size_t row, int32_t position, bool rebuild, bool restoreFocus) {
    if (updating_) return;
    const PenValueRow& t = table_.rows[row];
    if (rows_[row].slider) rows_[row].slider->update();
    // A diameter slider reports a scaled position, so it is turned back into pixels; step and
    // density positions are already the values.
    const int32_t v = t.value == PenValue::diameter ? sliderToDiameter(position) : position;
    if (brush_) setValueOf(*brush_, t.value, v);
    setPresetValue(t.value, v);
    view_->update();
    // Without the flag, setText would enter onEditChanged, which moves the control again and
    // rebuilds the tool even when rebuild is false.
    updating_ = true;
    rows_[row].edit->setText(QString::number(v));
    updating_ = false;
    if (rebuild) reinstall();
    if (restoreFocus) restoreMainFocus();
}

// Routes by control id: grid, then preview, then the rows. Ids therefore have to be distinct
// within a page, though two pages may share one.
void CpPenTipPage::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (static_cast<int>(id) == table_.gridId) {
        if (hdr.code == CcPresetGrid::kPicked) onPicked();
        return;
    }
    if (static_cast<int>(id) == table_.viewId) {
        if (hdr.code == CcAirView::kHandlesReleased) onHandlesReleased();
        return;
    }
    for (size_t i = 0; i < table_.rows.size(); ++i) {
        const PenValueRow& t = table_.rows[i];
        if (static_cast<int>(id) != t.controlId) continue;
        // The kind is checked before the record is read as a slider's or a spin's, since the
        // header alone doesn't fix the record's type.
        if (hdr.kind == platform::NotifyKind::Slider) {
            const auto& n = platform::notifyRecord<platform::SliderNotify>(hdr);
            if (hdr.code == FCustomSimpleSlider::kValueChanged)
                onControlValue(i, n.value[0], false, false);
            else if (hdr.code == FCustomSimpleSlider::kEnd)
                onControlValue(i, n.value[0], true,
                               !(t.value == PenValue::diameter && table_.diameterKeepsFocus));
        } else if (hdr.kind == platform::NotifyKind::Spin) {
            const auto& n = platform::notifyRecord<platform::SpinNotify>(hdr);
            // An arrow step is complete in itself, so it rebuilds at once but leaves the focus. A
            // drag only updates values, and its release rebuilds and gives the focus back.
            switch (hdr.code) {
                case FCustomSpin::kSteppedUp:
                case FCustomSpin::kSteppedDown:
                    onControlValue(i, n.value, true, false);
                    break;
                case FCustomSpin::kDragged:
                    onControlValue(i, n.value, false, false);
                    break;
                case FCustomSpin::kReleased:
                    onControlValue(i, n.value, true, true);
                    break;
                default:
                    break;
            }
        }
        return;
    }
}

bool CpPenTipPage::penCommandEnabled(int id) const {
    switch (id) {
        case kPenCmdRegisterBrush:
        case kPenCmdDeleteBrush:
            return grid_->presetList() != nullptr;
        case kPenCmdToggleHandles:
            return table_.handles;
        case kPenCmdLoadSamples:
        case kPenCmdSaveSamples:
        case kPenCmdReplaceSamples:
        case kPenCmdResetSamples:
            // Being false without a host is what lets runPenCommand use host_ unchecked for the
            // sample commands.
            return host_ && host_->penSampleFilesAvailable();
        default:
            return false;
    }
}

void CpPenTipPage::runPenCommand(int id) {
    // Repeats the enabled check, so a command sent while its menu entry would be disabled does
    // nothing.
    if (!penCommandEnabled(id)) return;
    switch (id) {
        case kPenCmdRegisterBrush:
            registerBrush();
            break;
        case kPenCmdDeleteBrush:
            deleteBrush();
            break;
        case kPenCmdToggleHandles:
            // Only a CcAirView has handles to toggle; with another kind of preview the cast gives
            // null and the command is ignored.
            if (auto* v = dynamic_cast<CcAirView*>(view_)) v->setShowHandles(!v->handlesShown());
            break;
        case kPenCmdLoadSamples:
            afterPresetFiles(host_->importPenPresets());
            break;
        case kPenCmdSaveSamples:
            host_->exportPenPresets();
            break;
        case kPenCmdReplaceSamples:
            afterPresetFiles(host_->replacePenPresets());
            break;
        case kPenCmdResetSamples:
            afterPresetFiles(host_->resetPenPresets());
            break;
        default:
            break;
    }
}

// Adds a copy of the current preset. It copies the same values per kind as syncToolBrush, so a
// value added to one belongs in the other too. Without a current preset, or when no record can be
// created for the kind, nothing is added.
void CpPenTipPage::registerBrush() {
    JQ::DataBrushParaBase* p = grid_->currentPreset();
    if (!p) return;
    std::unique_ptr<JQ::DataBrushParaBase> added = JQ::DataBrushParaBase::create(table_.kind);
    if (!added) return;
    added->setDiameter(p->diameter());
    if (table_.kind == JQ::brushKindSoft || table_.kind == JQ::brushKindAir) {
        added->setFlatness(p->flatness());
        added->setAngle(p->angle());
        added->setDensity(p->density());
    }
    if (table_.kind == JQ::brushKindSoft) added->setStep(p->step());
    grid_->insertPreset(std::move(added), -1);
}

void CpPenTipPage::deleteBrush() {
    JQ::ArrayBrushParaBase* list = grid_->presetList();
    if (!list) return;
    grid_->removePreset(list->current());
    // The current preset is fetched again after the removal, because the earlier record may be
    // gone. When none is left the preview gets null and the edits keep their text.
    JQ::DataBrushParaBase* p = grid_->currentPreset();
    if (p) showValues(*p);
    view_->setRecord(p);
}

void CpPenTipPage::afterPresetFiles(bool changed) {
    updating_ = true;
    // The rows are refreshed only when the host reports a change; the preview's record is set
    // either way.
    if (changed) grid_->refreshRows();
    updating_ = false;
    // The file may have replaced the record the preview showed; the edits and the tool's brush
    // keep their values until the next pick.
    view_->setRecord(grid_->currentPreset());
}

// Draws the bevel around the preset list's scroll bar, from its left edge to 18 pixels right and
// from y 4 to 74.
void CpPenTipPage::paintEvent(QPaintEvent*) {
    using namespace platform;
    QPainter painter(this);
    const int x0 = scrollBar_ ? scrollBar_->x() : 219;
    const auto line = [&](int xa, int ya, int xb, int yb, int color) {
        painter.setPen(sysColor(color));
        painter.drawLine(xa, ya, xb, yb);
    };
    // Each top line ends one pixel before the right-hand line that starts at its height: the line
    // at y 4 stops at x0 + 17 and the column at x0 + 18 begins at y 4. This gives a slanted corner
    // without overlap.
    line(x0, 4, x0 + 17, 4, COLOR_BTNSHADOW);
    line(x0, 5, x0 + 16, 5, COLOR_BTNSHADOW);
    line(x0, 6, x0 + 15, 6, COLOR_3DDKSHADOW);
    line(x0 + 16, 6, x0 + 16, 72, COLOR_3DLIGHT);
    line(x0 + 17, 5, x0 + 17, 74, COLOR_BTNHIGHLIGHT);
    line(x0 + 18, 4, x0 + 18, 74, COLOR_BTNHIGHLIGHT);
    line(x0, 72, x0 + 15, 72, COLOR_3DLIGHT);
    line(x0, 73, x0 + 18, 73, COLOR_BTNHIGHLIGHT);
    line(x0, 74, x0 + 18, 74, COLOR_BTNHIGHLIGHT);
}

// Releasing the left or right button on the page gives the focus back to the main window; other
// buttons leave it.
void CpPenTipPage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) restoreMainFocus();
}

namespace {

// The edit takes 1 to 500 pixels but the slider only has positions 1 to 140, so this row depends
// on the diameter conversions in both directions.
PenValueRow diameterRow(int label, int edit, int slider, int unit) {
    return {
        PenValue::diameter, label, "直径", edit, slider, false, unit, "Pixel", 1, 500, 1, 140, 1};
}

}  // namespace

// The soft page is the only one with a step row, and its density uses a spin instead of a slider.
// The step's unit id of 0 means no unit label is made.
CpPenBrushBox::CpPenBrushBox(QWidget* parent)
    : CpPenTipPage(
          parent,
          {843,
           JQ::brushKindSoft,
           2350,
           2351,
           2352,
           {diameterRow(2353, 2354, 2356, 2355),
            {PenValue::step, 2357, "ｽﾃｯﾌﾟ", 2015, 2361, false, 0, "", 0, 100, 0, 100, 25},
            {PenValue::density, 2362, "濃度", 2363, 2364, true, 2493, "%", 0, 100, 0, 100, 50}},
           true,
           false}) {
    // The ids given to the grid and preview must equal the table's gridId and viewId, or onNotify
    // will not recognise their notifications.
    build(new CcBrushList(this, 2350), new CcBrushView(this, 2352));
}

// The strength row edits the brush's density, on a slider and with a minimum of 1, where the soft
// page allows 0.
CpPenAirBox::CpPenAirBox(QWidget* parent)
    : CpPenTipPage(
          parent,
          {855,
           JQ::brushKindAir,
           2901,
           2902,
           2911,
           {diameterRow(2903, 2905, 2904, 2906),
            {PenValue::density, 2907, "強度", 2908, 2381, false, 2909, "%", 1, 100, 1, 100, 50}},
           true,
           false}) {
    build(new CcAirList(this, 2901), new CcAirView(this, 2911));
}

// Has the diameter row alone and no handles. The last flag keeps the focus in the panel when the
// diameter slider is released.
CpPenHardBox::CpPenHardBox(QWidget* parent)
    : CpPenTipPage(parent, {844,
                            JQ::brushKindHard,
                            2365,
                            2366,
                            2367,
                            {diameterRow(2368, 2369, 2379, 2370)},
                            false,
                            true}) {
    build(new CcHardList(this, 2365), new CcHardView(this, 2367));
}

// Set up like the hard page but with its own ids and kind. Id 2381 is the scroll bar here and the
// strength slider on the air page, so ids can't be looked up across pages.
CpPenLineBox::CpPenLineBox(QWidget* parent)
    : CpPenTipPage(parent, {845,
                            JQ::brushKindLine,
                            2380,
                            2381,
                            2382,
                            {diameterRow(2383, 2384, 2386, 2385)},
                            false,
                            true}) {
    build(new CcLineList(this, 2380), new CcLineView(this, 2382));
}
