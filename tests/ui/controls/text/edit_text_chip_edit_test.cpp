/*
 * Puts text into a CEditTextChip by keys, typed characters, an input method, the clipboard and a
 * path text, and checks the characters, their styles and the selection afterwards. Nearly every
 * test starts with load, which types the text, sets the caret and makes the result the undo
 * snapshot. Characters are CP932 codes, a double-byte one held as a single value, and codes()
 * turns them back into bytes for comparison. HalfWidthEnv collects the messages shown and makes
 * the limit message due again, so a test does not depend on those run before it.
 */
#include <gtest/gtest.h>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include "edit_text_chip_test_support.h"
#include "engine/stroke/text/attr_string_body.h"

namespace {

using chip_test::codes;
using chip_test::load;
using JQ::FStroke::CharStyle;

// One row of the key table. The start of a selection is its anchor and the end is the side that
// moves, so start may be the larger, as in the rows that begin with 3, 1. The text is what the box
// holds after the key.
struct KeyCase {
    const char* why;
    int start, end;  // selection before
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;  // after, from "ABCD"
    int wantStart, wantEnd;
};

// Keeps each pair the box reports through its virtual selectionChanged, in the order of the calls,
// so a test can count the reports as well as read them.
class RecordingChip : public CEditTextChip {
  public:
    void selectionChanged(int s, int e) override { heard.emplace_back(s, e); }
    std::vector<std::pair<int, int>> heard;
};

TEST(EditTextChipKeys, EditAndMoveAsTheTableSays) {
    chip_test::HalfWidthEnv env;
    const KeyCase cases[] = {
        {"shift+left from 3 anchors at 3", 3, 3, Qt::Key_Left, Qt::ShiftModifier, "ABCD", 3, 2},
        {"shift+left at 0 does nothing", 0, 0, Qt::Key_Left, Qt::ShiftModifier, "ABCD", 0, 0},
        {"shift+right grows the end", 1, 1, Qt::Key_Right, Qt::ShiftModifier, "ABCD", 1, 2},
        {"shift+right at the end stays", 4, 4, Qt::Key_Right, Qt::ShiftModifier, "ABCD", 4, 4},
        {"left collapses to the smaller", 3, 1, Qt::Key_Left, Qt::NoModifier, "ABCD", 1, 1},
        {"right collapses to the larger", 3, 1, Qt::Key_Right, Qt::NoModifier, "ABCD", 3, 3},
        {"left moves the caret", 2, 2, Qt::Key_Left, Qt::NoModifier, "ABCD", 1, 1},
        {"right at the end stays", 4, 4, Qt::Key_Right, Qt::NoModifier, "ABCD", 4, 4},
        {"backspace removes before", 2, 2, Qt::Key_Backspace, Qt::NoModifier, "ACD", 1, 1},
        {"backspace at 0 does nothing", 0, 0, Qt::Key_Backspace, Qt::NoModifier, "ABCD", 0, 0},
        {"backspace removes a selection", 3, 1, Qt::Key_Backspace, Qt::NoModifier, "AD", 1, 1},
        {"delete removes at the caret", 1, 1, Qt::Key_Delete, Qt::NoModifier, "ACD", 1, 1},
        {"delete at the end does nothing", 4, 4, Qt::Key_Delete, Qt::NoModifier, "ABCD", 4, 4},
        {"delete removes a selection", 0, 2, Qt::Key_Delete, Qt::NoModifier, "CD", 0, 0},
        {"home is not the box's", 3, 3, Qt::Key_Home, Qt::NoModifier, "ABCD", 3, 3},
        {"ctrl+a selects all", 2, 2, Qt::Key_A, Qt::ControlModifier, "ABCD", 0, 4},
    };
    for (const KeyCase& c : cases) {
        CEditTextChip box;
        box.resize(300, 40);
        load(box, "ABCD");
        box.setSelection(c.start, c.end, false);
        QTest::keyClick(&box, c.key, c.mods);
        EXPECT_EQ(codes(box), c.text) << c.why;
        EXPECT_EQ(box.selectionStart(), c.wantStart) << c.why;
        EXPECT_EQ(box.selectionEnd(), c.wantEnd) << c.why;
    }
}

TEST(EditTextChipKeys, SelectionChangesAreHeardTabAndEnterAreNot) {
    chip_test::HalfWidthEnv env;
    RecordingChip box;
    load(box, "ABCD", 3);
    // Loading moves the selection too; clearing leaves only what the key press causes in the count
    // below.
    box.heard.clear();
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(box.heard.size(), 1u);
    EXPECT_EQ(box.heard[0], std::make_pair(3, 2));
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // The events carry a tab or a return as their text, so the test also shows that such text
        // is not inserted. A new event starts out accepted, so one that is not accepted at the end
        // was passed on by the box.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Tab ? "\t" : "\r");
        QApplication::sendEvent(&box, &press);
        EXPECT_FALSE(press.isAccepted()) << "key " << k << " goes on to the dialog";
    }
    EXPECT_EQ(codes(box), "ABCD");
}

