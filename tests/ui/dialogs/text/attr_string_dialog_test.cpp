/*
 * Drives the text attribute dialog the way its callers do: a list of texts goes in through
 * setTargets(), the fields and the editor are changed, and accept() or reject() decides what the
 * list holds afterwards. The list carries plain pointers; after accept() the tests take over the
 * new objects, while the source texts stay with their creator. One text can be edited by
 * character, whereas several texts lock the editor and show only shared values. The last test
 * reaches the same dialog through the frame's book shell and answers it from a timer while it runs
 * modally.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "books/shell/book_shell.h"
#include "engine/stroke/text/attr_string_body.h"
#include "ui/controls/rgb_button.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/controls/text/edit_text_chip_test_support.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/text/edit_attr_string_dlg.h"
#include "ui/frame/frame_test_world.h"

namespace {

using namespace JQ::FStroke;
using AttrDlg = EditAttrStringDlg;

// "ＭＳ 明朝" in CP932.
const char* const kMincho = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";

// Builds a source text as the path code would hold it. Alignment belongs to the body, while face
// and size are values in the sequence, placed before the string so that they apply to its
// characters.
std::unique_ptr<AttrStringBody> pathText(const char* face, float size, int32_t align,
                                         std::vector<uint16_t> codes) {
    auto t = std::make_unique<AttrStringBody>();
    t->align = align;
    t->append(std::make_unique<FatFontName>(face));
    t->append(std::make_unique<FatFontSize>(size));
    t->append(std::make_unique<FatString>(std::move(codes)));
    return t;
}

template <class W>
W* item(AttrDlg& d, int id) {
    // Gives null both for an unknown id and for a control of another class. Callers use the result
    // directly, so the class they ask for must be the real one.
    return dynamic_cast<W*>(dialogItem(d, id));
}

std::vector<int32_t> kinds(const Attr* a) {
    std::vector<int32_t> k;
    // The argument has to be an AttrStringBody, since the cast result is used unchecked.
    for (const auto& v : dynamic_cast<const AttrStringBody*>(a)->values) k.push_back(v->kind());
    return k;
}

// An empty list stands for a new text: the fields show defaults, and accept() adds one body with
// the six style values first and then one string for each typed character.
TEST(AttrStringDialog, ANewTextShowsTheDefaultsAndBecomesValuesThenStrings) {
    chip_test::HalfWidthEnv env;
    AttrDlg::TextList list;
    AttrDlg d;
    d.setTargets(&list);
    d.show();
    EXPECT_EQ(item<QLineEdit>(d, AttrDlg::idSize)->text(), "30");
    EXPECT_EQ(item<QLineEdit>(d, AttrDlg::idSpacing)->text(), "0");
    EXPECT_EQ(item<QLineEdit>(d, AttrDlg::idOpacity)->text(), "100");
    EXPECT_EQ(item<QCheckBox>(d, AttrDlg::idItalic)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(item<QRadioButton>(d, AttrDlg::idLeft)->isChecked());
    EXPECT_TRUE(item<QRadioButton>(d, AttrDlg::idHorizontal)->isChecked());
    EXPECT_TRUE(item<QRadioButton>(d, AttrDlg::idWhite)->isChecked());
    EXPECT_TRUE(item<QCheckBox>(d, AttrDlg::idShowActual)->isChecked());
    auto* font = item<QComboBox>(d, AttrDlg::idFont);
    // Fonts differ between machines, so the shown name is compared only where this face is
    // installed. The stored name is checked further down in any case.
    if (font->findText(QString::fromUtf8("ＭＳ 明朝")) >= 0) {
        EXPECT_EQ(font->currentText(), QString::fromUtf8("ＭＳ 明朝"));
    }
    EXPECT_EQ(dialogItemId(d.editor()), AttrDlg::idEditor);

    d.editor().handleChar('a');
    d.editor().handleChar('b');
    d.accept();
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(kinds(list[0]),
              (std::vector<int32_t>{fatFontName, fatFontSize, fatCharSpace, fatItalic, fatColor,
                                    fatOpeque, fatString, fatString}));
    // The list does not free its entries here, so the test takes the new text over. The checks
    // that follow still read it through the list while this owner is alive.
    std::unique_ptr<Attr> owned(list[0]);
    EXPECT_STREQ(static_cast<const FatFontName&>(*dynamic_cast<AttrStringBody*>(list[0])->values[0])
                     .face.c_str(),
                 kMincho);
}

// The font list and the three number fields carry their names on the dialog, each just left of
// or just above its field; no control covers another, and none runs into the group's title.
TEST(AttrStringDialog, TheFieldsAreLabelledAndNothingOverlaps) {
    chip_test::HalfWidthEnv env;
    AttrDlg::TextList list;
    AttrDlg d;
    d.setTargets(&list);
    d.show();
    // Pending layout and show events have to run first, or the geometries read below may not be
    // final.
    QApplication::processEvents();
    const struct {
        int id;
        const char* name;
    } fields[] = {{AttrDlg::idFont, "ﾌｫﾝﾄ"},
                  {AttrDlg::idSize, "ｻｲｽﾞ"},
                  {AttrDlg::idSpacing, "字間"},
                  {AttrDlg::idOpacity, "不透明度"}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        const QRect field = dialogItem(d, f.id)->geometry();
        const QLabel* found = nullptr;
        for (const QLabel* l : d.findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text() != QString::fromUtf8(f.name)) continue;
            const QRect r = l->geometry();
            // Beside means a gap of at most 8 pixels and some overlap in height. Above, in the
            // next test, means the same gap vertically, with the label starting no more than 4
            // pixels to the right of the field's left edge.
            const bool leftOf = r.right() < field.left() && field.left() - r.right() <= 8 &&
                                r.top() < field.bottom() && field.top() < r.bottom();
            const bool above = r.bottom() < field.top() && field.top() - r.bottom() <= 8 &&
                               r.left() <= field.left() + 4 && field.left() < r.right();
            if (leftOf || above) found = l;
        }
        EXPECT_TRUE(found) << "no label beside the field";
    }
    std::vector<QWidget*> shown;
    QRect groupTitle;
    for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->inherits("QSizeGrip")) continue;
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            const QRect r = g->geometry();
            // Only the strip with the group's title counts as occupied, one font height tall,
            // because controls may stand inside the frame below it.
            groupTitle = QRect(r.left(), r.top(), r.width(), g->fontMetrics().height());
            continue;  // a frame: its buttons stand inside it
        }
        shown.push_back(w);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_FALSE(shown[i]->geometry().intersects(groupTitle))
            << shown[i]->objectName().toStdString() << " covers the group's title";
        // Starting at i + 1 compares each pair once and keeps a control from being compared with
        // itself.
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " and "
                << shown[j]->objectName().toStdString();
    }
}

TEST(AttrStringDialog, OneTextIsSelectedWholeAndStylesFollowTheSelection) {
    chip_test::HalfWidthEnv env;
    auto text = pathText(kMincho, 40, 2, {'x', 'y', 'z'});
    AttrDlg::TextList list;
    list.add(text.get());
    AttrDlg d;
    d.setTargets(&list);
    d.show();
    EXPECT_EQ(d.editor().selectionStart(), 0);
    EXPECT_EQ(d.editor().selectionEnd(), 3);
    EXPECT_EQ(item<QLineEdit>(d, AttrDlg::idSize)->text(), "40");
    EXPECT_TRUE(item<QRadioButton>(d, AttrDlg::idRight)->isChecked());

    // Selects the middle character alone. The new size must then reach index 1 and leave 0 and 2
    // at 40, which also sets up the mixed state checked afterwards.
    d.editor().setSelection(1, 2, true);
    item<QLineEdit>(d, AttrDlg::idSize)->setText("12");
    EXPECT_EQ(d.editor().text()[0].size, 40.0f);
    EXPECT_EQ(d.editor().text()[1].size, 12.0f) << "the size goes to the selection only";
    EXPECT_EQ(d.editor().text()[2].size, 40.0f);

    d.editor().setSelection(0, 3, true);
    EXPECT_EQ(item<QLineEdit>(d, AttrDlg::idSize)->text(), "") << "mixed sizes: empty";
    EXPECT_EQ(item<QCheckBox>(d, AttrDlg::idItalic)->checkState(), Qt::Unchecked)
        << "italic is not mixed";

    // "初期設定" drops the edits and reloads the text.
    QTest::mouseClick(item<QAbstractButton>(d, AttrDlg::idInitial), Qt::LeftButton);
    EXPECT_EQ(d.editor().text()[1].size, 40.0f);
    EXPECT_EQ(item<QLineEdit>(d, AttrDlg::idSize)->text(), "40");
    d.reject();
    // The same pointer shows that the entry was not replaced. The text therefore still has one
    // owner, the test.
    EXPECT_EQ(list[0], text.get()) << "cancel leaves the list";
}

// The steps build on each other: 50 sets a value that is neither limit, so the refused 150 can be
// seen to leave it alone. An empty field clears the opacity bit in sameMask, and text without
// digits counts as 0, which is in range and is taken.
TEST(AttrStringDialog, OpacityFieldTakesZeroToHundredAndMovesTheSlider) {
    chip_test::HalfWidthEnv env;
    AttrDlg::TextList list;
    AttrDlg d;
    d.setTargets(&list);
    d.show();
    auto* field = item<QLineEdit>(d, AttrDlg::idOpacity);
    auto* slider = item<FCustomSimpleSlider>(d, AttrDlg::idOpacitySlider);
    field->setText("50");
    EXPECT_EQ(d.shownStyle().opacity, 32768);
    EXPECT_EQ(slider->value[0], 50);
    field->setText("150");
    EXPECT_EQ(d.shownStyle().opacity, 32768) << "out of range: unchanged";
    field->setText("");
    EXPECT_EQ(d.shownStyle().sameMask & styleOpacity, 0) << "empty: mixed";
    field->setText("abc");
    EXPECT_EQ(d.shownStyle().opacity, 0) << "no leading digits reads 0";
    d.reject();
}

// The three texts differ in size and alignment but share the face. After one colour is chosen for
// all, each result must keep its own size and alignment and gain the common values.
TEST(AttrStringDialog, SeveralTextsShareOnlyWhatTheyHaveInCommon) {
    chip_test::HalfWidthEnv env;
    std::vector<std::unique_ptr<AttrStringBody>> texts;
    texts.push_back(pathText(kMincho, 10, 0, {'a'}));
    texts.push_back(pathText(kMincho, 20, 1, {'b'}));
    texts.push_back(pathText(kMincho, 30, 2, {'c'}));
    AttrDlg::TextList list;
    for (auto& t : texts) list.add(t.get());
    // Replaces the colour dialog with a fixed red, so the click below does not wait for a user.
    // The chooser is shared by all dialogs and is put back after accept().
    setColorChooser([](QWidget*, const ColorSpec&) { return ColorSpec::rgb(0xFFFF, 0, 0); });
    AttrDlg d;
    d.setTargets(&list);
    d.show();
    EXPECT_FALSE(d.editor().isEnabled());
    EXPECT_EQ(item<QLineEdit>(d, AttrDlg::idSize)->text(), "");
    for (int id : {AttrDlg::idLeft, AttrDlg::idCentre, AttrDlg::idRight, AttrDlg::idJustify})
        EXPECT_FALSE(item<QRadioButton>(d, id)->isChecked()) << "mixed alignments: none checked";
    if (item<QComboBox>(d, AttrDlg::idFont)->findText(QString::fromUtf8("ＭＳ 明朝")) >= 0) {
        EXPECT_EQ(item<QComboBox>(d, AttrDlg::idFont)->currentText(),
                  QString::fromUtf8("ＭＳ 明朝"));
    }
    QTest::mouseClick(item<QAbstractButton>(d, AttrDlg::idColour), Qt::LeftButton);
    EXPECT_EQ(item<CRGBButton>(d, AttrDlg::idColour)->red, 0xFFFF);
    d.accept();
    setColorChooser({});
    ASSERT_EQ(list.count, 3);
    const float sizes[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
        // Accepting put new bodies in the list, which the test now frees. The originals remain in
        // texts, and the pointer comparison below makes sure the two sets are distinct.
        std::unique_ptr<Attr> owned(list[i]);
        const auto* t = dynamic_cast<const AttrStringBody*>(list[i]);
        ASSERT_NE(t, texts[i].get());
        EXPECT_EQ(t->align, i) << "each keeps its alignment";
        float size = 0;
        bool red = false, face = false;
        // The loop keeps the last value of each kind, so a size is reported as it stands at the
        // end of the sequence.
        for (const auto& v : t->values) {
            if (v->kind() == fatFontSize) size = static_cast<const FatFontSize&>(*v).value;
            if (v->kind() == fatColor) red = static_cast<const FatColor&>(*v).red == 0xFFFF;
            if (v->kind() == fatFontName) face = true;
        }
        EXPECT_EQ(size, sizes[i]) << "sizes kept";
        EXPECT_TRUE(red);
        EXPECT_TRUE(face) << "the shared face is rewritten";
        // The values written for all texts go in front of what each text already had, and opacity
        // comes first.
        EXPECT_EQ(t->values.front()->kind(), fatOpeque);
    }
}

// The saved block has a fixed length of 128 bytes, and a length one below or one above is refused.
// The face starts at byte 61 as CP932 text ended by a zero.
TEST(AttrStringDialog, KeepsItsBlockOfOneSizeOnly) {
    AttrDlg d;
    EXPECT_EQ(d.paramSize(), 128);
    std::vector<uint8_t> block(128, 0);
    EXPECT_TRUE(d.saveParams(block.data(), 128));
    EXPECT_EQ(block[52], 1) << "show actual on";
    EXPECT_EQ(block[48], 0xFF) << "white";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&block[61])), kMincho);
    block[56] = 3;
    EXPECT_TRUE(d.loadParams(block.data(), 128));
    EXPECT_FALSE(d.loadParams(block.data(), 127));
    // The vector really has 128 bytes, so the call must be refused before anything is written.
    EXPECT_FALSE(d.saveParams(block.data(), 129));
}

}  // namespace

namespace {

// The path code asks the frame's book shell for text attributes: the dialog opens on the list.
TEST(AttrStringDialog, ThePathCodesTextRequestOpensTheDialog) {
    chip_test::HalfWidthEnv env;
    frame_test::FrameWorld world;
    AttrDlg::TextList list;
    bool seen = false;
    // The request below does not return until the dialog closes, so the answer is queued
    // beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&seen] {
        auto* d = dynamic_cast<AttrDlg*>(QApplication::activeModalWidget());
        // With no such dialog active the flag stays false, and the check after the call reports
        // it.
        if (d == nullptr) return;
        seen = d->parentWidget() == nullptr;
        d->editor().handleChar('k');
        d->accept();
    });
    EXPECT_TRUE(bookShell().editTextAttributes(&list));
    EXPECT_TRUE(seen) << "the dialog ran modally without a parent";
    ASSERT_EQ(list.count, 1) << "an empty list gets one new text at 0";
    std::unique_ptr<Attr> owned(list[0]);
    EXPECT_EQ(kinds(list[0]).back(), fatString);

    // The first timer fired once and is spent, so the second request needs its own. This one
    // cancels, which makes the call return false and leaves the list empty.
    QTimer::singleShot(0, [] {
        if (auto* d = dynamic_cast<AttrDlg*>(QApplication::activeModalWidget())) d->reject();
    });
    AttrDlg::TextList untouched;
    EXPECT_FALSE(bookShell().editTextAttributes(&untouched));
    EXPECT_EQ(untouched.count, 0);
}

}  // namespace
