// The command dialogs as a user meets them in the program, each opened from its menu over an open
// picture, typed into and confirmed: 編集 > ﾄﾞｷｭﾒﾝﾄ変更 > 画像ｻｲｽﾞ and 画像解像度 (the document
// takes the new size, the canvas about its anchor, and one undo gives the picture back); ｱﾚﾝｼﾞ >
// 倍率指定拡大･縮小 and 角度指定回転 (the selected pixels); 塗りつぶし and its repeat; 表示 >
// ｽﾞｰﾑ > ｶｽﾀﾑ and ｸﾞﾘｯﾄﾞ.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/dialog_show_watch.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/shown_pixels.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kCanvas = 33110, kResolution = 33109, kScale = 33312, kRotate = 33307,
                   kRefill = 33107, kZoomCustom = 33209, kGrid = 33219;
constexpr int kMenuPictureWidth = 120, kMenuPictureHeight = 90;

// Types into the first dialog that opens and presses its OK: each edit of `typed` (by id) gets
// its text, each radio button or check box of `clicked` a click, then `act` runs on the dialog.
class DialogAnswer : public appuitest::DialogShowWatch {
  public:
    std::map<int, QString> typed;
    std::vector<int> clicked;
    std::function<void(QDialog&)> act;
    QString title;
    bool confirmed = false;

  protected:
    void answer(const QPointer<QDialog>& dialog) override {
        if (!dialog || !dialog->isVisible() || confirmed) return;
        title = dialog->windowTitle();
        for (const auto& [id, text] : typed) {
            auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
            if (!edit) {
                ADD_FAILURE() << "no edit " << id << " in " << title.toStdString();
                continue;
            }
            edit->selectAll();
            edit->insert(text);
        }
        for (int id : clicked) {
            auto* button = dialog->findChild<QAbstractButton*>(QString::number(id));
            if (!button) {
                ADD_FAILURE() << "no button " << id << " in " << title.toStdString();
                continue;
            }
            button->click();
        }
        if (act) act(*dialog);
        confirmed = true;
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
        if (ok)
            ok->click();
        else
            dialog->accept();
    }
};

class SweepDialogsProgram : public appuitest::ProgramTest {
  protected:
    // A grey picture with one red pixel in its top-left corner and one blue in its bottom-right.
    std::filesystem::path picture() {
        QImage image(kMenuPictureWidth, kMenuPictureHeight, QImage::Format_RGB32);
        image.fill(qRgb(128, 128, 128));
        image.setPixel(0, 0, qRgb(255, 0, 0));
        image.setPixel(kMenuPictureWidth - 1, kMenuPictureHeight - 1, qRgb(0, 0, 255));
        image.setDotsPerMeterX(2835);  // 72 dpi
        image.setDotsPerMeterY(2835);
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    void open() {
        ASSERT_TRUE(startProgram({picture().string()}));
        doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->state.getWidth(), kMenuPictureWidth);
        ASSERT_EQ(doc->state.getHeight(), kMenuPictureHeight);
        ASSERT_FALSE(doc->IsModified());
    }

    // Runs the command from the menu with the dialog answered.
    void run(uint32_t command, DialogAnswer& answer) {
        ASSERT_TRUE(app->m_pMainWnd->queryCommand(command).enabled()) << command;
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(command));
        ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }, 20000));
        EXPECT_TRUE(answer.confirmed) << "the dialog of " << command;
    }

    QImage saved(const char* name) {
        const std::filesystem::path path = files() / name;
        doc->saveTo(path);
        return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
    }

    void undoBack() {
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(kUndo));
        EXPECT_EQ(doc->state.getWidth(), kMenuPictureWidth);
        EXPECT_EQ(doc->state.getHeight(), kMenuPictureHeight);
        EXPECT_EQ(doc->state.resolution, 72);
    }

    CZudDoc* doc = nullptr;
};

TEST_F(SweepDialogsProgram, TheCanvasGrowsAboutItsCentreAnchor) {
    open();
    DialogAnswer answer;
    answer.typed = {{1502, QStringLiteral("200")}, {1503, QStringLiteral("100")}};
    answer.clicked = {1510};  // 中心
    run(kCanvas, answer);
    EXPECT_EQ(answer.title, QStringLiteral("画像ｻｲｽﾞ"));
    ASSERT_EQ(doc->state.getWidth(), 200);
    ASSERT_EQ(doc->state.getHeight(), 100);
    EXPECT_TRUE(doc->IsModified());
    // Shifts (120 - 200) / 2 = -40 and (90 - 100) / 2 = -5: the picture lies at (40, 5).
    const QImage after = saved("canvas.png");
    ASSERT_EQ(after.size(), QSize(200, 100));
    EXPECT_EQ(after.pixel(40, 5), qRgb(255, 0, 0));
    EXPECT_EQ(after.pixel(40 + kMenuPictureWidth - 1, 5 + kMenuPictureHeight - 1), qRgb(0, 0, 255));
    EXPECT_EQ(after.pixel(41, 6), qRgb(128, 128, 128));
    undoBack();
}

TEST_F(SweepDialogsProgram, TheResolutionDialogScalesWithTheAspectKeptAndSetsTheResolution) {
    open();
    {
        DialogAnswer answer;
        answer.typed = {{1483, QStringLiteral("60")}};  // the height follows: 45
        run(kResolution, answer);
        EXPECT_EQ(answer.title, QStringLiteral("画像解像度"));
        EXPECT_EQ(doc->state.getWidth(), 60);
        EXPECT_EQ(doc->state.getHeight(), 45);
        EXPECT_EQ(doc->state.resolution, 72);
        EXPECT_TRUE(doc->IsModified());
        undoBack();
    }
    {
        // Only the resolution: in pixels the size stays.
        DialogAnswer answer;
        answer.typed = {{1485, QStringLiteral("300")}};
        run(kResolution, answer);
        EXPECT_EQ(doc->state.getWidth(), kMenuPictureWidth);
        EXPECT_EQ(doc->state.getHeight(), kMenuPictureHeight);
        EXPECT_EQ(doc->state.resolution, 300);
        undoBack();
    }
}

