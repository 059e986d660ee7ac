// The new-document dialog driven with keys and clicks offscreen; expected numbers are the ones
// worked out by hand from the conversion rules (25.4 mm to the inch, three bytes a pixel).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <cstring>

#include "app/env/dialog_data.h"
#include "ui/dialogs/new_doc/new_doc_size_dlg.h"

namespace new_doc_size_dlg_test {

using Dlg = CNewDocSizeDlg;

// Finds a control by its id: the object name is the id written in decimal, so the id has to belong
// to a child of type W, or the result is null.
template <class W>
W* newDocItem(QWidget& dialog, int id) {
    return dialog.findChild<W*>(QString::number(id));
}

// A dialog on its own store, shown and initialised.
struct NewDocOpen {
    // Declared before the dialog, so it is destroyed after it; the dialog is given a pointer to it
    // below.
    DialogDataList store;
    Dlg dialog;
    // The settings go in before setUp and show, so that the controls open on the start values.
    explicit NewDocOpen(const NewDocSettings& start = {}) {
        dialog.setDialogStore(&store);
        dialog.settings = start;
        dialog.setUp(false, false);
        dialog.show();
    }
    QLineEdit* edit(int id) { return newDocItem<QLineEdit>(dialog, id); }
    QComboBox* list(int id) { return newDocItem<QComboBox>(dialog, id); }
    // Select all and Delete empty the field first. The text then arrives key by key, so the
    // field's length limit and its reactions to each change work as they do for a user.
    void type(int id, const char* text) {
        QLineEdit* e = edit(id);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, QString::fromUtf8(text));
    }
    // Chooses the row with the keyboard, as a user without a mouse would.
    void choose(int id, int row) {
        QComboBox* c = list(id);
        c->setFocus();
        // Home puts the list on row 0, so the Down presses count from the top whatever row was
        // current.
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(c, Qt::Key_Down);
    }
    void click(int id) {
        QTest::mouseClick(newDocItem<QAbstractButton>(dialog, id), Qt::LeftButton);
    }
    QString estimate() { return newDocItem<QLabel>(dialog, Dlg::kEstimate)->text(); }
};

// Builds the whole caption, so a comparison covers the wording as well as the number.
QString kb(int n) {
    return QStringLiteral("画像の大きさ：約%1KByte").arg(n);
}

TEST(NewDocSizeDlg, EstimateFollowsTheTypedSize) {
    struct Case {
        const char* width;
        const char* height;
        int kb;
        const char* why;
    };
    // The division drops its fraction: 15000 x 480 x 3 = 21600000, and / 1024 gives 21093.75,
    // shown as 21093.
    const Case cases[] = {
        {"640", "480", 900, "the default 640 x 480 x 3 / 1024"},
        {"10", "10", 1, "300 bytes show as 1, never 0"},
        {"20000", "480", 21093, "held at 15000: 15000 x 480 x 3 / 1024"},
        {"abc", "480", 1, "letters read as 0, held at 1: 1440 bytes"},
    };
    for (const Case& c : cases) {
        NewDocOpen open;
        open.type(Dlg::kWidth, c.width);
        open.type(Dlg::kHeight, c.height);
        EXPECT_EQ(open.estimate(), kb(c.kb)) << c.why;
        // The limits act on the value used for the estimate, not on the field: 20000 stays
        // readable while 15000 is counted.
        EXPECT_EQ(open.edit(Dlg::kWidth)->text(), QString::fromUtf8(c.width)) << "kept as typed";
    }
}

TEST(NewDocSizeDlg, ResolutionIsHeldWithinItsRange) {
    struct Case {
        const char* typed;
        int32_t want;
        const char* shown;
    };
    // Two limits meet here. 0 and 5000 are held at 1 and 2880 in the settings while the field
    // keeps the typed text; for 12345 the field itself drops the fifth digit, and 1234 is within
    // the range.
    const Case cases[] = {{"0", 1, "0"}, {"5000", 2880, "5000"}, {"12345", 1234, "1234"}};
    for (const Case& c : cases) {
        NewDocOpen open;
        open.type(Dlg::kResolution, c.typed);
        // Read without pressing OK: the setting follows the typing.
        EXPECT_EQ(open.dialog.settings.resolution, c.want) << c.typed;
        EXPECT_EQ(open.edit(Dlg::kResolution)->text(), QString::fromUtf8(c.shown));
    }
}

