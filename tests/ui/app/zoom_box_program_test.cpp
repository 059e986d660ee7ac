// The tool bar's zoom box, the document window's caption and the view agree on the zoom after
// every way a user changes it: opening a picture larger than the window, the zoom commands and
// the previous zoom, the zoom tool, the wheel, switching windows, fitting the document and a new
// window of the document. The box keeps no stale text that its losing the focus would apply, a
// number typed into it is the zoom, and the keypad's zoom keys do what their menu items do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/frame/main_tool_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

// Commands of the View menu and the Window menu.
constexpr uint32_t kZoom400 = 33205, kZoom100 = 33206, kZoom50 = 33207, kZoomIn = 33213,
                   kZoomOut = 33214, kPreviousZoom = 33210, kFitWidth = 33211, kFitHeight = 33212,
                   kFitWindow = 33802;

class ZoomBoxProgramTest : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
    }

    std::string picture(const char* name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(90, 140, 200));
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path.string();
    }

    CZudMainFrame& frame() const { return *dynamic_cast<CZudMainFrame*>(app->m_pMainWnd); }
    CZudView* activeView() const { return dynamic_cast<CZudView*>(frame().GetActiveView()); }
    QString boxText() const { return frame().mainToolBar().zoomBoxText(); }

    // The percent the active window's caption shows, -1 without one.
    int captionPercent() const {
        CMDIChildWnd* child = frame().MDIGetActive();
        if (!child) return -1;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(",(\\d+)%,")).match(child->windowTitle());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // Lets the program reach its idle time, as it does between a user's actions.
    void settle() {
        QApplication::processEvents();
        app->runIdleNow();
        QApplication::processEvents();
    }

    // The zoom box takes the focus and gives it back to the view, as a click on the document
    // window after using the box does: whatever the box holds is applied then.
    void boxFocusComesAndGoes(CZudView& view) {
        QApplication::setActiveWindow(&frame());
        frame().mainToolBar().zoomBox()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        view.setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(ZoomBoxProgramTest, BoxCaptionAndViewAgreeAfterEveryZoomPath) {
    ASSERT_TRUE(startProgram({picture("large.png", 2400, 1600)}));
    CZudView* large = activeView();
    ASSERT_NE(large, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return large->isActiveView() && !large->activationPending(); }));
    settle();
    ASSERT_LT(large->zoomFactor(), 1.0) << "a picture larger than the window opens reduced";
    const int opening = int(large->zoomFactor() * 100.0 + 0.00001);
    CZudView* small = nullptr;

    const auto click = [](CZudView& view, QPoint at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, at, view.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(&view, &e);
        }
    };
    struct Step {
        const char* path;
        std::function<void()> act;
        int percent;  // the zoom the step leaves, in percent; -1 where the window size decides
    };
    const std::vector<Step> steps = {
        {"opening reduced", [] {}, opening},
        {"the box's focus comes and goes", [&] { boxFocusComesAndGoes(*large); }, opening},
        {"ｽﾞｰﾑ > 100%", [&] { frame().routeCommand(kZoom100); }, 100},
        {"直前の倍率に戻す", [&] { frame().routeCommand(kPreviousZoom); }, opening},
        {"ｽﾞｰﾑ > 400%", [&] { frame().routeCommand(kZoom400); }, 400},
        {"ｽﾞｰﾑｱｳﾄ", [&] { frame().routeCommand(kZoomOut); }, -1},
        {"ｽﾞｰﾑｲﾝ", [&] { frame().routeCommand(kZoomIn); }, -1},
        {"ｽﾞｰﾑ > 50%", [&] { frame().routeCommand(kZoom50); }, 50},
        {"the wheel scrolls and keeps the zoom",
         [&] {
             QWheelEvent wheel(QPointF(20, 20), large->mapToGlobal(QPointF(20, 20)), QPoint(),
                               QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                               false);
             QApplication::sendEvent(large, &wheel);
         },
         50},
        {"the zoom tool's click",
         [&] {
             getCommandPanel().selectTool(viewtest::kToolLoupe);
             click(*large, QPoint(large->clientWidth() / 2, large->clientHeight() / 2));
             getCommandPanel().selectTool(viewtest::kToolBrush);
         },
         -1},
        {"ﾄﾞｷｭﾒﾝﾄの幅を基準に表示", [&] { frame().routeCommand(kFitWidth); }, -1},
        {"ﾄﾞｷｭﾒﾝﾄの高さを基準に表示", [&] { frame().routeCommand(kFitHeight); }, -1},
        {"ｳｨﾝﾄﾞｳｻｲｽﾞの最適化", [&] { frame().routeCommand(kFitWindow); }, -1},
        {"a small picture opened",
         [&] {
             app->OpenDocumentFile(picture("small.png", 60, 40).c_str());
             small = activeView();
         },
         100},
        {"the large picture's window to the front",
         [&] { frame().mdiArea()->setActiveSubWindow(large->GetParentFrame()); }, -1},
        {"the small picture's window to the front",
         [&] { frame().mdiArea()->setActiveSubWindow(small->GetParentFrame()); }, 100},
        {"the box's focus comes and goes there", [&] { boxFocusComesAndGoes(*small); }, 100},
        {"back to the large picture",
         [&] { frame().mdiArea()->setActiveSubWindow(large->GetParentFrame()); }, -1},
        {"ｽﾞｰﾑ > 100% before a new window", [&] { frame().routeCommand(kZoom100); }, 100},
        {"a new window of the document", [&] { frame().routeCommand(kNewWindow); }, opening},
        {"the box's focus comes and goes in the new window",
         [&] { boxFocusComesAndGoes(*activeView()); }, opening},
    };
    for (const Step& step : steps) {
        step.act();
        settle();
        CZudView* view = activeView();
        ASSERT_NE(view, nullptr) << step.path;
        const double zoom = view->zoomFactor();
        const int shown = int(zoom * 100.0 + 0.00001);
        if (step.percent >= 0) {
            EXPECT_EQ(shown, step.percent) << step.path;
        }
        EXPECT_EQ(boxText().toStdString(), std::to_string(shown)) << step.path;
        EXPECT_EQ(captionPercent(), shown) << step.path;
    }
}

}  // namespace

