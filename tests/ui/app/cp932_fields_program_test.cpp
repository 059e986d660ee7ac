// Texts the files keep as CP932, entered in the running program: the properties dialog's summary
// fields refuse a character CP932 cannot hold as it is typed or pasted, with a note at the field,
// so what a field shows at OK is what the document keeps and shows again; the comments keep CR LF
// line ends; a stored text that is not valid CP932 shows what it holds and keeps its bytes
// through an OK that did not touch it, while an edit that leaves a bad byte keeps the dialog open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/tools3d/tool3d_string_dlg.h"

namespace {

// Hides the note left by an earlier refusal and waits until it is gone.
void clearNote() {
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

// Types the text one character at a time as key presses carrying it (QTest types ASCII only).
void typeText(QWidget* w, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(w, &release);
    }
}

constexpr uint32_t kProperties = 33008;

struct SummaryField {
    int id;
    std::string (*stored)(CZudDoc&);
};
const SummaryField kSummaryFields[] = {
    {1275, [](CZudDoc& d) { return d.state.summary.title(); }},
    {1276, [](CZudDoc& d) { return d.state.summary.subject(); }},
    {1277, [](CZudDoc& d) { return d.state.summary.author(); }},
    {1278, [](CZudDoc& d) { return d.state.info.manager; }},
    {1279, [](CZudDoc& d) { return d.state.info.company; }},
    {1280, [](CZudDoc& d) { return d.state.info.category; }},
    {1281, [](CZudDoc& d) { return d.state.summary.keywords(); }},
    {1282, [](CZudDoc& d) { return d.state.summary.comments(); }},
};

// The summary page's edit field of the id (the statistics page's labels reuse some ids).
QWidget* field(QWidget& dialog, int id) {
    for (QWidget* w : dialog.findChildren<QWidget*>(QString::number(id)))
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return w;
    return nullptr;
}

QString textOf(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) return lines->toPlainText();
    return QStringLiteral("(no field)");
}

void pressOk(QWidget& dialog) {
    dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
}

class Cp932FieldsProgram : public appuitest::ProgramTest {
  protected:
    CZudDoc* openPicture() {
        const std::string file = (folder / "files" / "pic.png").string();
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::white);
        if (!picture.save(QString::fromStdString(file))) return nullptr;
        if (!startProgram({file})) return nullptr;
        return dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    }
    // Runs the properties dialog with the action; false when it did not come up.
    bool properties(const std::function<void(QWidget&)>& action) {
        return appuitest::routeWithModal(*app->m_pMainWnd, kProperties, action);
    }
};

