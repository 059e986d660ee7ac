/*
 * Edits the bitmap brush's presets and passes each value to two holders: the preset grid and the
 * tool's own brush record. A pick runs from the grid through showValues to the controls, through
 * syncToolBrush to the brush, and last to the host, which rebuilds the tool. An edit runs the
 * other way, from a control to both holders. The updating_ flag is up while code writes to the
 * controls, so that their signals are not taken for user input. Neither the brush nor the host is
 * owned here.
 */
#include "ui/panel/pen/cp_pen_bitmap_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <new>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "platform/controls/control_id.h"
#include "platform/controls/system_colors.h"
#include "tools/params/brush/array_brush_para_base.h"
#include "tools/params/brush/brush_values.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/art/panel_font.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/pen/pen_page_host.h"
#include "ui/panel/pen/pen_panel_font.h"
#include "ui/panel/pen/selection_brush.h"
#include "ui/panel/program/program_panel.h"

namespace {

QLabel* bitmapPageLabel(QWidget* page, int id, const char* text, QRect r, bool font) {
    auto* label = new QLabel(QString::fromUtf8(text), page);
    platform::setControlId(*label, id);
    label->setGeometry(r);
    if (font) label->setFont(panelFont());
    return label;
}

FCustomSimpleSlider2* bitmapPageSlider(QWidget* page, int id, const char* name, QRect r) {
    auto* slider = new FCustomSimpleSlider2(page, static_cast<uint32_t>(id));
    platform::setControlId(*slider, id, QString::fromUtf8(name));
    slider->setGeometry(r);
    slider->setFont(panelFont());
    return slider;
}

// strtol reads the leading number and stops at the first other character: "12a" gives 12, and an
// empty text gives 0. The clamp keeps a long wider than 32 bits from wrapping in the cast, so
// "3000000000" gives 2147483647.
int32_t readBitmapPageNumber(const QString& text) {
    const long v = std::strtol(text.toLatin1().constData(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// The engine is looked up on each call, not when the source is built. The copy goes straight into
// a unique_ptr, so the caller owns it.
PenSelectionSource programSelectionSource() {
    return {
        .hasSelection =
            [] { return getPinsel().takeSelectionContent(nullptr, true, false, false) != nullptr; },
        .copySelection =
            [] {
                return std::unique_ptr<JQ::FBitmap>(
                    getPinsel().takeSelectionContent(nullptr, false, false, false));
            }};
}

CpPenBitmapBox::CpPenBitmapBox(QWidget* parent) : QWidget(parent) {
    platform::setControlId(*this, kDialogId, QString());
    resize(CpPenBox::kBoxWidth, CpPenBox::kBoxHeight);
    grid_ = new CcBitmapList(this, kGridId);
    grid_->setGeometry(4, 4, 213, 71);
    grid_->setFont(panelFont());
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    platform::setControlId(*scrollBar_, kScrollBarId, QString());
    scrollBar_->setGeometry(217, 7, 16, 65);
    scrollBar_->setFont(panelFont());
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(2);
    scrollBar_->setEnabled(false);
    // The step row's controls get no rectangle here. placeStepRow lays them out from the page and
    // the three ids, so they must exist with their ids set before it is called.
    bitmapPageLabel(this, 2796, "ｽﾃｯﾌﾟ", {}, false);
    stepSlider_ = bitmapPageSlider(this, kStepSliderId, "ｽﾃｯﾌﾟ", {});
    stepEdit_ = new CcEditCtrl(this);
    platform::setControlId(*stepEdit_, kStepEditId, QString::fromUtf8("ｽﾃｯﾌﾟ"));
    CpPenBox::placeStepRow(*this, 2796, kStepSliderId, kStepEditId);
    bitmapPageLabel(this, 2805, "振幅：高", {5, 82, 50, 12}, true);
    // Each value starts after its caption's box and ends before its unit.
    heightValue_ = bitmapPageLabel(this, kHeightValueId, "10", {56, 82, 22, 12}, true);
    bitmapPageLabel(this, 2811, "Pixel", {80, 82, 30, 12}, true);
    bitmapPageLabel(this, 2813, "振幅：幅", {131, 82, 50, 12}, true);
    widthValue_ = bitmapPageLabel(this, kWidthValueId, "10", {182, 82, 22, 12}, true);
    bitmapPageLabel(this, 2819, "Pixel", {206, 82, 30, 12}, true);
    heightSlider_ = bitmapPageSlider(this, kHeightSliderId, "振幅：高", {2, 96, 113, 11});
    widthSlider_ = bitmapPageSlider(this, kWidthSliderId, "振幅：幅", {128, 96, 113, 11});
    for (FCustomSimpleSlider2* s : {heightSlider_, widthSlider_}) s->value[0] = 0;
    rotate_ = new QCheckBox(QString::fromUtf8("回転する"), this);
    platform::setControlId(*rotate_, kRotateId);
    rotate_->setGeometry(169, 114, 70, 20);
    grid_->setScrollBar(scrollBar_);
    connect(scrollBar_, &QScrollBar::valueChanged, this,
            [this](int row) { grid_->scrollToRow(row); });
    connect(stepEdit_, &QLineEdit::textChanged, this, [this] { onStepEdit(); });
    connect(rotate_, &QCheckBox::clicked, this, [this](bool on) { onRotateClicked(on); });
}

void CpPenBitmapBox::reinstall() {
    if (host_) host_->reinstallTool();
}

// A list of another kind counts as no list, which also switches off registering and deleting.
void CpPenBitmapBox::attachBrush(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list) {
    brush_ = brush;
    grid_->setPresetList(list && list->kind() == JQ::brushKindBitmap ? list : nullptr);
}

void CpPenBitmapBox::syncToolBrush() {
    JQ::DataBrushParaBase* p = grid_->currentPreset();
    if (!brush_ || !p) return;
    // The engine's tip may still refer to the old image until the tool is rebuilt; it goes
    // when this function returns, after the new image is in place.
    std::unique_ptr<JQ::FBitmap> old;
    // The brush takes ownership of what setImage gets, so it is given a copy and the preset keeps
    // its own.
    if (p->image()) old = brush_->setImage(JQ::copyBrushImage(p->image()));
    brush_->setStep(p->step());
    brush_->setRotate(p->rotate());
    brush_->setAmplitudeWidth(p->amplitudeWidth());
    brush_->setAmplitudeHeight(p->amplitudeHeight());
}

void CpPenBitmapBox::showValues(const JQ::DataBrushParaBase& p) {
    // Without the flag, setText with a changed step would run onStepEdit, which stores the step
    // again and rebuilds the tool in the middle of the update. The flag does not nest: it ends as
    // false, so do not call this method inside another updating_ section that still has writes to
    // come.
    updating_ = true;
    stepEdit_->setText(QString::number(p.step()));
    stepSlider_->value[0] = p.step();
    stepSlider_->update();
    rotate_->setChecked(p.rotate() > 0);
    heightValue_->setText(QString::number(p.amplitudeHeight()));
    heightSlider_->value[0] = p.amplitudeHeight();
    heightSlider_->update();
    widthValue_->setText(QString::number(p.amplitudeWidth()));
    widthSlider_->value[0] = p.amplitudeWidth();
    widthSlider_->update();
    updating_ = false;
}

void CpPenBitmapBox::onPicked() {
    if (JQ::DataBrushParaBase* p = grid_->currentPreset()) showValues(*p);
    // The values go into the brush before the reinstall, so the rebuilt tool finds them there.
    syncToolBrush();
    reinstall();
}

void CpPenBitmapBox::onStepEdit() {
    if (updating_) return;
    // A text of 250 stores 100 and an empty field stores 0. The text itself is not rewritten.
    const int32_t v = std::clamp(readBitmapPageNumber(stepEdit_->text()), 0, 100);
    grid_->setStep(v);
    updating_ = true;
    stepSlider_->value[0] = v;
    stepSlider_->update();
    updating_ = false;
    if (brush_) brush_->setStep(v);
    reinstall();
}

void CpPenBitmapBox::onRotateClicked(bool checked) {
    if (updating_) return;
    if (brush_) brush_->setRotate(checked ? 1 : 0);
    grid_->setRotate(checked ? 1 : 0);
    reinstall();
}

void CpPenBitmapBox::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (static_cast<int>(id) == kGridId) {
        if (hdr.code == CcPresetGrid::kPicked) onPicked();
        return;
    }
    // The kind is tested first, so that only a slider's message is read as a SliderNotify below.
    if (hdr.kind != platform::NotifyKind::Slider || updating_) return;
    if (hdr.code != FCustomSimpleSlider::kValueChanged && hdr.code != FCustomSimpleSlider::kEnd)
        return;
    const int32_t v = platform::notifyRecord<platform::SliderNotify>(hdr).value[0];
    const bool end = hdr.code == FCustomSimpleSlider::kEnd;
    // Each drag step writes the value to the brush and the grid, but the tool is left alone until
    // the end message.
    switch (id) {
        case kStepSliderId:
            stepSlider_->update();
            if (brush_) brush_->setStep(v);
            grid_->setStep(v);
            // Unguarded, this setText would run onStepEdit and reinstall the tool at each step of
            // the drag.
            updating_ = true;
            stepEdit_->setText(QString::number(v));
            updating_ = false;
            break;
        case kHeightSliderId:
        case kWidthSliderId: {
            const bool height = id == kHeightSliderId;
            (height ? heightSlider_ : widthSlider_)->update();
            if (brush_) {
                if (height)
                    brush_->setAmplitudeHeight(v);
                else
                    brush_->setAmplitudeWidth(v);
            }
            if (height)
                grid_->setAmplitudeHeight(v);
            else
                grid_->setAmplitudeWidth(v);
            updating_ = true;
            (height ? heightValue_ : widthValue_)->setText(QString::number(v));
            updating_ = false;
            break;
        }
        // An unknown slider id leaves here and so never reaches the reinstall below.
        default:
            return;
    }
    if (end) {
        reinstall();
        restoreMainFocus();
    }
}

bool CpPenBitmapBox::registerSelection() {
    if (!grid_->presetList() || !selection_.copySelection) return false;
    try {
        std::unique_ptr<JQ::FBitmap> image = brushImageFromSelection(selection_.copySelection());
        if (!image) return false;
        auto preset = JQ::DataBrushParaBase::create(JQ::brushKindBitmap);
        // The preset takes the image and the grid takes the preset, so an exception on the way
        // frees whatever was built. The two amplitudes stay as create left them.
        preset->setImage(std::move(image));
        preset->setStep(25);
        preset->setRotate(0);
        return grid_->insertPreset(std::move(preset), -1);
    } catch (const JQ::Err&) {
        // A selection too large for memory: nothing is added.
    } catch (const std::bad_alloc&) {
    }
    return false;
}

bool CpPenBitmapBox::penCommandEnabled(int id) const {
    switch (id) {
        case kPenCmdRegisterSelection:
            return grid_->presetList() && selection_.hasSelection && selection_.copySelection &&
                   selection_.hasSelection();
        case kPenCmdDeleteBrush:
            return grid_->presetList() != nullptr;
        case kPenCmdLoadSamples:
        case kPenCmdSaveSamples:
        case kPenCmdReplaceSamples:
        case kPenCmdResetSamples:
            return host_ && host_->penSampleFilesAvailable();
        default:
            return false;
    }
}

void CpPenBitmapBox::runPenCommand(int id) {
    // This test also guarantees a non-null host_ for the four sample commands, which use it
    // unchecked.
    if (!penCommandEnabled(id)) return;
    const auto refreshAfter = [this](bool changed) {
        if (changed) grid_->refreshRows();
    };
    switch (id) {
        case kPenCmdRegisterSelection:
            registerSelection();
            break;
        case kPenCmdDeleteBrush:
            if (JQ::ArrayBrushParaBase* list = grid_->presetList()) {
                // After the removal the controls show whichever preset is now current; without one
                // they keep the old values.
                grid_->removePreset(list->current());
                if (JQ::DataBrushParaBase* p = grid_->currentPreset()) showValues(*p);
            }
            break;
        case kPenCmdLoadSamples:
            refreshAfter(host_->importPenPresets());
            break;
        case kPenCmdSaveSamples:
            host_->exportPenPresets();
            break;
        case kPenCmdReplaceSamples:
            refreshAfter(host_->replacePenPresets());
            break;
        case kPenCmdResetSamples:
            refreshAfter(host_->resetPenPresets());
            break;
        default:
            break;
    }
}

void CpPenBitmapBox::paintEvent(QPaintEvent*) {
    using namespace platform;
    QPainter painter(this);
    // The scroll bar covers x 217 to 232 and y 7 to 71. The edge drawn round it takes rows 4 to 6
    // above, columns 233 to 235 on the right and rows 72 to 74 below; the left stays open because
    // the grid ends at x 216. If the constructor moves the bar, these numbers must follow.
    const int x0 = 217;
    const auto line = [&](int xa, int ya, int xb, int yb, int color) {
        painter.setPen(sysColor(color));
        painter.drawLine(xa, ya, xb, yb);
    };
    // The top rows end at x 234, 233 and 232, each one pixel before the column that starts on the
    // same row, so dark and light meet in a diagonal corner and no pixel is drawn in both.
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

void CpPenBitmapBox::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) restoreMainFocus();
}