TEST(EditTextChipTyping, ReplacesTheSelectionInTheTypingStyle) {
    chip_test::HalfWidthEnv env;
    CEditTextChip box;
    load(box, "ABCD");
    CharStyle red;
    red.colour = {0xFFFF, 0, 0, 0xFFFF};
    red.size = 44;
    red.sameMask = JQ::FStroke::styleColour | JQ::FStroke::styleSize;
    box.setSelection(1, 3, false);
    box.setSelectionStyle(red);
    EXPECT_EQ(box.text()[1].size, 44.0f);
    EXPECT_EQ(box.text()[3].size, 30.0f) << "the end of the range is not styled";

    // The typing style follows the selection: before the caret, the first character at 0.
    struct {
        int at;
        float size;
    } const caret[] = {{0, 30.0f}, {1, 30.0f}, {2, 44.0f}, {3, 44.0f}, {4, 30.0f}};
    // Only characters 1 and 2 have size 44. A caret at 3 stands after character 2 and gives 44,
    // while one at 1 stands after character 0 and gives 30. At 0 nothing stands before it, so the
    // first character counts.
    for (const auto& c : caret) {
        box.setSelection(c.at, c.at, false);
        EXPECT_EQ(box.typingStyle().size, c.size) << "caret " << c.at;
    }
    box.setSelection(2, 2, false);
    QTest::keyClicks(&box, "z");
    EXPECT_EQ(codes(box), "ABzCD");
    EXPECT_EQ(box.text()[2].size, 44.0f);
    EXPECT_EQ(box.text()[2].colour.red, 0xFFFF);
    EXPECT_EQ(box.selectionEnd(), 3);

    // The sizes are now 30, 44, 44, 44, 30. The character before the end of this range has 44 and
    // the first one in it 30, so the size of the new character tells which of them was taken.
    box.setSelection(0, 4, false);
    box.handleChar('q');
    EXPECT_EQ(codes(box), "qD") << "the range is replaced by one character";
    EXPECT_EQ(box.text()[0].size, 30.0f) << "in the first selected character's style";
}

TEST(EditTextChipTyping, DoubleByteCharactersWaitForTheirTrailByte) {
    chip_test::HalfWidthEnv env;
    CEditTextChip box;
    load(box, "WX", 1);
    // The lead byte is held back until the next call, and the two become one code: 0x82 in the
    // high byte and 0xA0 in the low one give 0x82A0. The caret moves by one character, not by two
    // bytes.
    box.handleChar(0x82);
    EXPECT_EQ(codes(box), "WX") << "a lead byte alone changes nothing";
    EXPECT_EQ(box.selectionEnd(), 1);
    box.handleChar(0xA0);
    ASSERT_EQ(box.text().size(), 3u);
    EXPECT_EQ(box.text()[1].code, 0x82A0);
    EXPECT_EQ(box.selectionEnd(), 2);

    // Typed Unicode goes through CP932: "あ" is 82 A0, "漢" 8A BF. Text with a character CP932
    // lacks is refused whole, and the box says which.
    chip_test::type(box, QString::fromUtf8("漢😀a"));
    // Neither the 漢 before the emoji nor the a after it went in: the whole text is checked before
    // any of it is inserted.
    ASSERT_EQ(box.text().size(), 3u);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("😀")));
    chip_test::type(box, QString::fromUtf8("漢a"));
    ASSERT_EQ(box.text().size(), 5u);
    EXPECT_EQ(box.text()[2].code, 0x8ABF);
    EXPECT_EQ(box.text()[3].code, 'a');
    QInputMethodEvent ime;
    ime.setCommitString(QString::fromUtf8("あ"));
    QApplication::sendEvent(&box, &ime);
    ASSERT_EQ(box.text().size(), 6u);
    EXPECT_EQ(box.text()[4].code, 0x82A0);
}

