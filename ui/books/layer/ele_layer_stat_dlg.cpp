/*
 * Edits a layer property record through check boxes, lists, a slider and a number field. The
 * record is filled first, by fillFrom or loadParams, then OnInitDialog shows it, and OnOK reads
 * the widgets back into it. The slider and the number field follow each other through onNotify and
 * onOpacityTyped, with syncing_ stopping the echo. The opacity stored comes from the number field,
 * not from the slider.
 */
#include "ui/books/layer/ele_layer_stat_dlg.h"

#include "ui/books/layer/blend_modes.h"
#include "ui/books/layer/layer_rows.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>

namespace {

// The inverse of layerStatReadBox. A cleared apply flag wins over the state, so the state of a
// property to be left alone is not shown.
Qt::CheckState layerStatBoxState(uint8_t apply, int32_t state) {
    if (!apply) return Qt::PartiallyChecked;
    return state ? Qt::Checked : Qt::Unchecked;
}

// A three-state box read back: clear (apply, 0), ticked (apply, 1), indeterminate (no apply).
void layerStatReadBox(const QCheckBox& box, uint8_t& apply, int32_t& state, int32_t stateWhenLeft) {
    switch (box.checkState()) {
        case Qt::Unchecked:
            apply = 1;
            state = 0;
            break;
        case Qt::Checked:
            apply = 1;
            state = 1;
            break;
        case Qt::PartiallyChecked:
            apply = 0;
            // The record still needs a defined state when nothing is to be applied, and the caller
            // picks it.
            state = stateWhenLeft;
            break;
    }
}

QCheckBox* layerStatTriState(QWidget* owner, int id, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), owner);
    // This lets the user click back to the indeterminate state and not only between on and off.
    box->setTristate(true);
    setDialogItemId(*box, id);
    return box;
}

}  // namespace

CEleLayerStatDlg::CEleLayerStatDlg(QWidget* parent) : CZudDialog(kTemplateId, parent) {
    setWindowTitle(QString::fromUtf8("ﾚｲﾔの詳細設定"));
    auto* grid = new QGridLayout(this);

    kindCheck_ = new QCheckBox(QString::fromUtf8("種類"), this);
    setDialogItemId(*kindCheck_, kKindCheckId);
    kindList_ = new QComboBox(this);
    // The positions in this list are the record's kind values, 0 and 1, so the order must stay.
    kindList_->addItem(QString::fromUtf8("背景ﾚｲﾔ"));
    kindList_->addItem(QString::fromUtf8("透明ﾚｲﾔ"));
    setDialogItemId(*kindList_, kKindListId);
    grid->addWidget(kindCheck_, 0, 0);
    grid->addWidget(kindList_, 0, 1, 1, 2);

    opacityCheck_ = new QCheckBox(QString::fromUtf8("不透明度"), this);
    setDialogItemId(*opacityCheck_, kOpacityCheckId);
    slider_ = new FCustomSimpleSlider(this, kSliderId);
    setDialogItemId(*slider_, kSliderId);
    slider_->setMinimumSize(120, 22);
    opacityField_ = new QLineEdit(this);
    opacityField_->setMaximumWidth(48);
    setDialogItemId(*opacityField_, kOpacityFieldId);
    grid->addWidget(opacityCheck_, 1, 0);
    grid->addWidget(slider_, 1, 1);
    grid->addWidget(opacityField_, 1, 2);

    blendCheck_ = new QCheckBox(QString::fromUtf8("合成方法"), this);
    setDialogItemId(*blendCheck_, kBlendCheckId);
    blendList_ = new QComboBox(this);
    setDialogItemId(*blendList_, kBlendListId);
    grid->addWidget(blendCheck_, 2, 0);
    grid->addWidget(blendList_, 2, 1, 1, 2);

    transparencyProtect_ = layerStatTriState(this, kTransparencyProtectId, "透明部分の保護");
    editProtect_ = layerStatTriState(this, kEditProtectId, "編集禁止");
    visible_ = layerStatTriState(this, kVisibleId, "表示する");
    grid->addWidget(transparencyProtect_, 3, 0, 1, 3);
    grid->addWidget(editProtect_, 4, 0, 1, 3);
    grid->addWidget(visible_, 5, 0, 1, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    setDialogItemId(*buttons->button(QDialogButtonBox::Ok), kIdOk);
    setDialogItemId(*buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    grid->addWidget(buttons, 6, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });

    // clicked comes from the user's clicks and not from setChecked, so OnInitDialog has to call
    // enableGroups itself.
    for (QCheckBox* box : {kindCheck_, opacityCheck_, blendCheck_})
        connect(box, &QCheckBox::clicked, this, [this] { enableGroups(); });
    // textChanged also fires when the program sets the text, which is why the handler tests
    // syncing_.
    connect(opacityField_, &QLineEdit::textChanged, this, [this] { onOpacityTyped(); });
}

bool CEleLayerStatDlg::loadParams(const uint8_t* block, int32_t size) {
    // The block must have exactly the record's size. On a mismatch the record stays as it was.
    if (!block || size != int32_t(LayerStatRecord::kSize)) return false;
    record = LayerStatRecord::readFrom(
        std::span<const uint8_t, LayerStatRecord::kSize>(block, LayerStatRecord::kSize));
    return true;
}

bool CEleLayerStatDlg::saveParams(uint8_t* block, int32_t size) {
    if (!block || size != int32_t(LayerStatRecord::kSize)) return false;
    record.writeTo(std::span<uint8_t, LayerStatRecord::kSize>(block, LayerStatRecord::kSize));
    return true;
}

void CEleLayerStatDlg::fillFrom(const JQ::FBitmap& layer) {
    layer_ = &layer;
    record.fillFrom(layer);
}

bool CEleLayerStatDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    slider_->minimum = 0;
    slider_->maximum = 100;
    // Clearing first keeps the modes from being listed twice if the dialog is initialised again.
    // Each item carries its compose-mode code as data, so OnOK does not depend on the position.
    blendList_->clear();
    for (const BlendModeEntry& mode : blendModes())
        blendList_->addItem(QString::fromUtf8(mode.text), mode.code);

    syncing_ = true;  // the number shown follows the record, not the other way round
    kindCheck_->setChecked(record.applyKind != 0);
    kindList_->setCurrentIndex(record.kind == 1 ? 1 : 0);
    opacityCheck_->setChecked(record.applyOpacity != 0);
    // The clamp comes before the cast to 16 bits. Without it a stored 70000 would wrap to 4464 and
    // show as a low opacity.
    const int32_t percent =
        layerrows::percentOfOpacity(uint16_t(std::clamp(record.opacity, 0, 65535)));
    // The thumb's old place is repainted before it moves, its new place after.
    slider_->redrawPart(5);
    slider_->value[0] = percent;
    slider_->redrawPart(1);
    opacityField_->setText(QString::number(percent));
    blendCheck_->setChecked(record.applyBlend != 0);
    blendList_->setCurrentIndex(blendMenuIndexOfCode(record.composeMode));
    transparencyProtect_->setCheckState(
        layerStatBoxState(record.applyTransparencyProtection, record.transparencyProtection));
    editProtect_->setCheckState(
        layerStatBoxState(record.applyEditProtection, record.editProtection));
    visible_->setCheckState(layerStatBoxState(record.applyVisibility, record.visibility));
    syncing_ = false;
    enableGroups();
    return true;
}