TEST_F(Cp932FieldsProgram, SummaryFieldsKeepWhatTheyShow) {
    CZudDoc* doc = openPicture();
    ASSERT_NE(doc, nullptr);

    // Typed and pasted into every field: é and the pasted ü are refused and named at the field.
    std::vector<QString> atOk(std::size(kSummaryFields));
    ASSERT_TRUE(properties([&](QWidget& dialog) {
        for (size_t i = 0; i < std::size(kSummaryFields); ++i) {
            QWidget* f = field(dialog, kSummaryFields[i].id);
            ASSERT_NE(f, nullptr) << kSummaryFields[i].id;
            f->setFocus();
            QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(f, Qt::Key_Delete);
            clearNote();
            typeText(f, QString::fromUtf8("café"));
            EXPECT_TRUE(QToolTip::isVisible()) << kSummaryFields[i].id;
            EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("é"))) << kSummaryFields[i].id;
            QApplication::clipboard()->setText(QString::fromUtf8("über"));
            QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
            typeText(f, QString::fromUtf8("表"));
            if (kSummaryFields[i].id == 1282) {
                QTest::keyClick(f, Qt::Key_Return);
                QTest::keyClicks(f, QStringLiteral("2"));
            }
            atOk[i] = textOf(f);
            EXPECT_FALSE(atOk[i].contains(QString::fromUtf8("é"))) << kSummaryFields[i].id;
            EXPECT_FALSE(atOk[i].contains(QString::fromUtf8("ü"))) << kSummaryFields[i].id;
        }
        pressOk(dialog);
    }));
    // "caf表" in CP932 (Python's cp932 codec); the comments' line break stored as CR LF.
    for (const SummaryField& f : kSummaryFields)
        EXPECT_EQ(f.stored(*doc), f.id == 1282 ? "caf\x95\x5c\r\n2" : "caf\x95\x5c") << f.id;
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(properties([&](QWidget& dialog) {
        for (size_t i = 0; i < std::size(kSummaryFields); ++i)
            EXPECT_EQ(textOf(field(dialog, kSummaryFields[i].id)), atOk[i]) << kSummaryFields[i].id;
    }));

    // Stored bytes that are not CP932 (a lead byte without its trail) in every field.
    const std::string damaged = "Ti\x81 tle";
    doc->state.summary.setTitle(damaged);
    doc->state.summary.setSubject(damaged);
    doc->state.summary.setAuthor(damaged);
    doc->state.summary.setKeywords(damaged);
    doc->state.summary.setComments(damaged);
    doc->state.info.manager = doc->state.info.company = doc->state.info.category = damaged;
    ASSERT_TRUE(properties([&](QWidget& dialog) {
        for (const SummaryField& f : kSummaryFields)
            EXPECT_EQ(textOf(field(dialog, f.id)), QString::fromUtf8("Ti\xEF\xBF\xBD tle")) << f.id;
        pressOk(dialog);
    }));
    for (const SummaryField& f : kSummaryFields) EXPECT_EQ(f.stored(*doc), damaged) << f.id;

    // An edit that leaves the bad byte: told, and the dialog stays until it is mended.
    appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
    bool stayed = false;
    ASSERT_TRUE(properties([&](QWidget& dialog) {
        QWidget* subject = field(dialog, 1276);
        subject->setFocus();
        QTest::keyClick(subject, Qt::Key_End);
        QTest::keyClicks(subject, QStringLiteral("s"));
        pressOk(dialog);
        stayed = QApplication::activeModalWidget() == &dialog;
        QTest::keyClick(subject, Qt::Key_Home);
        for (int i = 0; i < 3; ++i) QTest::keyClick(subject, Qt::Key_Delete);
        pressOk(dialog);
    }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(answerer.texts, std::vector<std::string>{"次の文字は使えません。\n\xEF\xBF\xBD"});
    EXPECT_EQ(doc->state.summary.subject(), " tles");
    EXPECT_EQ(doc->state.summary.title(), damaged);
}

// Elsewhere the same: the 3D text wizard's text refuses such a character typed or pasted and
// names it, keeping what it held, where it used to put back its stored text without a word.
TEST_F(Cp932FieldsProgram, OtherCp932FieldsRefuseAndSay) {
    ASSERT_NE(openPicture(), nullptr);
    constexpr uint32_t kTextWizard = 33702;
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* wizard = dynamic_cast<Tool3DStringDlg*>(QApplication::activeModalWidget());
        if (!wizard) return;
        poll.stop();
        seen = true;
        auto* text = wizard->findChild<QLineEdit*>(QStringLiteral("3687"));
        ASSERT_NE(text, nullptr);
        text->setFocus();
        QTest::keyClick(text, Qt::Key_End);
        for (const char* entered : {"é", "über"}) {
            SCOPED_TRACE(entered);
            const QString before = text->text();
            clearNote();
            if (std::string(entered) == "é") {
                typeText(text, QString::fromUtf8(entered));
            } else {
                QApplication::clipboard()->setText(QString::fromUtf8(entered));
                QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(text->text(), before);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(entered).left(1)));
        }
        typeText(text, QString::fromUtf8("表"));
        EXPECT_TRUE(text->text().endsWith(QString::fromUtf8("表")));
        static_cast<QDialog*>(wizard)->reject();
    });
    poll.start();
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kTextWizard));
    EXPECT_TRUE(seen);
}

}  // namespace
