// Fields kept as CP932: a character CP932 cannot hold is refused as it is typed, pasted or
// committed by an input method, with a note at the field; text CP932 holds goes in as usual; a
// changed field that still holds such a character is found before a dialog takes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <functional>

#include "ui/controls/text/cp932_field.h"
#include "ui/dialogs/ddx/message_answerer.h"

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

QString fieldText(QWidget& field) {
    if (auto* line = qobject_cast<QLineEdit*>(&field)) return line->text();
    return static_cast<QPlainTextEdit&>(field).toPlainText();
}

void commit(QWidget& field, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&field, &event);
}

void paste(QWidget& field, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}

struct EntryRoute {
    const char* why;
    std::function<void(QWidget&, const QString&)> enter;
};

TEST(Cp932Field, RefusesWhatCp932CannotHoldByEveryRouteAndSaysWhich) {
    const EntryRoute routes[] = {
        {"typed", [](QWidget& f, const QString& t) { typeText(&f, t); }},
        {"pasted", paste},
        {"committed", commit},
    };
    // é and the emoji have no CP932 code; ア, 漢 and the half-width ｱ have.
    const struct {
        const char* text;
        const char* want;     // the field after, from "x"
        const char* refused;  // in the note; empty: no note
    } cases[] = {
        {"ア漢ｱ", "xア漢ｱ", ""},
        {"é", "x", "é"},
        {"\xF0\x9F\x98\x80", "x", "\xF0\x9F\x98\x80"},
    };
    for (const EntryRoute& route : routes)
        for (bool lines : {false, true})
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(route.why) + (lines ? " lines " : " line ") + c.text);
                QLineEdit line;
                Cp932PlainTextEdit many;
                QWidget& field = lines ? static_cast<QWidget&>(many) : line;
                if (!lines) guardCp932Field(line);
                line.setText(QStringLiteral("x"));
                many.setPlainText(QStringLiteral("x"));
                many.moveCursor(QTextCursor::End);
                field.show();
                field.activateWindow();
                field.setFocus();
                clearNote();
                route.enter(field, QString::fromUtf8(c.text));
                EXPECT_EQ(fieldText(field), QString::fromUtf8(c.want));
                const QString refused = QString::fromUtf8(c.refused);
                EXPECT_EQ(QToolTip::isVisible(), !refused.isEmpty());
                if (!refused.isEmpty()) {
                    EXPECT_EQ(QToolTip::text(),
                              QString::fromUtf8("次の文字は使えません。\n") + refused);
                }
            }
}

TEST(Cp932Field, APasteNamesEachRefusedCharacterOnce) {
    QLineEdit line;
    guardCp932Field(line);
    line.show();
    line.setFocus();
    paste(line, QString::fromUtf8("café ü é"));
    EXPECT_EQ(line.text(), QString());
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("次の文字は使えません。\né ü"));
}

// The field's own length limit refuses too, but says nothing about characters.
TEST(Cp932Field, ALengthLimitIsNoRefusedCharacter) {
    QLineEdit line;
    guardCp932Field(line);
    line.setMaxLength(2);
    line.show();
    line.setFocus();
    typeText(&line, QString::fromUtf8("é"));
    clearNote();
    QTest::keyClicks(&line, QStringLiteral("abc"));
    EXPECT_EQ(line.text(), QStringLiteral("ab"));
    EXPECT_FALSE(QToolTip::isVisible());
}

// A damaged stored text is shown with U+FFFD: left alone it is no obstacle; changed, the dialog
// hears of it, the user is told and the field gets the focus.
TEST(Cp932Field, AChangedFieldStillHoldingSuchACharacterIsFound) {
    QWidget dialog;
    auto* line = new QLineEdit(&dialog);
    guardCp932Field(*line);
    auto* many = new Cp932PlainTextEdit(&dialog);
    const QString damaged = QString::fromUtf8("Ti\xEF\xBF\xBD tle");
    line->setText(damaged);
    many->setPlainText(damaged);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(cp932UntakeableField(dialog), nullptr);
    std::vector<QString> told;
    setDialogAnswerer({[&told](QWidget*, const QString& text) { told.push_back(text); }, {}});
    for (QWidget* field : {static_cast<QWidget*>(line), static_cast<QWidget*>(many)}) {
        SCOPED_TRACE(field == line ? "line" : "lines");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QStringLiteral("s"));
        EXPECT_EQ(cp932UntakeableField(dialog), field);
        told.clear();
        many->clearFocus();
        line->clearFocus();
        EXPECT_FALSE(cp932FieldsTakeable(dialog));
        EXPECT_EQ(told,
                  std::vector<QString>{QString::fromUtf8("次の文字は使えません。\n\xEF\xBF\xBD")});
        EXPECT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < 3; ++i) QTest::keyClick(field, Qt::Key_Delete);
        EXPECT_EQ(fieldText(*field), QStringLiteral(" tles"));
        EXPECT_EQ(cp932UntakeableField(dialog), nullptr);
    }
    EXPECT_TRUE(cp932FieldsTakeable(dialog));
    setDialogAnswerer({});
}

}  // namespace
