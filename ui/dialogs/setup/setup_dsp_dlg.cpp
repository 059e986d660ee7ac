/*
 * Shows seven on/off preferences as check boxes driven by one table, and two buttons that act at
 * once. The table ties each box to its record member and default, so loading, resetting and
 * writing back are loops over the same index. Resetting changes only the boxes; the record follows
 * when the dialog writes the page back. The two buttons work through hooks after a question, so
 * cancelling the dialog does not undo them.
 */
#include "ui/dialogs/setup/setup_dsp_dlg.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/prefs/zud_regist.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/setup/setup_hooks.h"

namespace {

// One row per box. The member pointer lets the same loop read and write different fields of the
// record; a new row also needs the array sizes of 7 and the group split at 5 adjusted.
struct DspCheck {
    int id;
    const char* text;
    int32_t CZudRegist::*field;
    int32_t defaultValue;
};

// In the page's order; the first five correct the display, the last two are options.
const DspCheck kDspChecks[7] = {
    {1921, "High Color環境時にﾃﾞｨｻﾞ処理して画像を表示する(&H)", &CZudRegist::displayHighDither, 1},
    {1925, "True Color環境時にﾃﾞｨｻﾞ処理して画像を表示する(&T)", &CZudRegist::displayTrueDither, 0},
    {1922, "画面の拡大表示時に画像を補正して表示する(&Z)", &CZudRegist::displayCorrectEnlar, 0},
    {1929, "画面の縮小表示時に画像を間引いて表示する(&S)", &CZudRegist::displayCorrectReduce, 1},
    {1923, "拡大・縮小時に画像を補間する(&L)", &CZudRegist::stretchCorrect, 1},
    {1926, "選択範囲のみの移動を標準操作とする(&M)", &CZudRegist::selMoveMode, 0},
    {1927, "終了時にｸﾘｯﾌﾟﾎﾞｰﾄﾞへ転送する(&C)", &CZudRegist::moveClip, 1},
};

}  // namespace

CSetupDspDlg::CSetupDspDlg(const CZudRegist& regist, QWidget* parent)
    : CSetupPage(kTemplateId, QStringLiteral("一般"), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* display = new QGroupBox(QStringLiteral("表示の補正"), this);
    auto* options = new QGroupBox(QStringLiteral("ｵﾌﾟｼｮﾝ"), this);
    auto* displayLayout = new QVBoxLayout(display);
    auto* optionsLayout = new QVBoxLayout(options);
    std::array<int32_t, 7> values{};
    for (size_t i = 0; i < 7; ++i) {
        checks_[i] = addCheck(kDspChecks[i].id, kDspChecks[i].text);
        (i < 5 ? displayLayout : optionsLayout)->addWidget(checks_[i]);
        // Collected first and shown together below, once all seven boxes exist.
        values[i] = regist.*kDspChecks[i].field;
    }
    layout->addWidget(display);
    layout->addWidget(options);
    QAbstractButton* positions = addButton(kResetPositions, "ﾂｰﾙの位置を初期設定に戻す");
    QAbstractButton* tools = addButton(kResetTools, "ﾂｰﾙの設定内容を初期設定に戻す");
    layout->addWidget(positions);
    layout->addWidget(tools);
    showValues(values);
    connect(positions, &QAbstractButton::clicked, this, [this] {
        // A refused question leaves everything as it is; an agreed one acts without waiting for
        // OK.
        if (!askDialogQuestion(this,
                               QStringLiteral("ﾂｰﾙの位置を初期設定に戻します。よろしいですか？")))
            return;
        if (setupHooks().clearDialogData) setupHooks().clearDialogData();
    });
    connect(tools, &QAbstractButton::clicked, this, [this] {
        if (!askDialogQuestion(
                this, QStringLiteral("ﾂｰﾙの設定内容を初期設定に戻します。よろしいですか？")))
            return;
        // The custom tool panels are reloaded before the reset, so the reset finds the reloaded
        // panels.
        if (setupHooks().resetCustomTools) setupHooks().resetCustomTools();
        if (setupHooks().resetAllTools) setupHooks().resetAllTools();
    });
}

void CSetupDspDlg::showValues(const std::array<int32_t, 7>& values) {
    // Only 1 counts as on: a stored 2 or -1 shows unchecked and is written back as 0.
    for (size_t i = 0; i < 7; ++i) checks_[i]->setChecked(values[i] == 1);
}

// Puts the table's defaults into the boxes, giving 1, 0, 0, 1, 1, 0, 1 in page order.
void CSetupDspDlg::resetDefaults() {
    std::array<int32_t, 7> values{};
    for (size_t i = 0; i < 7; ++i) values[i] = kDspChecks[i].defaultValue;
    showValues(values);
}

// Normalises each field to 0 or 1.
void CSetupDspDlg::writeBack(CZudRegist& regist) const {
    for (size_t i = 0; i < 7; ++i) regist.*kDspChecks[i].field = checks_[i]->isChecked() ? 1 : 0;
}
