/*
 * Builds the settings page for units, 16-bit value display, scanner transfer, two colours and a
 * plug-in button. The constructor copies the record into members, and showValues pushes those
 * members into the controls. User actions flow the other way, through clicked and activated
 * handlers that update the members, and writeBack hands the result to a record. Setting a control
 * from code emits neither signal, so showValues does not feed back into the members.
 */
#include "ui/dialogs/setup/setup_oth_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/prefs/zud_regist.h"
#include "platform/controls/control_id.h"
#include "ui/controls/bars/color_select_btn.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/setup/setup_hooks.h"

namespace {

// The three components are passed on unscaled; full intensity on this page is 65535, as in
// resetDefaults.
JQ::ColorSpec othButtonColor(const ColorSpec& c) {
    JQ::ColorSpec out;
    out.setRGB(c.red, c.green, c.blue);
    return out;
}

// A null widget, or one that is not a button, is ignored, so a failed item lookup does nothing
// here.
void othCheck(QWidget* w, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(on);
}

}  // namespace

// The unit is folded to 0 or 1 on entry, so a stored 5 becomes 1. valueFormat and twainTrans are
// kept as stored, and showValues copes with odd values of them.
CSetupOthDlg::CSetupOthDlg(const CZudRegist& regist, QWidget* parent)
    : CSetupPage(kTemplateId, QStringLiteral("その他"), parent),
      unit_(regist.unit != 0 ? 1 : 0),
      valueFormat_(regist.valueFormat),
      twainTrans_(regist.twainTrans),
      warning_(regist.cmykWarningColor),
      quickMask_(regist.quickMaskColor) {
    auto* layout = new QGridLayout(this);
    auto* units = new QGroupBox(QStringLiteral("単位(&U)"), this);
    auto* values = new QGroupBox(QStringLiteral("16ﾋﾞｯﾄ/ﾁｬﾈﾙ時の色数値の表示方法(&C)"), this);
    auto* twain = new QGroupBox(QStringLiteral("TWAIN機器からの転送方法(&T)"), this);
    auto* warning = new QGroupBox(QStringLiteral("警告色の設定"), this);
    auto* quick = new QGroupBox(QStringLiteral("ｸｲｯｸﾏｽｸの色の設定"), this);
    QAbstractButton* pixel = addRadio(kPixel, "Pixel");
    QAbstractButton* mm = addRadio(kMillimetre, "mm");
    format_ = new QComboBox(this);
    format_->addItems({QStringLiteral("5桁表示(0～65535)"),
                       QStringLiteral("255.255表示(0～255.255)"),
                       QStringLiteral("256表示(0～255)")});
    // The entries must be added first, since itemText(0) is empty before addItems.
    platform::setControlId(*format_, kValueFormat, format_->itemText(0));
    QAbstractButton* all = addRadio(kTransferAll, "ﾃﾞｰﾀを一括して転送する");
    QAbstractButton* parts = addRadio(kTransferParts, "ﾃﾞｰﾀを分割して転送する");
    // Radio buttons under one parent exclude each other by default; explicit groups keep the unit
    // and transfer choices independent of the parent they have.
    auto* unitGroup = new QButtonGroup(this);
    unitGroup->addButton(pixel);
    unitGroup->addButton(mm);
    auto* twainGroup = new QButtonGroup(this);
    twainGroup->addButton(all);
    twainGroup->addButton(parts);
    warningButton_ = new CcColorSelectBtn(this);
    warningButton_->setFixedSize(40, 20);
    platform::setControlId(*warningButton_, kWarningColor, warning->title());
    quickMaskButton_ = new CcColorSelectBtn(this);
    quickMaskButton_->setFixedSize(40, 20);
    platform::setControlId(*quickMaskButton_, kQuickMaskColor, quick->title());
    QAbstractButton* plugins = addButton(kPluginFolders, "ﾌﾟﾗｸﾞｲﾝﾌｫﾙﾀﾞの設定");
    // The folders dialog comes with the plug-in folder issue; until then the button is greyed.
    plugins->setEnabled(bool(setupHooks().runPluginPath));

    // Each group holds its own controls.
    auto* unitLayout = new QVBoxLayout(units);
    // Adding a button to a group box's layout makes the box its parent. item still finds it,
    // because its search covers all descendants.
    unitLayout->addWidget(pixel);
    unitLayout->addWidget(mm);
    (new QVBoxLayout(values))->addWidget(format_);
    auto* twainLayout = new QVBoxLayout(twain);
    twainLayout->addWidget(all);
    twainLayout->addWidget(parts);
    (new QVBoxLayout(warning))->addWidget(warningButton_);
    (new QVBoxLayout(quick))->addWidget(quickMaskButton_);
    layout->addWidget(units, 0, 0);
    layout->addWidget(values, 1, 0);
    layout->addWidget(twain, 2, 0);
    layout->addWidget(warning, 0, 1);
    layout->addWidget(quick, 1, 1);
    layout->addWidget(plugins, 2, 1);

    connect(pixel, &QAbstractButton::clicked, this, [this] { unit_ = 0; });
    connect(mm, &QAbstractButton::clicked, this, [this] { unit_ = 1; });
    connect(all, &QAbstractButton::clicked, this, [this] { twainTrans_ = 0; });
    connect(parts, &QAbstractButton::clicked, this, [this] { twainTrans_ = 1; });
    connect(format_, &QComboBox::activated, this, [this](int row) { valueFormat_ = row; });
    connect(warningButton_, &QAbstractButton::clicked, this,
            [this] { pickColor(warning_, warningButton_); });
    connect(quickMaskButton_, &QAbstractButton::clicked, this,
            [this] { pickColor(quickMask_, quickMaskButton_); });
    connect(plugins, &QAbstractButton::clicked, this, [this] {
        // The hook is read afresh at each click, not captured when the page was built, so it is
        // tested again before the call.
        if (setupHooks().runPluginPath) setupHooks().runPluginPath(this);
    });
    // Runs last because it uses the controls created above.
    showValues();
}

