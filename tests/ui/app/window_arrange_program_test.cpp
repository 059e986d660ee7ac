// The ｳｨﾝﾄﾞｳ menu's arrangements in the running program (offscreen): 重ねて表示 keeps every
// document window's size and steps them one caption apart, the window in front last and still in
// front; 並べて表示 fills the client area with them, one above another; both leave minimised
// windows as icons along the bottom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"

namespace window_arrange_program_test {

namespace fs = std::filesystem;

constexpr uint32_t kArrangeIcons = 57649, kCascade = 57650, kTile = 57651;

class WindowArrange : public appuitest::ProgramTest {
  protected:
    // Starts the program on pictures of the given sizes; false when it or a window is missing.
    bool start(const std::vector<QSize>& sizes) {
        std::vector<std::string> paths;
        for (size_t i = 0; i < sizes.size(); ++i) {
            QImage picture(sizes[i], QImage::Format_RGB32);
            picture.fill(qRgb(40 * int(i), 120, 200));
            const fs::path path = files() / ("p" + std::to_string(i) + ".png");
            if (!picture.save(QString::fromStdString(path.string()))) return false;
            paths.push_back(path.string());
        }
        if (!startProgram(paths)) return false;
        frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
        if (!frame) return false;
        frame->resize(1200, 900);
        QApplication::processEvents();
        return frame->children().size() == sizes.size();
    }

    // The step between two cascaded windows: one caption and frame, as a new window gets.
    int captionStep() const {
        const std::vector<CMDIChildWnd*> children = frame->children();
        return children.size() > 1 ? children[1]->y() - children[0]->y() : 0;
    }

    std::vector<QMdiSubWindow*> stacked() const {
        const QList<QMdiSubWindow*> windows =
            frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        return {windows.begin(), windows.end()};
    }

    CMDIFrameWnd* frame = nullptr;
};

TEST_F(WindowArrange, CascadeKeepsEachWindowsSize) {
    ASSERT_TRUE(start({{400, 300}, {300, 200}, {500, 240}}));
    const int step = captionStep();
    ASSERT_GT(step, 10) << "the windows opened in a cascade";
    std::map<QMdiSubWindow*, QSize> opened;
    for (QMdiSubWindow* window : stacked()) opened[window] = window->size();
    // Moved about, and the one at the back brought to the front.
    for (QMdiSubWindow* window : stacked()) window->move(window->x() + 37, window->y() + 23);
    QMdiSubWindow* back = stacked().front();
    frame->mdiArea()->setActiveSubWindow(back);
    QApplication::processEvents();

    ASSERT_TRUE(frame->routeCommand(kCascade));
    QApplication::processEvents();
    const std::vector<QMdiSubWindow*> after = stacked();
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i]->size(), opened[after[i]]) << i;
        EXPECT_EQ(after[i]->pos(), QPoint(int(i) * step, int(i) * step)) << i;
    }
    EXPECT_EQ(after.back(), back) << "the window in front stays in front";
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), back);

    // A maximised window is shown at its own size again.
    back->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(frame->routeCommand(kCascade));
    QApplication::processEvents();
    EXPECT_FALSE(back->isMaximized());
    EXPECT_EQ(back->size(), opened[back]);
}

TEST_F(WindowArrange, TileFillsTheAreaAboveTheIcons) {
    ASSERT_TRUE(start({{400, 300}, {300, 200}, {200, 150}}));
    const QSize area = frame->mdiArea()->viewport()->size();
    QMdiSubWindow* front = frame->mdiArea()->activeSubWindow();
    ASSERT_NE(front, nullptr);

    // Three windows: each as wide as the area, a third of its height, the front one on top.
    ASSERT_TRUE(frame->routeCommand(kTile));
    QApplication::processEvents();
    std::vector<QMdiSubWindow*> windows = stacked();
    EXPECT_EQ(front->geometry(), QRect(0, 0, area.width(), area.height() / 3));
    for (QMdiSubWindow* window : windows) {
        EXPECT_EQ(window->width(), area.width());
        EXPECT_EQ(window->height(), area.height() / 3);
    }

    // One minimised: the other two share the area above its row, the icon stays at the bottom.
    QMdiSubWindow* icon = windows.front() == front ? windows[1] : windows.front();
    icon->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(frame->routeCommand(kTile));
    QApplication::processEvents();
    EXPECT_TRUE(icon->isMinimized());
    EXPECT_EQ(icon->geometry().bottom() + 1, area.height());
    const int above = area.height() - icon->height();
    for (QMdiSubWindow* window : stacked()) {
        if (window == icon) continue;
        EXPECT_EQ(window->size(), QSize(area.width(), above / 2));
        EXPECT_LE(window->geometry().bottom() + 1, above);
    }
    ASSERT_TRUE(frame->routeCommand(kCascade));
    QApplication::processEvents();
    EXPECT_TRUE(icon->isMinimized()) << "cascading leaves the icon an icon";
    // (The cascade may reach past the area: its scroll bar takes room from the bottom.)
    EXPECT_EQ(icon->geometry().bottom() + 1, frame->mdiArea()->viewport()->height());
    EXPECT_TRUE(frame->routeCommand(kArrangeIcons));
    EXPECT_EQ(icon->geometry().left(), 0);
}

}  // namespace window_arrange_program_test
