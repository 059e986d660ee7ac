// The text tool's dialog driven as a user drives it: sizes in points and pixels, the limits
// typed fields are held to, OK refusing a field out of range, "初期設定", the preview font and
// what OK commits.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <vector>

#include "app/env/dialog_data.h"
#include "app/text/cp932_convert.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/text/string_prop_dlg.h"

namespace {

using TextDlg = StringPropDlg;

std::string textDlgCp932(const char* utf8) {
    // For text CP932 can hold: the converted result is dereferenced without a test.
    return *cp932FromUtf8(utf8);
}

// The substituted ＭＳ Ｐ faces are offered only where the IPA fonts are installed, so tests that
// name them ask here first.
bool textDlgIpaInstalled() {
    return QFontDatabase::families().contains(QStringLiteral("IPAPMincho"));
}

// A dialog on its own store with the committed settings given, shown; messages are collected.
struct TextDlgOpen {
    // Declared before the dialog, which keeps a pointer to it: members are destroyed in reverse
    // order, so the store outlives the dialog.
    DialogDataList store;
    TextDlg dialog;
    std::vector<QString> messages;
    explicit TextDlgOpen(const TextToolSettings& start) {
        // Set before the dialog is set up, so a message goes into the list and no message box
        // waits for a user. The handler captures this object, so the object must stay where it is.
        setDialogAnswerer(
            {[this](QWidget*, const QString& text) { messages.push_back(text); }, nullptr});
        dialog.setDialogStore(&store);
        // Must come before setUp, which starts the controls and the working settings from the
        // committed ones.
        dialog.committed = start;
        dialog.setUp(false, false);
        dialog.show();
    }
    // Takes the handler away again, as it would otherwise point to a destroyed object.
    ~TextDlgOpen() { setDialogAnswerer({}); }
    template <class W>
    W* item(int id) {
        // A control's object name is its id in decimal. findChild gives null when no child has
        // that name and type.
        return dialog.findChild<W*>(QString::number(id));
    }
    // Real key events, so the live handlers run after every key as they do for a user. The field
    // is emptied first, and the handlers also see that empty state and each partly typed number.
    void type(int id, const char* text) {
        QLineEdit* e = item<QLineEdit>(id);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, QString::fromUtf8(text));
    }
    void choose(int id, int row) {
        auto* c = item<QComboBox>(id);
        c->setFocus();
        // Home goes to the first row, so the count of Down keys is the row itself, from 0.
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(c, Qt::Key_Down);
    }
    // On the indicator: under Qt's own style a stretched check box or radio button takes clicks
    // on its box and label only.
    void click(int id) {
        auto* b = item<QAbstractButton>(id);
        const bool box = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        // A null point makes QTest click the centre, which suits push buttons.
        QTest::mouseClick(b, Qt::LeftButton, {}, box ? QPoint(6, b->height() / 2) : QPoint());
    }
    QString text(int id) { return item<QLineEdit>(id)->text(); }
};

TextToolSettings textDlgAt(int32_t dpi) {
    TextToolSettings s = TextToolSettings::viewDefaults();
    s.tenths = 120;
    // After the tenths, so the pixels follow them: 12 at 72 dpi and 50 at 300.
    s.setResolution(dpi);
    return s;
}

TEST(StringPropDlg, TwelvePointsAt72DpiAreTwelvePixels) {
    TextDlgOpen open(textDlgAt(72));
    EXPECT_EQ(open.text(TextDlg::kSize), QStringLiteral("12.0"));
    // Changing the unit rewrites the field in the new unit; row 0 is points and row 1 pixels.
    open.choose(TextDlg::kUnit, 1);
    EXPECT_EQ(open.text(TextDlg::kSize), QStringLiteral("12"));
    open.type(TextDlg::kSize, "24");
    EXPECT_EQ(open.dialog.working.pixels, 24);
    // 24 x 720 / 72 = 240, kept in step though pixels were typed.
    EXPECT_EQ(open.dialog.working.tenths, 240);
    open.choose(TextDlg::kUnit, 0);
    EXPECT_EQ(open.text(TextDlg::kSize), QStringLiteral("24.0"));
}