TEST(EditTextChipUndo, SwapsTextAndSnapshotBothWays) {
    chip_test::HalfWidthEnv env;
    CEditTextChip box;
    load(box, "WX", 2);
    box.handleChar('a');
    EXPECT_EQ(codes(box), "WXa");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(codes(box), "WX");
    EXPECT_EQ(box.selectionEnd(), 2);
    // A second undo works as a redo, because the first one put the text it replaced into the
    // snapshot. The caret is swapped along with the text: 2 for WX, 3 for WXa.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(codes(box), "WXa");
    EXPECT_EQ(box.selectionEnd(), 3);

    CEditTextChip empty;
    // 26 is the control character that Ctrl+Z produces, so undo is also reached through the
    // character route.
    empty.handleChar(26);
    EXPECT_TRUE(empty.text().empty()) << "an empty box swaps with an empty snapshot";

    // A style change is undone too.
    CharStyle big;
    big.size = 60;
    big.sameMask = JQ::FStroke::styleSize;
    box.setSelection(0, 3, false);
    box.setSelectionStyle(big);
    EXPECT_EQ(box.text()[0].size, 60.0f);
    box.undo();
    EXPECT_EQ(box.text()[0].size, 30.0f);
}

TEST(EditTextChipPaste, PlainTextSkipsControlsAndTakesTheTypingStyle) {
    chip_test::HalfWidthEnv env;
    CEditTextChip box;
    load(box, "WXYZ", 2);
    QApplication::clipboard()->setText(QStringLiteral("ab\r\ncd"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    // Carriage return and line feed are dropped and the text after them still goes in. Four
    // characters from position 2 put the caret at 6.
    EXPECT_EQ(codes(box), "WXabcdYZ");
    EXPECT_EQ(box.selectionStart(), 6);
    EXPECT_EQ(box.selectionEnd(), 6);

    box.setSelection(0, 8, false);
    QApplication::clipboard()->setText(QString::fromUtf8("あい"));
    box.paste();
    ASSERT_EQ(box.text().size(), 2u);
    EXPECT_EQ(box.text()[0].code, 0x82A0);
    EXPECT_EQ(box.text()[1].code, 0x82A2);

    QApplication::clipboard()->clear();
    box.paste();
    EXPECT_EQ(box.text().size(), 2u) << "no text on the clipboard: nothing";

    // A text with a character CP932 lacks is refused whole, with a word at the box.
    QToolTip::hideText();
    QApplication::clipboard()->setText(QString::fromUtf8("うcafé"));
    box.paste();
    EXPECT_EQ(box.text().size(), 2u);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("é")));
}

// A zero byte ends the text, and so does a lead byte with nothing or a zero after it; the b behind
// it is lost too. Other control bytes are skipped: in the last row 0x01 goes, and a, 82 A0 and b
// make three characters. The expected string is written in two pieces because b is a hexadecimal
// digit and would otherwise be read as part of the escape before it.
TEST(EditTextChipPaste, ALeadByteWithoutItsTrailEndsThePlainText) {
    chip_test::HalfWidthEnv env;
    struct {
        std::vector<uint8_t> bytes;
        const char* want;
    } const cases[] = {
        {{'a', 0x82}, "a"},
        {{'a', 0x82, 0, 'b'}, "a"},
        {{'a', 0, 'b'}, "a"},
        {{'a', 0x01, 0x82, 0xA0, 'b'},
         "a\x82\xA0"
         "b"},
    };
    for (const auto& c : cases) {
        CEditTextChip box;
        load(box, "", 0);
        box.insertPlainText(c.bytes);
        EXPECT_EQ(codes(box), c.want);
        EXPECT_EQ(box.selectionEnd(), static_cast<int>(box.text().size()));
    }
}

