/*
 * Shows the save form of a .zjx record as a five-row list and writes the user's choice back into
 * the same record. The controls are built for each new window, loading reads the record into the
 * list, and storing reads the list into the record. The record pointer from the last load is what
 * joins the two, so a store before any load does nothing.
 */
#include "ui/dialogs/save_page/save_zjx_option_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "app/native/zjx_io.h"
#include "platform/controls/control_id.h"

void CSaveZJXOptionDlg::buildControls(QWidget& window) {
    auto* outer = new QGridLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(QStringLiteral("ZJX保存ｵﾌﾟｼｮﾝ"), &window);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);
    auto* label = new QLabel(QStringLiteral("保存形式"), group);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAccessibleName(label->text());
    auto* combo = new QComboBox(group);
    // The row number is the stored value, so the order is fixed: row 0 is written as 0 and row 4
    // as 4.
    combo->addItems({QStringLiteral("Lumicraft形式"), QStringLiteral("SKYLANCE２形式"),
                     QStringLiteral("SKYLANCE１形式"), QStringLiteral("Zarvoﾌﾚｰﾑ形式"),
                     QStringLiteral("Zarvoﾃﾞｻﾞｲﾝﾌｧｲﾙ形式")});
    platform::setControlId(*combo, kFormList, combo->itemText(0));
    label->setBuddy(combo);
    grid->addWidget(label, 0, 0);
    grid->addWidget(combo, 0, 1);
    combo_ = combo;
}

int CSaveZJXOptionDlg::onLoadInfo(iIMGIO::DLGINFO* info, int) {
    // Kept before the checks, so a null record also replaces the old one and the next store then
    // writes nothing.
    record_ = info;
    if (!combo_ || !info) return 1;
    const int32_t mode = zjxSaveMode(*info);
    combo_->setEnabled(mode != -1);
    // A value outside the list selects nothing.
    combo_->setCurrentIndex(mode >= 0 && mode < combo_->count() ? mode : -1);
    return 1;
}

int CSaveZJXOptionDlg::onStoreInfo() {
    // The list pointer clears itself when its window is destroyed, so a store after that leaves
    // the record untouched.
    if (!record_ || !combo_) return 1;
    setZjxSaveMode(*record_, combo_->currentIndex());
    return 1;
}
