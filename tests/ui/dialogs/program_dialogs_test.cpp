// The running program with its own dialogs: File > New asks and makes what was typed, and the
// next New opens with it; the preferences command asks, OK applies at once, Cancel changes
// nothing; check boxes and radio buttons take a click anywhere in their rectangles; Tab in a
// multi-line field moves on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/prefs/zud_regist.h"
#include "document/zud_doc.h"
#include "engine/display/display_settings.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"

namespace {

class ProgramDialogsTest : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    bool start() {
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        return app->InitInstance();
    }
    // Runs the command; the action is done on the modal window it opens, which it must end.
    void runWithModal(uint32_t command, const std::function<void(QWidget&)>& action) {
        EXPECT_TRUE(appuitest::routeWithModal(*app->m_pMainWnd, command, action)) << command;
    }
    static void typeInto(QWidget& dialog, int id, const char* text) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    static void click(QWidget& dialog, int id) {
        auto* b = dialog.findChild<QAbstractButton*>(QString::number(id));
        ASSERT_NE(b, nullptr) << id;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    }

    std::unique_ptr<CZudApp> app;
};

TEST_F(ProgramDialogsTest, FileNewAsksAndTheNextNewOpensWithTheTypedSize) {
    ASSERT_TRUE(start());
    const size_t before = app->docTemplate()->documents().size();
    runWithModal(57600, [](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新規作成"));
        typeInto(dialog, 1751, "123");
        typeInto(dialog, 1752, "45");
        click(dialog, 1);
    });
    ASSERT_EQ(app->docTemplate()->documents().size(), before + 1);
    const auto* doc = dynamic_cast<const CZudDoc*>(app->docTemplate()->documents().back().get());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->state.info.width, 123);
    EXPECT_EQ(doc->state.info.height, 45);
    QString shown;
    runWithModal(57600, [&](QWidget& dialog) {
        shown = dialog.findChild<QLineEdit*>(QStringLiteral("1751"))->text() + "x" +
                dialog.findChild<QLineEdit*>(QStringLiteral("1752"))->text();
        click(dialog, 2);
    });
    EXPECT_EQ(shown, "123x45");
    EXPECT_EQ(app->docTemplate()->documents().size(), before + 1) << "cancelled: no document";
}

TEST_F(ProgramDialogsTest, PreferencesOkAppliesAtOnceAndCancelChangesNothing) {
    ASSERT_TRUE(start());
    CZudRegist& regist = getRegist();
    regist.displayTrueDither = 0;
    JQ::setDisplayAltConversion(false);
    runWithModal(33009, [](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("環境設定"));
        click(dialog, 1925);
        click(dialog, 2);
    });
    EXPECT_EQ(regist.displayTrueDither, 0);
    EXPECT_FALSE(JQ::displayAltConversion());
    runWithModal(33009, [](QWidget& dialog) {
        click(dialog, 1925);
        click(dialog, 1);
    });
    EXPECT_EQ(regist.displayTrueDither, 1);
    // The offscreen screen is a true-colour one: the true-colour dither is in force at once.
    EXPECT_TRUE(JQ::displayAltConversion());
    regist.displayTrueDither = 0;
    JQ::setDisplayAltConversion(false);
}

// Every check box and radio button of a program dialog toggles on a click in its rectangle
// beside its box and text, where Qt's own style takes none.
TEST_F(ProgramDialogsTest, ABoxTakesAClickAnywhereInItsRectangle) {
    ASSERT_TRUE(start());
    const auto* program = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(program, nullptr) << "the program's own style";
    QStyle* plain = program->baseStyle();
    int tried = 0;
    for (uint32_t command : {57600u, 33009u}) {
        runWithModal(command, [&](QWidget& dialog) {
            for (QAbstractButton* box : dialog.findChildren<QAbstractButton*>()) {
                const bool radio = qobject_cast<QRadioButton*>(box) != nullptr;
                // A chosen radio button stays chosen whatever the click.
                if (!box->isVisible() || !box->isEnabled() ||
                    !(radio || qobject_cast<QCheckBox*>(box)) || (radio && box->isChecked()))
                    continue;
                QStyleOptionButton option;
                option.initFrom(box);
                option.text = box->text();
                const QRect own = plain->subElementRect(
                    radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option,
                    box);
                // A point right of the text, or else under it.
                QPoint beside(box->width() - 2, box->height() / 2);
                if (own.contains(beside)) beside = QPoint(2, box->height() - 1);
                if (own.contains(beside)) continue;
                ++tried;
                const bool was = box->isChecked();
                QTest::mouseClick(box, Qt::LeftButton, {}, beside);
                EXPECT_NE(box->isChecked(), was)
                    << box->objectName().toStdString() << " " << box->text().toStdString();
            }
            click(dialog, 2);
        });
    }
    EXPECT_GT(tried, 0) << "some box is wider than its box and text";
}

// Tab in the comment field of File > Properties moves to the next control; no tab is typed.
TEST_F(ProgramDialogsTest, TabInThePropertiesCommentMovesOn) {
    ASSERT_TRUE(start());
    runWithModal(57600, [](QWidget& dialog) { click(dialog, 1); });
    ASSERT_FALSE(app->docTemplate()->documents().empty());
    const auto* doc = dynamic_cast<const CZudDoc*>(app->docTemplate()->documents().back().get());
    ASSERT_NE(doc, nullptr);
    runWithModal(33008, [](QWidget& dialog) {
        auto* comment = dialog.findChild<QPlainTextEdit*>(QStringLiteral("1282"));
        ASSERT_NE(comment, nullptr);
        comment->setFocus();
        QTest::keyClicks(comment, QStringLiteral("ab"));
        QTest::keyClick(comment, Qt::Key_Tab);
        EXPECT_NE(dialog.focusWidget(), comment);
        EXPECT_EQ(comment->toPlainText(), QStringLiteral("ab"));
        click(dialog, 1);
    });
    EXPECT_EQ(doc->state.summary.comments(), "ab");
}

}  // namespace