TEST(EditTextChipLimit, TwoHundredCharactersRefuseTypingButPasteFillsUp) {
    chip_test::HalfWidthEnv env;
    CEditTextChip box;
    load(box, std::string(200, 'm'));
    box.setSelection(0, 2, false);
    // Replacing two characters by one would leave 199, yet the box refuses, as it compares the
    // present count of 200 with the limit first. Nothing is removed and the message is shown.
    box.handleChar('q');
    EXPECT_EQ(box.text().size(), 200u) << "the limit comes before the range is removed";
    EXPECT_EQ(box.text()[0].code, 'm');
    ASSERT_EQ(env.shown.size(), 1u);
    EXPECT_EQ(env.shown[0], CEditTextChip::kLimitMessage);

    QApplication::clipboard()->setText(QStringLiteral("xyzw"));
    // Pasting removes the range first, leaving 198, and so has room for x and y; z and w are
    // dropped. The caret stands after the two that went in.
    box.paste();
    EXPECT_EQ(box.text().size(), 200u);
    EXPECT_EQ(codes(box).substr(0, 3), "xym") << "the range goes, then the text fills to 200";
    EXPECT_EQ(box.selectionEnd(), 2);
    EXPECT_EQ(env.shown.size(), 1u) << "the message is shown once in a run";

    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text().size(), 199u) << "removing still works";
}

TEST(EditTextChipClipboard, StylesComeBackWithinTheRunOnly) {
    chip_test::HalfWidthEnv env;
    CEditTextChip source;
    load(source, "AB");
    CharStyle blue;
    blue.colour = {0, 0, 0xFFFF, 0xFFFF};
    blue.face = "IPAGothic";
    blue.sameMask = JQ::FStroke::styleColour | JQ::FStroke::styleFace;
    source.applyStyle(1, 2, blue);
    source.setSelection(0, 2, false);
    QTest::keyClick(&source, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(source.text().empty()) << "cut removes";
    EXPECT_EQ(QApplication::clipboard()->text(), "AB");
    ASSERT_FALSE(CEditTextChip::clipFormat().isEmpty());
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(CEditTextChip::clipFormat()));
    // One byte cannot hold the styles of two characters. The format only marks the clipboard as
    // filled by a box of this run, and the styles are kept within the program.
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(CEditTextChip::clipFormat()).size(), 1);

    CEditTextChip later;
    load(later, "xy", 1);
    // The box pasted into is not the one cut from, so the styles are shared between the boxes of a
    // run. B arrives blue as character 2, and A keeps its own default colour.
    later.paste();
    EXPECT_EQ(codes(later), "xABy");
    EXPECT_EQ(later.text()[2].colour.blue, 0xFFFF) << "a pasted character keeps its style";
    EXPECT_STREQ(later.text()[2].face.c_str(), "IPAGothic");
    EXPECT_EQ(later.text()[1].colour.blue, 0);
    EXPECT_EQ(later.selectionEnd(), 3);

    // Another run's box named its format after its own start: plain text in the typing style.
    auto mime = std::make_unique<QMimeData>();
    mime->setText("AB");
    // The payload looks like the box's own and only the format name differs. The name is therefore
    // what decides whether kept styles may be used.
    mime->setData("application/x-jqcedittextchip1-1", QByteArray(1, '\0'));
    QApplication::clipboard()->setMimeData(mime.release());
    CEditTextChip other;
    load(other, "", 0);
    other.paste();
    EXPECT_EQ(codes(other), "AB");
    EXPECT_EQ(other.text()[1].colour.blue, 0);
}

TEST(EditTextChipText, LoadsAPathTextWithTheAttributesInForce) {
    chip_test::HalfWidthEnv env;
    JQ::FStroke::AttrStringBody body;
    // The order of the parts matters: an attribute holds for the strings after it until it is
    // changed. Size 12 is in force for a and the double-byte character, and italic only for b, as
    // it comes after the first string.
    body.append(std::make_unique<JQ::FStroke::FatFontSize>(12.0f));
    body.append(std::make_unique<JQ::FStroke::FatString>(std::vector<uint16_t>{'a', 0x82A0}));
    body.append(std::make_unique<JQ::FStroke::FatItalic>(1));
    body.append(std::make_unique<JQ::FStroke::FatString>(std::vector<uint16_t>{'b'}));
    CEditTextChip box;
    box.setText(&body);
    ASSERT_EQ(box.text().size(), 3u);
    EXPECT_EQ(box.text()[1].code, 0x82A0);
    EXPECT_EQ(box.text()[1].size, 12.0f);
    EXPECT_EQ(box.text()[1].italic, 0);
    EXPECT_EQ(box.text()[2].italic, 1);
    // Loading sets the snapshot as well, so undo swaps the text with an equal one and does not
    // bring back the empty box.
    box.undo();
    EXPECT_EQ(box.text().size(), 3u) << "the loaded text is the snapshot";
}

}  // namespace
