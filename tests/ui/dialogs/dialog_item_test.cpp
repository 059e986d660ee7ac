// Dialog controls are named by their template ids, with their own texts as accessible names.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/dialogs/dialog_item.h"

namespace {

// Checks how dialog controls carry their ids: setDialogItemId writes the id as the object name and
// derives the accessible name from the control's own text, dialogItemId reads the number back, and
// dialogItem finds the control in its dialog by that number. The first test takes several kinds of
// control through all three steps; the second sets object names by hand to show which of them
// count as ids.
TEST(DialogItem, NamedByIdWithTheTextShownAsAccessibleName) {
    QDialog dialog;
    struct Case {
        QWidget* control;
        int id;
        const char* name;   // the object name wanted
        const char* shown;  // the accessible name wanted
        const char* why;
    };
    const Case cases[] = {
        {new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), &dialog), 2, "2", "ｷｬﾝｾﾙ(C)",
         "mnemonic mark dropped"},
        {new QLabel(QStringLiteral("R && G"), &dialog), 1809, "1809", "R & G", "doubled '&'"},
        {new QGroupBox(QStringLiteral("範囲&"), &dialog), 1810, "1810", "範囲", "a trailing mark"},
        {new QPushButton(QStringLiteral("開く\tCtrl+O"), &dialog), 1811, "1811", "開く",
         "the accelerator column"},
        {new QWidget(&dialog), 1812, "1812", "", "no text: no accessible name"},
        {new QLabel(QStringLiteral("static"), &dialog), -1, "", "static", "a static item"},
    };
    for (const Case& c : cases) {
        setDialogItemId(*c.control, c.id);
        EXPECT_EQ(c.control->objectName(), QString::fromUtf8(c.name)) << c.why;
        EXPECT_EQ(c.control->accessibleName(), QString::fromUtf8(c.shown)) << c.why;
        // The static item gets no object name and reads back as 0, so 0 means no id.
        EXPECT_EQ(dialogItemId(*c.control), c.id > 0 ? c.id : 0) << c.why;
        if (c.id > 0) {
            EXPECT_EQ(dialogItem(dialog, c.id), c.control) << c.why;
        }
    }
    EXPECT_EQ(dialogItem(dialog, -1), nullptr);
}

TEST(DialogItem, OnlyADecimalIdNameIsAnId) {
    QWidget control;
    // 1234567890 is refused although it would fit a 32-bit int; a leading zero or a sign also
    // rules a name out.
    for (const char* name : {"007", "12a", "", "1234567890", "-3", "+4"}) {
        control.setObjectName(QString::fromLatin1(name));
        EXPECT_EQ(dialogItemId(control), 0) << name;
    }
    control.setObjectName(QStringLiteral("35040"));
    EXPECT_EQ(dialogItemId(control), 35040);
}

}  // namespace
