// A Filter-menu effect whose pattern is laid over the whole layer, run from the menu in the
// program over a selection drawn with the rectangle selection tool: inside the selection the
// picture comes out as the same filter run without a selection gives it, and outside it the
// picture is kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <random>
#include <vector>

#include "document/zud_doc.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/common/filter_seed_source.h"
#include "filters/filter_makers.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/view_mouse.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/filter/view_filter_wiring.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kTile = 33439;
constexpr int kTiledWidth = 112, kTiledHeight = 96;

// Presses the default button of every parameter dialog the program opens while it lives.
class TileDialogConfirmer {
  public:
    TileDialogConfirmer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->isDefault()) {
                    ++confirmed;
                    b->click();
                    return;
                }
        });
        timer_.start();
    }
    int confirmed = 0;

  private:
    QTimer timer_;
};

class WholeLayerFilterProgramTest : public appuitest::ProgramTest {
  protected:
    // The Filter menu's commands and their dialogs, as the program installs them at start.
    void SetUp() override {
        ProgramTest::SetUp();
        registerFilterCommandMakers();
        // Registers once per process; an earlier test may have put the plain makers back since.
        registerFilterDialogMakers();
        for (const FilterDialogCommandRow& row : filterDialogCommands()) row.registerMaker();
        installViewFilterSeams();
    }
    void TearDown() override {
        setFilterSeedSource(nullptr);
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
        registerFilterCommandMakers();
    }

    // A picture of random colours, saved by Qt.
    std::filesystem::path picture() {
        QImage image(kTiledWidth, kTiledHeight, QImage::Format_RGB32);
        std::mt19937 rng(86);
        for (int y = 0; y < kTiledHeight; ++y)
            for (int x = 0; x < kTiledWidth; ++x)
                image.setPixel(x, y, qRgb(int(rng() % 256), int(rng() % 256), int(rng() % 256)));
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    void mouse(QEvent::Type type, int32_t x, int32_t y) {
        appuitest::sendDocumentMouse(*view, type, x, y);
    }

    // Selected (non-zero in the first selection channel) at a document pixel.
    bool selectedAt(int32_t x, int32_t y) const {
        JQ::FBitmapRoot& root = *doc->state.root;
        JQ::FBitmap* channel = root.selectionChannels.count > 0 ? root.plane(0) : nullptr;
        if (!channel) return false;
        const int32_t cx = x - channel->offset.x, cy = y - channel->offset.y;
        if (cx < 0 || cy < 0 || cx >= channel->width || cy >= channel->height) return false;
        return channel->getPixel({cx, cy}) != 0;
    }

    // Tile from the Filter menu with its dialog confirmed; the picture afterwards.
    QImage tile(const char* name) {
        EXPECT_TRUE(app->m_pMainWnd->queryCommand(kTile).enabled());
        TileDialogConfirmer confirm;
        EXPECT_TRUE(app->m_pMainWnd->routeCommand(kTile));
        EXPECT_TRUE(pumpUntil([this] { return doc->busy == 0; }, 20000));
        EXPECT_EQ(confirm.confirmed, 1) << "the tile dialog, confirmed once";
        const std::filesystem::path path = files() / name;
        doc->saveTo(path);
        return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_ARGB32);
    }

    CZudDoc* doc = nullptr;
    CZudView* view = nullptr;
};

TEST_F(WholeLayerFilterProgramTest, TileFromTheMenuLaysItsTilesOverTheWholeLayerUnderASelection) {
    // The tiles' offsets are drawn from the clock: the same second for both runs.
    const FixedFilterSeedSource clock(1700000000);
    setFilterSeedSource(&clock);
    const std::filesystem::path path = picture();
    ASSERT_TRUE(startProgram({path.string()}));
    doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    const QImage before =
        QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_ARGB32);

    getCommandPanel().selectTool(kToolSelectRect);
    mouse(QEvent::MouseButtonPress, 7, 7);
    mouse(QEvent::MouseMove, 40, 40);
    mouse(QEvent::MouseMove, 80, 80);
    mouse(QEvent::MouseButtonRelease, 80, 80);
    // The selection as the tool left it.
    std::vector<bool> selection(size_t(kTiledWidth * kTiledHeight));
    int32_t selected = 0;
    for (int y = 0; y < kTiledHeight; ++y)
        for (int x = 0; x < kTiledWidth; ++x) {
            selection[size_t(y * kTiledWidth + x)] = selectedAt(x, y);
            selected += selectedAt(x, y);
        }
    ASSERT_TRUE(selectedAt(40, 40));
    ASSERT_FALSE(selectedAt(2, 2));
    ASSERT_FALSE(selectedAt(100, 90));
    const QImage underSelection = tile("selected.png");

    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kUndo));
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectNone));
    ASSERT_FALSE(selectedAt(40, 40));
    const QImage whole = tile("whole.png");
    ASSERT_EQ(underSelection.size(), before.size());
    ASSERT_EQ(whole.size(), before.size());

    int32_t changed = 0, differ = 0, outsideChanged = 0;
    for (int y = 0; y < kTiledHeight; ++y)
        for (int x = 0; x < kTiledWidth; ++x) {
            if (!selection[size_t(y * kTiledWidth + x)]) {
                outsideChanged += underSelection.pixel(x, y) != before.pixel(x, y);
                continue;
            }
            changed += whole.pixel(x, y) != before.pixel(x, y);
            differ += underSelection.pixel(x, y) != whole.pixel(x, y);
        }
    ASSERT_GT(changed, 0) << "the tiles moved nothing: the comparison shows nothing";
    EXPECT_EQ(differ, 0) << "of " << selected << " selected pixels";
    EXPECT_EQ(outsideChanged, 0);
}

}  // namespace