namespace {

// A number typed into the box and confirmed with Return is the zoom, also where a list entry
// starts with the same digits (40 is not 400): the box completes nothing.
TEST_F(ZoomBoxProgramTest, ATypedPercentIsTheZoomShown) {
    ASSERT_TRUE(startProgram({picture("typed.png", 300, 200)}));
    CZudView* view = activeView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    settle();
    QComboBox* box = frame().mainToolBar().zoomBox();
    for (const int percent : {40, 5, 10, 16, 20, 80, 1600, 33, 100}) {
        const QString typed = QString::number(percent);
        SCOPED_TRACE(typed.toStdString());
        QApplication::setActiveWindow(&frame());
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, typed);
        EXPECT_EQ(box->currentText(), typed) << "the box shows what was typed";
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        EXPECT_EQ(int(view->zoomFactor() * 100.0 + 0.00001), percent);
        EXPECT_EQ(boxText(), typed);
    }
}

// Ctrl with the keypad's + and - zoom as the View menu's ｽﾞｰﾑｲﾝ and ｽﾞｰﾑｱｳﾄ do, which show
// these keys. The key press reaches the view as the window system delivers it when Qt's
// shortcut did not match it.
TEST_F(ZoomBoxProgramTest, KeypadZoomKeysDoWhatTheirMenuItemsDo) {
    ASSERT_TRUE(startProgram({picture("keys.png", 300, 200)}));
    CZudView* view = activeView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    settle();
    for (const auto& [key, command] :
         {std::pair{Qt::Key_Plus, kZoomIn}, {Qt::Key_Minus, kZoomOut}}) {
        SCOPED_TRACE(command);
        frame().routeCommand(kZoom100);
        frame().routeCommand(command);
        settle();
        const double byMenu = view->zoomFactor();
        ASSERT_NE(byMenu, 1.0);
        frame().routeCommand(kZoom100);
        settle();
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier | Qt::KeypadModifier);
        QApplication::sendEvent(view, &press);
        settle();
        EXPECT_EQ(view->zoomFactor(), byMenu);
        // Without the keypad, or without Ctrl, the key is not the zoom key.
        for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                                 Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
            frame().routeCommand(kZoom100);
            settle();
            QKeyEvent other(QEvent::KeyPress, key, mods);
            QApplication::sendEvent(view, &other);
            settle();
            EXPECT_EQ(view->zoomFactor(), 1.0);
        }
    }
}

}  // namespace