TEST_F(SweepDialogsProgram, ArrangeScalesAndTurnsTheSelectedPixelsAsAFloat) {
    open();
    JQ::FBitmap* layer = getPinsel().target;
    ASSERT_NE(layer, nullptr);
    // Without a selection there is nothing to arrange.
    EXPECT_FALSE(app->m_pMainWnd->queryCommand(kScale).enabled());
    EXPECT_FALSE(app->m_pMainWnd->queryCommand(kRotate).enabled());
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectAll));
    {
        DialogAnswer answer;
        answer.typed = {{1406, QStringLiteral("50")}};
        run(kScale, answer);
        EXPECT_EQ(answer.title, QStringLiteral("倍率指定拡大・縮小"));
        EXPECT_EQ(doc->state.getWidth(), kMenuPictureWidth) << "the document keeps its size";
        ASSERT_EQ(layer->childCount(), 1) << "the selected pixels float";
        EXPECT_NEAR(layer->child(0)->width, 60, 1);
        EXPECT_NEAR(layer->child(0)->height, 45, 1);
        EXPECT_TRUE(doc->IsModified());
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(kUndo));
    }
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectAll));
    {
        DialogAnswer answer;
        answer.typed = {{1402, QStringLiteral("90")}};
        run(kRotate, answer);
        EXPECT_EQ(answer.title, QStringLiteral("角度指定回転"));
        // A quarter turn stands the pixels on their side.
        ASSERT_EQ(layer->childCount(), 1);
        EXPECT_NEAR(layer->child(0)->width, kMenuPictureHeight, 2);
        EXPECT_NEAR(layer->child(0)->height, kMenuPictureWidth, 2);
        EXPECT_EQ(doc->state.getWidth(), kMenuPictureWidth);
    }
}

TEST_F(SweepDialogsProgram, FillAtHalfOpacityThenAgainWithoutTheDialog) {
    open();
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectAll));
    {
        DialogAnswer answer;
        // The drawing colour (black) at 50 %, typed over the opening 100 once the dialog shows:
        // the slider's thumb leaves 100 for 50; the keys move it on and back.
        answer.act = [](QDialog& dialog) {
            auto* slider = dynamic_cast<FCustomSimpleSlider*>(
                dialog.findChild<QWidget*>(QStringLiteral("1521")));
            auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("1522"));
            ASSERT_TRUE(slider && number);
            QApplication::processEvents();
            number->setFocus();
            number->selectAll();
            QTest::keyClicks(number, QStringLiteral("50"));
            EXPECT_TRUE(appuitest::showsItsFullRepaint(*slider)) << "typed";
            slider->setFocus();
            QApplication::processEvents();
            QTest::keyClick(slider, Qt::Key_PageUp);
            EXPECT_TRUE(appuitest::showsItsFullRepaint(*slider)) << "keys";
            QTest::keyClick(slider, Qt::Key_PageDown);
            EXPECT_EQ(number->text(), QStringLiteral("50"));
            EXPECT_EQ(slider->value[0], 50);
        };
        run(kFill, answer);
        EXPECT_EQ(answer.title, QStringLiteral("塗りつぶし設定"));
    }
    EXPECT_TRUE(doc->IsModified());
    const QImage once = saved("once.png");
    const int grey = qRed(once.pixel(60, 45));
    EXPECT_NEAR(grey, 64, 2) << "half of 128 over black";
    // Ctrl+F: the same fill again with the kept settings, no dialog.
    DialogAnswer none;
    ASSERT_TRUE(app->m_pMainWnd->queryCommand(kRefill).enabled());
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kRefill));
    ASSERT_TRUE(pumpUntil([this] { return doc->busy == 0; }, 20000));
    EXPECT_FALSE(none.confirmed) << "no dialog for the repeat";
    EXPECT_NEAR(qRed(saved("twice.png").pixel(60, 45)), grey / 2, 2);
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kUndo));
    EXPECT_EQ(qRed(saved("undone.png").pixel(60, 45)), grey);
}

TEST_F(SweepDialogsProgram, CustomZoomAndGridFromTheViewMenu) {
    open();
    auto* view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
    ASSERT_NE(view, nullptr);
    {
        DialogAnswer answer;
        answer.typed = {{2930, QStringLiteral("200")}};
        run(kZoomCustom, answer);
        EXPECT_EQ(answer.title, QStringLiteral("ｶｽﾀﾑ"));
        EXPECT_DOUBLE_EQ(view->zoomFactor(), 2.0);
    }
    {
        DialogAnswer answer;
        answer.typed = {{1473, QStringLiteral("10")}, {1472, QStringLiteral("30")}};
        answer.clicked = {1806, 2963};  // shown, snap
        run(kGrid, answer);
        EXPECT_EQ(answer.title, QStringLiteral("ｸﾞﾘｯﾄﾞ"));
        EXPECT_EQ(view->cache.gridStepX(), 10);
        EXPECT_EQ(view->cache.gridStepY(), 30);
        EXPECT_TRUE(view->cache.gridShown());
        EXPECT_TRUE(view->cache.snap());
    }
    EXPECT_FALSE(doc->IsModified()) << "display settings leave the picture as it was";
}

}  // namespace
