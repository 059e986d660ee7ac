// The preferences dialog as a user meets it in the program, over an open picture: what OK changes
// shows where it is used at once (the rulers' unit, the colour box's numbers), and the colour
// buttons open a colour choice that shows its whole picker with OK below it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/prefs/zud_regist.h"
#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/gauge.h"
#include "ui/frame/zud_child_frame.h"
#include "ui/panel/colour/picker/color_picker_box.h"
#include "ui/view/zud_view.h"

namespace {

constexpr uint32_t kPreferences = 33009, kRulers = 33218;
constexpr int kMillimetre = 1940, kPixel = 1939, kQuickMaskColour = 2946, kPickerBox = 836;

class SweepPreferencesProgram : public appuitest::ProgramTest {
  protected:
    // A 72 dpi picture, so 72 pixels make an inch (25.4 mm).
    void open(QImage::Format format = QImage::Format_RGB32) {
        QImage image(144, 96, format);
        image.fill(QColor(90, 140, 200));
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        const std::filesystem::path path = files() / "picture.png";
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
        ASSERT_TRUE(startProgram({path.string()}));
        view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        ASSERT_NE(view, nullptr);
        frame = dynamic_cast<CZudChildFrame*>(view->GetParentFrame());
        ASSERT_NE(frame, nullptr);
    }

    // Runs the command; the action is done on the modal window it opens, which it must end.
    void runWithModal(uint32_t command, const std::function<void(QWidget&)>& action) {
        ASSERT_TRUE(app->m_pMainWnd->queryCommand(command).enabled()) << command;
        EXPECT_TRUE(appuitest::routeWithModal(*app->m_pMainWnd, command, action)) << command;
    }

    static QAbstractButton* button(QWidget& dialog, int id) {
        return dialog.findChild<QAbstractButton*>(QString::number(id));
    }
    static void click(QWidget& dialog, int id) {
        QAbstractButton* b = button(dialog, id);
        ASSERT_NE(b, nullptr) << id;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    }

    // The preferences with the unit chosen on "その他", confirmed.
    void chooseUnit(int radio) {
        runWithModal(kPreferences, [radio](QWidget& dialog) {
            click(dialog, radio);
            click(dialog, 1);
        });
    }

    CZudView* view = nullptr;
    CZudChildFrame* frame = nullptr;
};

TEST_F(SweepPreferencesProgram, TheShownRulersTakeTheNewUnitOnOk) {
    open();
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kRulers));
    ASSERT_TRUE(frame->rulersShown());
    ASSERT_NE(frame->horizontalRuler(), nullptr);
    ASSERT_NE(frame->verticalRuler(), nullptr);
    EXPECT_EQ(frame->horizontalRuler()->meter().scale().unit, RulerUnit::pixels);

    chooseUnit(kMillimetre);
    EXPECT_EQ(getRegist().unit, 1);
    // Without a scroll or a zoom in between: both rulers count millimetres now.
    EXPECT_EQ(frame->horizontalRuler()->meter().scale().unit, RulerUnit::millimetres);
    EXPECT_EQ(frame->verticalRuler()->meter().scale().unit, RulerUnit::millimetres);
    EXPECT_EQ(frame->horizontalRuler()->meter().scale().resolution, 72);

    chooseUnit(kPixel);
    EXPECT_EQ(getRegist().unit, 0);
    EXPECT_EQ(frame->horizontalRuler()->meter().scale().unit, RulerUnit::pixels);
    EXPECT_EQ(frame->verticalRuler()->meter().scale().unit, RulerUnit::pixels);
}

TEST_F(SweepPreferencesProgram, TheColourButtonOpensAWholeColourChoice) {
    open();
    const ColorSpec before = getRegist().quickMaskColor;
    bool chooserSeen = false;
    runWithModal(kPreferences, [&](QWidget& dialog) {
        QAbstractButton* colour = button(dialog, kQuickMaskColour);
        ASSERT_NE(colour, nullptr);
        QTimer::singleShot(0, [&] {
            QWidget* chooser = QApplication::activeModalWidget();
            ASSERT_NE(chooser, nullptr);
            ASSERT_NE(chooser, &dialog);
            chooserSeen = true;
            QWidget* picker = chooser->findChild<QWidget*>(QString::number(kPickerBox));
            QAbstractButton* ok = button(*chooser, 1);
            QAbstractButton* cancel = button(*chooser, 2);
            ASSERT_NE(picker, nullptr);
            ASSERT_NE(ok, nullptr);
            ASSERT_NE(cancel, nullptr);
            const QRect inside = chooser->rect();
            EXPECT_TRUE(picker->isVisible());
            EXPECT_TRUE(inside.contains(picker->geometry()))
                << "picker " << picker->geometry().height() << " tall in a chooser "
                << inside.height() << " tall";
            EXPECT_TRUE(inside.contains(ok->geometry()));
            EXPECT_TRUE(inside.contains(cancel->geometry()));
            // The buttons stand below the picker, not over it.
            EXPECT_GE(ok->geometry().top(), picker->geometry().bottom());
            // Both page tabs show whole, with no scroll arrows hiding one.
            auto* tabs = chooser->findChild<QTabBar*>(QStringLiteral("2007"));
            ASSERT_NE(tabs, nullptr);
            ASSERT_EQ(tabs->count(), 2);
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(tabs->tabRect(i).left() >= 0 &&
                            tabs->tabRect(i).right() < tabs->width())
                    << "tab " << i << " at " << tabs->tabRect(i).x() << " width "
                    << tabs->tabRect(i).width() << " in " << tabs->width();
            cancel->click();
        });
        colour->click();
        click(dialog, 2);
    });
    EXPECT_TRUE(chooserSeen);
    EXPECT_EQ(getRegist().quickMaskColor.red, before.red);
    EXPECT_EQ(getRegist().quickMaskColor.blue, before.blue);
}

TEST_F(SweepPreferencesProgram, TheColourBoxShowsItsNumbersInTheNewFormatOnOk) {
    open(QImage::Format_RGBA64);  // a 16-bit picture: the numbers follow the value format
    // The colour box's picker, on the command panel.
    CpColorPickerBox* picker = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = dynamic_cast<CpColorPickerBox*>(w); p && p->isVisible() && p->edit(0))
            picker = p;
    ASSERT_NE(picker, nullptr);
    JQ::ColorSpec colour;
    colour.setRGB(36494, 16416, 32125);
    picker->setColor(colour, true);
    ASSERT_EQ(picker->edit(0)->text(), "36494");
    // Each format by its row, the texts by the number's high and low bytes.
    const struct {
        int row;
        const char* red;
        const char* green;
    } rows[] = {{2, "142", "64"}, {1, "142.142", "64.032"}, {0, "36494", "16416"}};
    for (const auto& row : rows) {
        runWithModal(kPreferences, [&](QWidget& dialog) {
            auto* format = dialog.findChild<QComboBox*>(QStringLiteral("1941"));
            ASSERT_NE(format, nullptr);
            format->setFocus();
            QTest::keyClick(format, Qt::Key_Home);
            for (int i = 0; i < row.row; ++i) QTest::keyClick(format, Qt::Key_Down);
            ASSERT_EQ(format->currentIndex(), row.row);
            click(dialog, 1);
        });
        EXPECT_EQ(getRegist().valueFormat, row.row);
        EXPECT_EQ(picker->edit(0)->text(), row.red) << row.row;
        EXPECT_EQ(picker->edit(1)->text(), row.green) << row.row;
    }
}

}  // namespace
