// In the running program the custom tool panels that have no place of the user's, the default
// set and a new panel, lie at the free end of the menu and tool bar rows, over no document; a
// default panel keeps to that place when the main window moves, until the user moves it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <filesystem>

#include "tests/ui/app/program_test_support.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "ui/custom_tools/custom_tool_frame.h"
#include "ui/custom_tools/custom_tool_shelf.h"
#include "ui/frame/zud_main_frame.h"

namespace {

using appuitest::pumpUntil;
namespace fs = std::filesystem;

class CustomToolFreePlace : public appuitest::ProgramTest {
  protected:
    // The program with a picture open, its default custom tools read again by the reset.
    bool start() {
        defaults = fs::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / ".." /
                   "app" / "CustomTool.ini";
        if (!fs::exists(defaults)) return false;
        QImage picture(900, 700, QImage::Format_RGB32);
        picture.fill(qRgb(90, 140, 200));
        const std::string path = (files() / "big.png").string();
        if (!picture.save(QString::fromStdString(path)) || !startProgram({path})) return false;
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        if (!frame || !pumpUntil([&] { return frame->isVisible(); })) return false;
        frame->customTools().resetCustomTools(defaults);
        return !frame->customTools().panels().empty();
    }

    QRect documentArea() const {
        QMdiArea* area = frame->mdiArea();
        return {area->mapToGlobal(QPoint(0, 0)), area->size()};
    }

    // Every panel clear of the documents, inside the main window, below its top edge.
    bool panelsClear() const {
        for (const auto& panel : frame->customTools().panels()) {
            const QRect at = panel->geometry();
            if (at.intersects(documentArea()) || !frame->geometry().contains(at)) return false;
        }
        return true;
    }

    fs::path defaults;
    CZudMainFrame* frame = nullptr;
};

TEST_F(CustomToolFreePlace, TheDefaultPanelsAndANewPanelCoverNoDocument) {
    if (!start()) GTEST_SKIP() << "the data files are not built";
    EXPECT_TRUE(pumpUntil([&] { return panelsClear(); }, 2000))
        << "a panel at " << frame->customTools().panels().front()->geometry().x() << ", "
        << frame->customTools().panels().front()->geometry().y();

    // A tool given a button of its own later goes beside them.
    CCustomToolChipCommand& tool = *frame->customTools().tools().front();
    CCustomToolFrame* first = frame->customTools().panelListing(tool);
    ASSERT_NE(first, nullptr);
    CCustomToolChipCommand& moved = *frame->customTools().tools().back();
    frame->customTools().leavePanel(moved);
    moved.x = moved.y = 0;  // as a tool that has just been given its button
    CCustomToolFrame* made = frame->customTools().makePanel(&moved);
    ASSERT_NE(made, nullptr);
    made->layout();
    EXPECT_TRUE(panelsClear()) << "the new panel at " << made->x() << ", " << made->y() << " "
                               << first->x() << "," << first->y() << " frame "
                               << frame->geometry().width() << "x" << frame->geometry().height()
                               << " docs " << documentArea().y();
    EXPECT_FALSE(made->geometry().intersects(first->geometry()));
}

TEST_F(CustomToolFreePlace, ADefaultPanelFollowsTheMainWindowUntilTheUserMovesIt) {
    if (!start()) GTEST_SKIP() << "the data files are not built";
    CCustomToolFrame* panel = frame->customTools().panels().front().get();
    ASSERT_TRUE(pumpUntil([&] { return panelsClear(); }, 2000));
    const QPoint offset = panel->pos() - frame->pos();
    frame->move(frame->pos() + QPoint(0, 40));
    EXPECT_TRUE(pumpUntil([&] { return panel->pos() - frame->pos() == offset; }, 2000));

    // Put somewhere by the user, it stays there.
    panel->move(panel->pos() + QPoint(60, 300));
    const QPoint chosen = panel->pos();
    frame->move(frame->pos() - QPoint(0, 40));
    // The main window's move has been handled, and whatever it queued.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(panel->pos(), chosen);
}

}  // namespace
