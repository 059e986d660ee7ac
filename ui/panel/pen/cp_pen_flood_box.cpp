/*
 * Shows two settings of a flood record, the compared pixels and the reference layer flag, and
 * writes the user's changes back to it. attachBrush fills the controls from the record; each later
 * choice is stored in the record first and then the host reinstalls the tool, so the tool is
 * rebuilt after the change. Without a record the handlers do nothing.
 */
#include "ui/panel/pen/cp_pen_flood_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include "platform/controls/control_id.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/art/panel_font.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/pen/pen_page_host.h"
#include "ui/panel/pen/pen_panel_font.h"

namespace {

// The list shows the stored targets in the order 0 all, 3 white and transparent, 1 white,
// 2 transparent.
constexpr int32_t kFloodEntryTargets[4] = {0, 3, 1, 2};
// Parallel to kFloodEntryTargets: entry 1 here is the text of target 3. Reordering one table means
// reordering the other.
const char* const kFloodEntryTexts[4] = {"すべて", "白と透明", "白のみ", "透明のみ"};

// The combo box reports the closing of its list so the focus can go back to the document.
class FloodTargetCombo : public QComboBox {
  public:
    using QComboBox::QComboBox;
    // The list is closed first, then the focus moves; this also happens when it closes without a
    // new choice.
    void hidePopup() override {
        QComboBox::hidePopup();
        restoreMainFocus();
    }
};

}  // namespace

CpPenFloodBox::CpPenFloodBox(QWidget* parent) : QWidget(parent) {
    platform::setControlId(*this, kDialogId, QString());
    resize(CpPenBox::kBoxWidth, CpPenBox::kBoxHeight);
    const QFont font = panelFont();
    const auto separator = [&](int id, QRect r) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        platform::setControlId(*line, id, QString());
        line->setGeometry(r);
    };
    separator(2937, {5, 56, 229, 2});
    separator(2936, {5, 27, 229, 2});
    combo_ = new FloodTargetCombo(this);
    platform::setControlId(*combo_, kTargetComboId, QString::fromUtf8("評価対象の指定"));
    for (const char* text : kFloodEntryTexts) combo_->addItem(QString::fromUtf8(text));
    // The combo is filled before the connects below, so these index changes reach no handler.
    combo_->setCurrentIndex(0);
    combo_->setFont(font);
    combo_->setGeometry(96, 4, 84, 20);
    check_ = new QCheckBox(QString::fromUtf8("参照ﾚｲﾔを使用する"), this);
    platform::setControlId(*check_, kReferenceCheckId);
    check_->setFont(font);
    check_->setGeometry(4, 36, 130, 15);
    auto* label = new QLabel(QString::fromUtf8("評価対象の指定"), this);
    platform::setControlId(*label, 2964);
    label->setFont(font);
    label->setGeometry(4, 9, 86, 12);
    connect(combo_, &QComboBox::currentIndexChanged, this,
            [this](int entry) { onTargetChosen(entry); });
    connect(check_, &QCheckBox::clicked, this, [this](bool on) { onReferenceClicked(on); });
}

int CpPenFloodBox::entryOfTarget(int32_t target) {
    for (int i = 0; i < 4; ++i)
        if (kFloodEntryTargets[i] == target) return i;
    return -1;
}

int32_t CpPenFloodBox::targetOfEntry(int entry) {
    // An index outside the list, such as the -1 of a combo with no current entry, counts as target
    // 0.
    return entry >= 0 && entry < 4 ? kFloodEntryTargets[entry] : 0;
}

void CpPenFloodBox::attachBrush(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase*) {
    brush_ = brush;
    if (!brush_) return;
    // setCurrentIndex emits currentIndexChanged, which would store the target again and reinstall
    // the tool while the record is only being shown.
    updating_ = true;
    if (const int entry = entryOfTarget(brush_->evaluationTarget()); entry >= 0)
        combo_->setCurrentIndex(entry);
    check_->setChecked(brush_->useReferenceLayer() != 0);
    updating_ = false;
}

void CpPenFloodBox::onTargetChosen(int entry) {
    if (updating_ || !brush_) return;
    brush_->setEvaluationTarget(targetOfEntry(entry));
    if (host_) host_->reinstallTool();
}

void CpPenFloodBox::onReferenceClicked(bool checked) {
    // No updating_ test is needed: clicked is not emitted by the setChecked in attachBrush.
    if (!brush_) return;
    brush_->setUseReferenceLayer(checked ? 1 : 0);
    if (host_) host_->reinstallTool();
}

void CpPenFloodBox::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) restoreMainFocus();
}
