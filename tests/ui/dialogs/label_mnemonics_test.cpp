// Captions with a "(&X)" mark lead to the control after them, as a dialog template's statics
// do, and never show a bare "&"; a dialog base binds them when it first shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/dialogs/label_mnemonics.h"
#include "ui/dialogs/zud_dialog.h"

namespace {

TEST(LabelMnemonics, CaptionsLeadToTheNextFocusableControl) {
    QDialog dialog;
    auto* mode = new QLabel(QStringLiteral("色ﾓｰﾄﾞ(&M):"), &dialog);
    auto* modeList = new QComboBox(&dialog);
    auto* gamma = new QLabel(QStringLiteral("ｶﾞﾝﾏ値(&G):"), &dialog);
    auto* note = new QLabel(QStringLiteral("R&D.png"), &dialog);  // a name, not a mark
    auto* gammaEdit = new QLineEdit(&dialog);
    auto* bound = new QLabel(QStringLiteral("部数(&C):"), &dialog);
    auto* own = new QLineEdit(&dialog);
    bound->setBuddy(own);
    auto* trailing = new QLabel(QStringLiteral("単位(&U)"), &dialog);
    bindLabelMnemonics(dialog);

    EXPECT_EQ(mode->buddy(), modeList);
    // Static texts between the caption and its field are passed over.
    EXPECT_EQ(gamma->buddy(), gammaEdit);
    EXPECT_EQ(note->buddy(), nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("R&D.png"));
    EXPECT_EQ(bound->buddy(), own);
    // Nothing after it takes the focus: the text loses its mark.
    EXPECT_EQ(trailing->buddy(), nullptr);
    EXPECT_EQ(trailing->text(), QStringLiteral("単位(U)"));
}

TEST(LabelMnemonics, ADialogBindsItsCaptionsWhenFirstShown) {
    CZudDialog dialog(9001);
    auto* caption = new QLabel(QStringLiteral("ﾁｬﾝﾈﾙ(&C):"), &dialog);
    auto* list = new QComboBox(&dialog);
    EXPECT_EQ(caption->buddy(), nullptr);
    dialog.show();
    EXPECT_EQ(caption->buddy(), list);
    dialog.hide();
}

}  // namespace