TEST(NewDocSizeDlg, TypingOverAPresetFreesTheSize) {
    NewDocOpen open;
    open.choose(Dlg::kSize, 6);
    EXPECT_EQ(open.list(Dlg::kSize)->currentText(), QStringLiteral("1024×768"));
    EXPECT_EQ(open.edit(Dlg::kWidth)->text(), "1024");
    EXPECT_EQ(open.edit(Dlg::kHeight)->text(), "768");
    // A change to one of the two fields is enough to leave the preset; row 0 of the size list is
    // the free size.
    open.type(Dlg::kWidth, "1000");
    EXPECT_EQ(open.list(Dlg::kSize)->currentText(), QStringLiteral("ﾌﾘｰｻｲｽﾞ"));
    EXPECT_EQ(open.dialog.settings.sizePreset, 0);
}

TEST(NewDocSizeDlg, ZarvoFixesThePageAndAnRgbTypeFreesIt) {
    NewDocOpen open;
    // 640 is the default width, so another one is typed first; otherwise the 640 expected below
    // would prove nothing.
    open.type(Dlg::kWidth, "100");
    open.choose(Dlg::kLayer, 1);
    open.choose(Dlg::kType, 4);
    EXPECT_EQ(open.edit(Dlg::kWidth)->text(), "640");
    EXPECT_EQ(open.edit(Dlg::kHeight)->text(), "480");
    EXPECT_EQ(open.list(Dlg::kSize)->currentText(), QStringLiteral("640×480"));
    EXPECT_EQ(open.list(Dlg::kLayer)->currentText(), QStringLiteral("背景付き"));
    const int controls[] = {Dlg::kSize,  Dlg::kWidthUnit, Dlg::kHeightUnit, Dlg::kLayer,
                            Dlg::kWidth, Dlg::kHeight,    Dlg::kResolution};
    for (int id : controls) EXPECT_FALSE(newDocItem<QWidget>(open.dialog, id)->isEnabled()) << id;
    // A disabled list takes no keys, so the type list is enabled explicitly before it is driven
    // back to row 0.
    open.list(Dlg::kType)->setEnabled(true);
    open.choose(Dlg::kType, 0);
    for (int id : controls) EXPECT_TRUE(newDocItem<QWidget>(open.dialog, id)->isEnabled()) << id;
    // Freeing the controls does not bring the typed 100 back; the fixed size stays as the new
    // starting point.
    EXPECT_EQ(open.edit(Dlg::kWidth)->text(), "640");
    EXPECT_EQ(open.edit(Dlg::kHeight)->text(), "480");
}

TEST(NewDocSizeDlg, MillimetresAndBackAt72) {
    NewDocOpen open;
    open.choose(Dlg::kWidthUnit, 1);
    // (640 x 25.4 + 0.5) / 72 = 225.7847
    EXPECT_EQ(open.edit(Dlg::kWidth)->text(), "225.78");
    // Six characters are just enough for "225.78"; in pixels five are enough for the upper limit
    // of 15000.
    EXPECT_EQ(open.edit(Dlg::kWidth)->maxLength(), 6);
    // The two decimals lose no pixel: 225.78 x 72 / 25.4 = 640.006, which gives 640 again.
    open.choose(Dlg::kWidthUnit, 0);
    EXPECT_EQ(open.edit(Dlg::kWidth)->text(), "640");
    EXPECT_EQ(open.edit(Dlg::kWidth)->maxLength(), 5);
}

TEST(NewDocSizeDlg, ResetKeepsTheUnitsAndFreesTheSize) {
    // The type, preset, size and white flag differ from what a reset gives, so each check below
    // sees a real change. The height unit is the value that has to survive.
    NewDocSettings start;
    start.heightUnit = 1;
    start.imageType = 3;
    start.sizePreset = 5;
    start.width = 800;
    start.height = 600;
    start.white = false;
    NewDocOpen open(start);
    open.click(Dlg::kReset);
    EXPECT_EQ(open.list(Dlg::kHeightUnit)->currentText(), "mm");
    EXPECT_EQ(open.list(Dlg::kSize)->currentText(), QStringLiteral("ﾌﾘｰｻｲｽﾞ"));
    EXPECT_EQ(open.list(Dlg::kType)->currentIndex(), 0);
    EXPECT_EQ(open.edit(Dlg::kWidth)->text(), "640");
    // 480 pixels at 72: 169.34 mm
    EXPECT_EQ(open.edit(Dlg::kHeight)->text(), "169.34");
    EXPECT_TRUE(newDocItem<QRadioButton>(open.dialog, Dlg::kWhite)->isChecked());
    // OK has to turn the shown millimetres back into pixels: 169.34 x 72 / 25.4 = 480.02, stored
    // as 480.
    open.click(CZudDialog::kIdOk);
    EXPECT_EQ(open.dialog.settings.width, 640);
    EXPECT_EQ(open.dialog.settings.height, 480);
}