void CEleLayerStatDlg::enableGroups() {
    kindList_->setEnabled(kindCheck_->isChecked());
    slider_->setEnabled(opacityCheck_->isChecked());
    opacityField_->setEnabled(opacityCheck_->isChecked());
    blendList_->setEnabled(blendCheck_->isChecked());
}

void CEleLayerStatDlg::onOpacityTyped() {
    if (syncing_) return;
    syncing_ = true;
    // Any signed number goes to the slider as typed; the slider keeps its own range.
    slider_->redrawPart(5);
    // toInt gives 0 for an empty or unreadable text, so clearing the field moves the slider to 0.
    slider_->value[0] = opacityField_->text().trimmed().toInt();
    slider_->redrawPart(1);
    syncing_ = false;
}

void CEleLayerStatDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    // Setting the field's text below would come back through onOpacityTyped. The flag guards both
    // directions, so one change makes one pass.
    if (id != kSliderId || syncing_) return;
    if (hdr.code != FCustomSimpleSlider::kValueChanged && hdr.code != FCustomSimpleSlider::kEnd)
        return;
    syncing_ = true;
    slider_->update();
    opacityField_->setText(QString::number(slider_->value[0]));
    syncing_ = false;
}

void CEleLayerStatDlg::OnOK() {
    if (kindCheck_->isChecked()) {
        record.applyKind = 1;
        // A list without a selection reports -1, which is stored as kind 0.
        record.kind = std::max(0, kindList_->currentIndex());
    } else {
        record.applyKind = 0;
        record.kind = 0;
    }
    // The opacity itself is stored whether or not it is to be applied. The flag alone tells the
    // reader of the record to use it.
    record.applyOpacity = opacityCheck_->isChecked() ? 1 : 0;
    // Truncated, where the book's field rounds; the number is clamped first so that a typed
    // 150 cannot wrap the 16-bit opacity.
    record.opacity = layerStatOpacityOfPercent(opacityField_->text().trimmed().toLongLong());
    record.applyBlend = blendCheck_->isChecked() ? 1 : 0;
    // Without a selection the record keeps the mode it had.
    if (blendList_->currentIndex() >= 0) record.composeMode = blendList_->currentData().toInt();
    layerStatReadBox(*transparencyProtect_, record.applyTransparencyProtection,
                     record.transparencyProtection, 0);
    layerStatReadBox(*editProtect_, record.applyEditProtection, record.editProtection, 0);
    // Left alone, visibility is stored as 1, while the two protections above are stored as 0.
    layerStatReadBox(*visible_, record.applyVisibility, record.visibility, 1);
    // The base class handles OK only after the record is complete.
    CZudDialog::OnOK();
}