TEST(StringPropDlg, TypedSizesAreHeldToEightTo2000Pixels) {
    struct Row {
        int32_t dpi;
        int unit;
        const char* typed;
        int32_t tenths, pixels;
    };
    // At 300 dpi 8 pixels are 1.9 points and 2000 pixels 480.0; a typed number is truncated
    // to tenths.
    const Row rows[] = {
        {300, 0, "1.0", 19, 8}, {300, 0, "999", 4800, 2000},  {300, 0, "10.57", 105, 44},
        {72, 1, "3", 80, 8},    {72, 1, "5000", 20000, 2000}, {300, 1, "100", 240, 100},
        {72, 0, "abc", 80, 8},
    };
    // "10.57" is cut to 105 tenths, and 300 x 105 / 720 = 43.75 gives 44 pixels. "abc" holds no
    // number and ends at the lower limit.
    for (const Row& r : rows) {
        TextToolSettings s = textDlgAt(r.dpi);
        s.unit = r.unit;
        TextDlgOpen open(s);
        open.type(TextDlg::kSize, r.typed);
        // The working settings are checked because OK is never pressed: the limits apply while
        // typing.
        EXPECT_EQ(open.dialog.working.tenths, r.tenths) << r.dpi << " " << r.typed;
        EXPECT_EQ(open.dialog.working.pixels, r.pixels) << r.dpi << " " << r.typed;
    }
}

// OK reads the size field with the tenths reader: a blank stands for the point, so "12 5" is
// 12.5 points however the live handler read it while it was typed.
TEST(StringPropDlg, OkKeepsTheTenthAfterABlank) {
    struct Row {
        const char* typed;
        int32_t tenths, pixels;  // at 72 dpi; 12.5 pixels round up
    } const rows[] = {{"12 5", 125, 13}, {"12.5", 125, 13}, {" 9", 90, 9}, {"10 ", 100, 10}};
    for (const Row& r : rows) {
        TextDlgOpen open(textDlgAt(72));
        // At 100 % the line spacing in pixels equals the size in pixels. The last check below thus
        // shows that OK works the spacing out from the size it read itself, not from the one read
        // while typing.
        open.type(TextDlg::kLineSpacing, "100");
        open.type(TextDlg::kSize, r.typed);
        open.click(TextDlg::kIdOk);
        EXPECT_EQ(open.dialog.ok, 1) << r.typed;
        EXPECT_EQ(open.dialog.committed.tenths, r.tenths) << r.typed;
        EXPECT_EQ(open.dialog.committed.pixels, r.pixels) << r.typed;
        EXPECT_EQ(open.dialog.committed.lineSpacingPixels, r.pixels) << r.typed;
    }
}

TEST(StringPropDlg, SpacingHeldWhileTypedAndRefusedAtOk) {
    TextDlgOpen open(textDlgAt(72));
    open.type(TextDlg::kLineSpacing, "300");
    // Only the working value is held to the limit; the field still shows 300, which is why OK
    // refuses it below.
    EXPECT_EQ(open.dialog.working.lineSpacing, 200);
    open.type(TextDlg::kCharSpacing, "-50");
    EXPECT_EQ(open.dialog.working.charSpacing, -20);
    open.click(TextDlg::kIdOk);
    // One message although both spacings are out of range: OK stops at the first field it refuses.
    ASSERT_EQ(open.messages.size(), 1u);
    EXPECT_EQ(open.messages[0], QStringLiteral("-20 から 200 までの整数を入力してください。"));
    EXPECT_TRUE(open.dialog.isVisible());
    EXPECT_EQ(open.dialog.ok, 0);
    // Both fields need retyping, as neither typed text was corrected by the refusal.
    open.type(TextDlg::kLineSpacing, "50");
    open.type(TextDlg::kCharSpacing, "-10");
    open.click(TextDlg::kIdOk);
    EXPECT_EQ(open.dialog.ok, 1);
    EXPECT_FALSE(open.dialog.isVisible());
    // 12 pixels: 50 % is 6, -10 % is -1.2, rounded -1.
    EXPECT_EQ(open.dialog.committed.lineSpacing, 50);
    EXPECT_EQ(open.dialog.committed.lineSpacingPixels, 6);
    EXPECT_EQ(open.dialog.committed.charSpacingPixels, -1);
}