TEST(NewDocSizeDlg, ATinyMillimetreLengthStillGivesOnePixel) {
    NewDocOpen open;
    // At one dot to the inch, 0.1 mm is 0.1 / 25.4 = 0.004 pixel, far below one, so the width has
    // to be held at 1 and not cut to 0.
    open.type(Dlg::kResolution, "1");
    open.choose(Dlg::kWidthUnit, 1);
    open.type(Dlg::kWidth, "0.1");
    open.click(CZudDialog::kIdOk);
    EXPECT_EQ(open.dialog.ok, 1);
    EXPECT_EQ(open.dialog.settings.width, 1);
    EXPECT_EQ(open.dialog.settings.height, 480);
}

TEST(NewDocSizeDlg, ControlsCarryIdsTextsAndMnemonics) {
    NewDocOpen open;
    EXPECT_EQ(open.dialog.windowTitle(), QStringLiteral("新規作成"));
    EXPECT_EQ(newDocItem<QPushButton>(open.dialog, CZudDialog::kIdCancel)->text(),
              QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(newDocItem<QWidget>(open.dialog, Dlg::kReset)->accessibleName(),
              QStringLiteral("初期設定"));
    // Alt+W reaches the width field through its label's mnemonic.
    const QLabel* widthLabel = nullptr;
    // The label is looked up by its text, mark included, and its buddy is then compared with the
    // field.
    for (const QLabel* label : open.dialog.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("横(&W)：")) widthLabel = label;
    ASSERT_NE(widthLabel, nullptr);
    EXPECT_EQ(widthLabel->buddy(), open.edit(Dlg::kWidth));
    // The dialog is shown at this point, so a false isVisible means that the control itself is
    // hidden; before show it would be false for every child.
    EXPECT_FALSE(newDocItem<QWidget>(open.dialog, Dlg::kBackground)->isVisible());
}

// The block written field by field, as a reader of the record would lay it out.
std::array<uint8_t, 80> newDocBlockOf(std::initializer_list<int32_t> ints, uint8_t white) {
    std::array<uint8_t, 80> b{};
    size_t at = 0;
    for (int32_t v : ints) {
        // Lowest byte first: 320 is 0x140 and becomes 40 01 00 00.
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
        at += 4;
    }
    // Eight integers fill bytes 0 to 31, so the flag stands at 32; bytes 33 to 35 stay zero and
    // bring the colour to offset 36.
    b[32] = white;
    // colour: RGB model 0, channels 0, the HSV floats -1.0 (0xBF800000), CMYK -1
    for (size_t f = 0; f < 3; ++f) {
        // The floats start 16 bytes into the colour, at 52, 56 and 60. Their two low bytes are
        // zero, so just the upper two are written.
        const size_t p = 36 + 16 + 4 * f;
        b[p + 2] = 0x80;
        b[p + 3] = 0xBF;
    }
    for (size_t p = 64; p < 80; ++p) b[p] = 0xFF;
    return b;
}

TEST(NewDocSizeDlg, BlockOfEightyBytesOnly) {
    const auto block = newDocBlockOf({320, 200, 1, 0, 96, 2, 1, 2}, 0);
    Dlg dialog;
    // Bytes 0 to 79 of the longer buffer are the valid record, so the length alone is the reason
    // for its refusal.
    std::array<uint8_t, 81> longer{};
    std::memcpy(longer.data(), block.data(), 80);
    EXPECT_FALSE(dialog.loadParams(block.data(), 79));
    EXPECT_FALSE(dialog.loadParams(longer.data(), 81));
    // A refused block leaves the settings at their defaults.
    EXPECT_EQ(dialog.settings.width, 640);
    ASSERT_TRUE(dialog.loadParams(block.data(), 80));
    EXPECT_EQ(dialog.settings.width, 320);
    EXPECT_EQ(dialog.settings.resolution, 96);
    EXPECT_FALSE(dialog.settings.white);
    std::array<uint8_t, 80> back{};
    ASSERT_TRUE(dialog.saveParams(back.data(), 80));
    // The whole record is compared, so the fields without a check of their own must survive the
    // round trip too.
    EXPECT_EQ(back, block);
}

}  // namespace new_doc_size_dlg_test
