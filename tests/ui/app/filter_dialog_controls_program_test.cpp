// Filter dialogs as a user meets them in the running program over a picture: the curved-surface
// dialog lays out each of its seven modes with no control over another or over the buttons, and
// each mode runs on OK; the winding dialog shows its stored numbers again after a new type.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "document/zud_doc.h"
#include "engine/tree/root/fbitmap_root.h"
#include "tests/ui/app/program_test_support.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kCurveCommand = 33437, kWindingCommand = 35152, kColourBalanceCommand = 33407;

class FilterDialogControls : public appuitest::ProgramTest {
  protected:
    void open() {
        QImage image(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
        const std::filesystem::path path = files() / "picture.png";
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
        ASSERT_TRUE(startProgram({path.string()}));
        doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
    }

    // Runs the command; the action is done on the dialog it opens, which it must end.
    void runWithModal(uint32_t command, const std::function<void(QWidget&)>& action) {
        ASSERT_TRUE(app->m_pMainWnd->queryCommand(command).enabled()) << command;
        EXPECT_TRUE(appuitest::routeWithModal(*app->m_pMainWnd, command, action)) << command;
        EXPECT_TRUE(pumpUntil([this] { return doc->busy == 0; }));
    }

    static QWidget* item(QWidget& dialog, int id) {
        return dialog.findChild<QWidget*>(QString::number(id));
    }
    static void click(QWidget& dialog, int id) {
        auto* b = qobject_cast<QAbstractButton*>(item(dialog, id));
        ASSERT_NE(b, nullptr) << id;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    }
    static void typeInto(QWidget& dialog, int id, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(item(dialog, id));
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // Picks the row of a list with the keyboard.
    static void chooseRow(QWidget& dialog, int id, int row) {
        auto* list = qobject_cast<QComboBox*>(item(dialog, id));
        ASSERT_NE(list, nullptr) << id;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
    }
    static QString textOf(QWidget& dialog, int id) {
        auto* edit = qobject_cast<QLineEdit*>(item(dialog, id));
        return edit ? edit->text() : QString();
    }

    CZudDoc* doc = nullptr;
};

TEST_F(FilterDialogControls, EveryCurveModeHasItsOwnRoomAndRunsOnOk) {
    open();
    // Each mode's radio and one of its numbers, typed before OK.
    struct Mode {
        int radio, edit;
        const char* typed;
    } const modes[] = {{3000, 3017, "60"}, {3001, 3043, "7"},  {3002, 3050, "6"}, {3003, 3036, "5"},
                       {3004, 3033, "90"}, {3005, 3029, "50"}, {3006, 3065, "3"}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.radio);
        const int32_t undo0 = doc->state.undo.undoCount();
        runWithModal(kCurveCommand, [&](QWidget& dialog) {
            click(dialog, mode.radio);
            const QRect room = dialog.rect();
            std::vector<QWidget*> shown;
            for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisible()) shown.push_back(w);
            ASSERT_NE(item(dialog, mode.edit), nullptr);
            EXPECT_TRUE(item(dialog, mode.edit)->isVisible());
            for (size_t i = 0; i < shown.size(); ++i) {
                const std::string name = shown[i]->objectName().toStdString();
                EXPECT_TRUE(room.contains(shown[i]->geometry())) << name << " lies outside";
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                        << name << " and " << shown[j]->objectName().toStdString();
            }
            typeInto(dialog, mode.edit, mode.typed);
            click(dialog, 1);
        });
        EXPECT_EQ(doc->state.undo.undoCount(), undo0 + 1) << "OK ran no filter";
    }
}

TEST_F(FilterDialogControls, WindingShowsItsStoredNumbersAfterANewType) {
    open();
    constexpr int kType = 3900, kStrength = 3901, kSize = 3904;
    const int32_t undo0 = doc->state.undo.undoCount();
    runWithModal(kWindingCommand, [&](QWidget& dialog) {
        // Typed beyond their ranges: the record holds the limits, the edits what was typed.
        typeInto(dialog, kSize, "500");
        typeInto(dialog, kStrength, "0");
        chooseRow(dialog, kType, 1);
        EXPECT_FALSE(item(dialog, kSize)->isEnabled());
        EXPECT_EQ(textOf(dialog, kSize), QStringLiteral("200"));
        EXPECT_EQ(textOf(dialog, kStrength), QStringLiteral("1"));
        typeInto(dialog, kStrength, "300");
        chooseRow(dialog, kType, 0);
        EXPECT_TRUE(item(dialog, kSize)->isEnabled());
        EXPECT_EQ(textOf(dialog, kStrength), QStringLiteral("100"));
        typeInto(dialog, kSize, "5");
        chooseRow(dialog, kType, 1);
        chooseRow(dialog, kType, 0);
        EXPECT_EQ(textOf(dialog, kSize), QStringLiteral("8"));
        click(dialog, 1);
    });
    EXPECT_EQ(doc->state.undo.undoCount(), undo0 + 1) << "OK ran no filter";
}

// Midtones as the colour-balance table gives them, with the amount e in 1/256 and every division
// truncating toward zero.
int32_t midtonesBalanced(int32_t f, int32_t e) {
    int32_t l;
    if (e >= 0)
        l = f < 16384 ? 5 * f / 2 : (f - 16384) / 2 + 40960;
    else
        l = f < 49152 ? f / 2 : (5 * f - 245760) / 2 + 24576;
    return std::clamp(f + (l - f) * std::abs(e) / 256, 0, 65535);
}

// The percentages typed into the colour-balance dialog become amounts in 1/256 truncated toward
// zero: 37 is 94 and -1 is -2, not the nearest 95 and -3.
TEST_F(FilterDialogControls, ColourBalanceTurnsPercentagesIntoTruncatedAmounts) {
    // A 16-bit picture, so that no rounding to 8 bits hides the amount.
    QImage image(8, 8, QImage::Format_RGBX64);
    image.fill(QColor::fromRgba64(25700, 25700, 23130));
    const std::filesystem::path path = files() / "deep.png";
    ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    ASSERT_TRUE(startProgram({path.string()}));
    doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->state.info.bitsPerChannel, 16);
    runWithModal(kColourBalanceCommand, [&](QWidget& dialog) {
        // Each slider names both its ends.
        QStringList labels;
        for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
        for (const char* end : {"ｼｱﾝ", "赤", "ﾏｾﾞﾝﾀﾞ", "緑", "ｲｴﾛｰ", "青"})
            EXPECT_TRUE(labels.contains(QString::fromUtf8(end))) << end;
        typeInto(dialog, 3268, "37");
        typeInto(dialog, 3270, "-1");
        click(dialog, 1);
    });
    JQ::FBitmap* data = dataGroupOf(*doc->state.root);
    ASSERT_TRUE(data && data->childCount() == 1);
    JQ::FBitmap& layer = *data->child(0);
    EXPECT_EQ(layer.plane(0)->getPixel({3, 3}), uint32_t(midtonesBalanced(25700, 94)));
    EXPECT_EQ(layer.plane(1)->getPixel({3, 3}), uint32_t(midtonesBalanced(25700, -2)));
    EXPECT_EQ(layer.plane(2)->getPixel({3, 3}), 23130u) << "yellow-blue 0 leaves blue";
}

}  // namespace
