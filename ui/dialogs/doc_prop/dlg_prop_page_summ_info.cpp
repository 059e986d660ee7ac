/*
 * Builds the summary page as a grid of one shown text, seven single-line edits and a multi-line
 * comment, and copies between them and the public fields. The order of kSummInfoLabels fixes both
 * the id of each edit and the field that updateData pairs with it.
 */
#include "ui/dialogs/doc_prop/dlg_prop_page_summ_info.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/controls/text/cp932_field.h"
#include "ui/dialogs/doc_prop/prop_page_rows.h"

namespace {

constexpr const char* kSummInfoLabels[] = {
    "表題(&T) :",   "副題(&S) :", "作成者(&A) :", "管理者(&M) :",
    "会社名(&O) :", "分類(&E) :", "ｷｰﾜｰﾄﾞ(&K) :"};

}  // namespace

Dlg_PropPage_SummInfo::Dlg_PropPage_SummInfo(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("要約"));
    auto* grid = new QGridLayout(this);
    // Ids are unique within a page only: 1274 is also the layer count on the statistics page.
    appName_ = makePropStatic(*this, 1274);
    addPropRow(*grid, QStringLiteral("作成ﾌﾟﾛｸﾞﾗﾑ :"), *appName_, 1274);
    for (int i = 0; i < 7; ++i) {
        edits_[i] = new QLineEdit(this);
        // The texts are stored as CP932.
        guardCp932Field(*edits_[i]);
        // i = 0 gives the title 1275 and i = 6 the keywords 1281, which leaves 1282 for the
        // comment.
        addPropRow(*grid, QString::fromUtf8(kSummInfoLabels[i]), *edits_[i], 1275 + i);
    }
    comments_ = new Cp932PlainTextEdit(this);
    // Tab moves on to the next control, as in every field of a dialog.
    comments_->setTabChangesFocus(true);
    addPropRow(*grid, QStringLiteral("ｺﾒﾝﾄ(&C) :"), *comments_, 1282);
    // The last row, the comment's, gets the spare height.
    grid->setRowStretch(grid->rowCount() - 1, 1);
}

void Dlg_PropPage_SummInfo::updateData(bool save) {
    QString* texts[] = {&title, &subject, &author, &manager, &company, &category, &keywords};
    if (save) {
        appName = appName_->text();
        for (int i = 0; i < 7; ++i) *texts[i] = edits_[i]->text();
        comments = comments_->toPlainText();
        return;
    }
    appName_->setText(appName);
    for (int i = 0; i < 7; ++i) edits_[i]->setText(*texts[i]);
    comments_->setPlainText(comments);
}