TEST(StringPropDlg, OpacityTypedBeyondTheRangeIsCommittedThenRefused) {
    TextDlgOpen open(textDlgAt(72));
    open.type(TextDlg::kOpacity, "150");
    // While typing, the working value stops at the limit of 100.
    EXPECT_EQ(open.dialog.working.opacity, 100);
    open.click(TextDlg::kIdOk);
    // OK has already written the typed 150 to the committed settings when it refuses. The
    // committed values alone therefore do not tell whether the dialog was confirmed; ok does.
    EXPECT_EQ(open.dialog.committed.opacity, 150);
    EXPECT_EQ(open.messages.size(), 1u);
    EXPECT_TRUE(open.dialog.isVisible());
    open.type(TextDlg::kOpacity, "40");
    open.click(TextDlg::kIdOk);
    // The next accepted OK replaces the 150.
    EXPECT_EQ(open.dialog.committed.opacity, 40);
    EXPECT_EQ(open.dialog.ok, 1);
}

TEST(StringPropDlg, OkCommitsTheChoicesAndTheText) {
    TextDlgOpen open(textDlgAt(72));
    open.choose(TextDlg::kColorList, 2);
    open.click(TextDlg::kNewLayer);
    // The six alignment buttons have consecutive ids, so the offset is the stored alignment.
    open.click(TextDlg::kAlignFirst + 4);
    open.click(TextDlg::kBold);
    auto* text = open.item<QPlainTextEdit>(TextDlg::kText);
    text->setFocus();
    // What is typed next replaces any text already there.
    text->selectAll();
    // A character the test keyboard cannot type arrives as input-method text would.
    text->insertPlainText(QStringLiteral("あ"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("b"));
    // Tab moves on to the next control; the text takes no tab.
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_NE(open.dialog.focusWidget(), text);
    open.click(TextDlg::kIdOk);
    ASSERT_EQ(open.dialog.ok, 1);
    const TextToolSettings& c = open.dialog.committed;
    EXPECT_EQ(c.colorChoice, 2);
    EXPECT_EQ(c.destination, 1);
    EXPECT_EQ(c.alignment, 4);
    EXPECT_EQ(c.bold, 1);
    // A line break in the edit box is stored as CR LF, and the text as CP932 bytes.
    EXPECT_EQ(c.text, textDlgCp932("あ") + "\r\nb");
    // Choosing one alignment must clear the other five, so all six buttons are looked at.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(open.item<QRadioButton>(TextDlg::kAlignFirst + i)->isChecked(), i == 4) << i;
}

TEST(StringPropDlg, ResetKeepsTextAndResolution) {
    TextToolSettings s = textDlgAt(300);
    s.text = "keep";
    // Every setting here is moved off its default, so one that reset misses stands out.
    s.bold = s.italic = s.antiAlias = 1;
    s.alignment = 5;
    s.opacity = 30;
    s.colorChoice = 1;
    s.destination = 1;
    s.unit = TextToolSettings::unitPixels;
    s.lineSpacing = 40;
    TextDlgOpen open(s);
    open.click(TextDlg::kReset);
    const TextToolSettings& w = open.dialog.working;
    EXPECT_EQ(w.text, "keep");
    EXPECT_EQ(w.resolution, 300);
    EXPECT_EQ(w.tenths, 120);
    // The default 12.0 points are converted at the resolution that was kept: 300 x 120 / 720 = 50.
    EXPECT_EQ(w.pixels, 50);
    EXPECT_EQ(w.unit, TextToolSettings::unitPoints);
    // The sum is 0 only if all six are 0, as none of them takes a negative value.
    EXPECT_EQ(w.bold + w.italic + w.antiAlias + w.alignment + w.colorChoice + w.destination, 0);
    EXPECT_EQ(w.opacity, 100);
    EXPECT_EQ(w.lineSpacing, 0);
    EXPECT_EQ(open.text(TextDlg::kSize), QStringLiteral("12.0"));
    EXPECT_EQ(open.item<QPlainTextEdit>(TextDlg::kText)->toPlainText(), QStringLiteral("keep"));
    EXPECT_TRUE(open.item<QRadioButton>(TextDlg::kCurrentLayer)->isChecked());
    // The face checks stand last, so a machine without the fonts skips only them.
    if (!textDlgIpaInstalled())
        GTEST_SKIP() << "no IPA fonts: the substituted faces are not offered";
    EXPECT_EQ(open.item<QComboBox>(TextDlg::kFace)->currentText(), QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(w.face, textDlgCp932("ＭＳ Ｐ明朝"));
}

TEST(StringPropDlg, UnknownFaceBecomesTheDefaultFace) {
    if (!textDlgIpaInstalled())
        GTEST_SKIP() << "no IPA fonts: the substituted faces are not offered";
    TextToolSettings s = textDlgAt(72);
    s.face = "NoSuchFaceAnywhere";
    TextDlgOpen open(s);
    // The face is already replaced in the working settings when the dialog opens, without any
    // choice by the user.
    EXPECT_EQ(open.dialog.working.face, textDlgCp932("ＭＳ Ｐ明朝"));
    // The character set follows the replacement face and equals the low part of the item data
    // below.
    EXPECT_EQ(open.dialog.workingCharSet, 128);
    // Pitch variable (2) x 256 + the Japanese character set.
    EXPECT_EQ(open.item<QComboBox>(TextDlg::kFace)->currentData().toInt(), 2 * 256 + 128);
}

TEST(StringPropDlg, ShowActualPreviewsTheChosenFont) {
    TextDlgOpen open(textDlgAt(72));
    auto* text = open.item<QPlainTextEdit>(TextDlg::kText);
    // Taken before any click, as the font the box must return to.
    const QFont initial = open.dialog.initialFont();
    open.click(TextDlg::kBold);
    EXPECT_EQ(text->font(), initial) << "bold alone keeps the initial font";
    open.click(TextDlg::kShowActual);
    EXPECT_TRUE(text->font().bold());
    // The preview takes the size in picture pixels: 120 tenths at 72 dpi are 12.
    EXPECT_EQ(text->font().pixelSize(), 12);
    open.type(TextDlg::kSize, "30");
    // The preview follows the size while it is typed, with no further click.
    EXPECT_EQ(text->font().pixelSize(), 30);
    open.click(TextDlg::kShowActual);
    // Bold is still checked here, so switching the preview off must drop the whole chosen font,
    // not only its size.
    EXPECT_EQ(text->font(), initial);
}

TEST(StringPropDlg, ControlsCarryTheirIdsAndTexts) {
    TextDlgOpen open(textDlgAt(72));
    struct Row {
        int id;
        const char* text;
    };
    const Row rows[] = {{TextDlg::kBold, "太字"},          {TextDlg::kItalic, "斜体"},
                        {TextDlg::kAntiAlias, "ｱﾝﾁｴｲﾘｱｽ"}, {TextDlg::kShowActual, "実体表示"},
                        {TextDlg::kReset, "初期設定"},     {TextDlg::kCurrentLayer, "ｶﾚﾝﾄﾚｲﾔ"},
                        {TextDlg::kNewLayer, "新規ﾚｲﾔ"},   {TextDlg::kIdCancel, "ｷｬﾝｾﾙ"}};
    for (const Row& r : rows) {
        QWidget* w = open.item<QWidget>(r.id);
        // Stops the test before a missing control is dereferenced.
        ASSERT_NE(w, nullptr) << r.id;
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(r.text)) << r.id;
    }
    // For these ids only the presence of a control is checked, not its text.
    for (int id : {1181, 1184, 1185, 1186, 1690, 1691, 1702, 1703, 1704, 1705, 1707})
        EXPECT_NE(open.item<QWidget>(id), nullptr) << id;
    EXPECT_EQ(open.dialog.windowTitle(), QStringLiteral("文字ﾂｰﾙ"));
    auto* colours = open.item<QComboBox>(TextDlg::kColorList);
    // The item texts are read by index next, so a wrong count ends the test.
    ASSERT_EQ(colours->count(), 3);
    EXPECT_EQ(colours->itemText(0), QStringLiteral("色１"));
    EXPECT_EQ(colours->itemText(2), QStringLiteral("背景色"));
}

TEST(StringPropDlg, ConfirmedSettingsComeBackFromTheStore) {
    DialogDataList store;
    {
        TextDlgOpen open(textDlgAt(72));
        // The helper's own store is destroyed with it at the end of this block. The dialog is
        // pointed to the outer store and set up again before anything is changed, so that OK saves
        // there.
        open.dialog.setDialogStore(&store);
        open.dialog.setUp(false, true);
        // Switched on so that the last check can show that this flag does not come back.
        open.click(TextDlg::kShowActual);
        open.type(TextDlg::kSize, "20");
        open.click(TextDlg::kIdOk);
        ASSERT_EQ(open.dialog.ok, 1);
    }
    // A new dialog made after the first is gone, so the settings can have come only through the
    // store.
    TextDlg again;
    again.setDialogStore(&store);
    again.setUp(true, true);
    EXPECT_EQ(again.committed.tenths, 200);
    EXPECT_EQ(again.committed.showActual, 0);
}

}  // namespace
