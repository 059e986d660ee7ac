#pragma once
// The program started on a small picture for the sweeps of the drawing engine's commands and
// tools: what a user sees of the document (composite, selection, floats) to compare before and
// after a command, its undo and its redo, and pointer drags in document pixels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/view_mouse.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace sweeppinsel {

using appuitest::pumpUntil;

constexpr int kPinselWidth = 96, kPinselHeight = 64;

// Presses the default button of every dialog the program opens while it lives, after typing
// the text given (when any) into its first field.
class DialogConfirmer {
  public:
    explicit DialogConfirmer(QString typed = {}) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, typed] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // messages are answered by the test's own answerer
            if (!dialog || qobject_cast<QMessageBox*>(dialog)) return;
            if (auto* field = dialog->findChild<QLineEdit*>(); field && !typed.isEmpty())
                field->setText(typed);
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

// What a user sees of a document: the composite (colour and coverage) of every pixel, the
// first selection channel at every pixel, and how many floats there are with their places.
struct Seen {
    std::vector<uint16_t> colour, coverage;
    std::vector<uint8_t> selected;
    std::vector<int32_t> floats;
    bool operator==(const Seen&) const = default;
};

inline Seen seen(JQ::FBitmapRoot& root) {
    Seen s;
    s.colour.resize(kPinselWidth * kPinselHeight * 3);
    s.coverage.resize(kPinselWidth * kPinselHeight);
    s.selected.resize(kPinselWidth * kPinselHeight);
    for (int32_t ty = 0; ty < kPinselHeight; ty += 64)
        for (int32_t tx = 0; tx < kPinselWidth; tx += 64) {
            JQ::RgbTiles colour;
            JQ::PixBlk16 coverage;
            JQ::renderTile(root, colour, coverage, {tx, ty}, 1, 1.0f);
            for (int32_t y = ty; y < std::min(ty + 64, kPinselHeight); ++y)
                for (int32_t x = tx; x < std::min(tx + 64, kPinselWidth); ++x) {
                    const size_t i = size_t(y) * kPinselWidth + size_t(x);
                    const uint16_t cover = coverage.getPix(x - tx, y - ty);
                    s.coverage[i] = cover;
                    // colour where nothing shows is not seen
                    s.colour[i * 3] = cover ? colour.r.getPix(x - tx, y - ty) : 0;
                    s.colour[i * 3 + 1] = cover ? colour.g.getPix(x - tx, y - ty) : 0;
                    s.colour[i * 3 + 2] = cover ? colour.b.getPix(x - tx, y - ty) : 0;
                }
        }
    JQ::FBitmap* channel = root.selectionChannels.count > 0 ? root.plane(0) : nullptr;
    if (channel)
        for (int32_t y = 0; y < kPinselHeight; ++y)
            for (int32_t x = 0; x < kPinselWidth; ++x) {
                const int32_t cx = x - channel->offset.x, cy = y - channel->offset.y;
                if (cx < 0 || cy < 0 || cx >= channel->width || cy >= channel->height) continue;
                s.selected[size_t(y) * kPinselWidth + size_t(x)] =
                    uint8_t(channel->getPixel({cx, cy}) >> 8);
            }
    for (int32_t i = 0; i < root.editList.count; ++i) {
        JQ::FBitmap* f = root.editList[i];
        s.floats.push_back(f ? f->offset.x : -1);
        s.floats.push_back(f ? f->offset.y : -1);
    }
    return s;
}

class SweepPinselTest : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
    }

    // The program on a white picture with a black 10 x 10 square at (20, 20) and a red bar
    // along the bottom; its document with the view active.
    CZudDoc* start() {
        QImage image(kPinselWidth, kPinselHeight, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        for (int y = 20; y < 30; ++y)
            for (int x = 20; x < 30; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
        for (int y = 50; y < 60; ++y)
            for (int x = 0; x < kPinselWidth; ++x) image.setPixel(x, y, qRgb(200, 0, 0));
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        if (!startProgram({path.string()})) return nullptr;
        auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        if (!doc) return nullptr;
        view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        if (!view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        return doc;
    }

    void mouse(QEvent::Type type, int32_t x, int32_t y) {
        appuitest::sendDocumentMouse(*view, type, x, y);
    }

    void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        mouse(QEvent::MouseButtonPress, x0, y0);
        mouse(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2);
        mouse(QEvent::MouseMove, x1, y1);
        mouse(QEvent::MouseButtonRelease, x1, y1);
    }

    bool route(uint32_t command) { return app->m_pMainWnd->routeCommand(command); }
    bool enabled(uint32_t command) { return app->m_pMainWnd->queryCommand(command).enabled(); }

    CZudView* view = nullptr;
};

}  // namespace sweeppinsel