void CSetupOthDlg::showValues() {
    othCheck(item(unit_ ? kMillimetre : kPixel), true);
    // A format outside 0 to 2 selects row -1, which leaves the box blank. valueFormat_ keeps the
    // value, so writeBack returns a stored 7 unchanged unless the user picks a row.
    format_->setCurrentIndex(valueFormat_ >= 0 && valueFormat_ <= 2 ? valueFormat_ : -1);
    othCheck(item(twainTrans_ ? kTransferParts : kTransferAll), true);
    warningButton_->setColor(othButtonColor(warning_));
    quickMaskButton_->setColor(othButtonColor(quickMask_));
}

// The reference is to warning_ or quickMask_, so a pick lands directly in the member that
// writeBack reads. An empty result leaves both member and button as they were.
void CSetupOthDlg::pickColor(ColorSpec& colour, CcColorSelectBtn* button) {
    const std::optional<ColorSpec> picked = chooseColor(this, colour);
    if (!picked) return;
    colour = ColorSpec::rgb(picked->red, picked->green, picked->blue);
    button->setColor(othButtonColor(colour));
}

void CSetupOthDlg::resetDefaults() {
    unit_ = 0;
    valueFormat_ = 0;
    twainTrans_ = 1;
    // Components run up to 65535, so these are full green for the warning and full red for the
    // quick mask.
    warning_ = ColorSpec::rgb(0, 65535, 0);
    quickMask_ = ColorSpec::rgb(65535, 0, 0);
    showValues();
}

void CSetupOthDlg::writeBack(CZudRegist& regist) const {
    regist.unit = unit_;
    regist.valueFormat = valueFormat_;
    // The transfer is read from the button, not from twainTrans_, which reduces it to 0 or 1: a
    // stored 3 ticks the parts button and is written as 1. A missing button gives 0.
    const auto* parts = qobject_cast<const QAbstractButton*>(item(kTransferParts));
    regist.twainTrans = parts && parts->isChecked() ? 1 : 0;
    regist.cmykWarningColor = warning_;
    regist.quickMaskColor = quickMask_;
}
