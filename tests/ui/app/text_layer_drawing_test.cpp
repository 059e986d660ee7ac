// A text layer made in the running program draws its text: the layer's pixels hold the glyphs
// laid along its path, the view shows them, and after a quarter turn of the document they are
// drawn again from the turned path. Expected areas come from the text's place and font size:
// two glyphs of 24 pixels standing on a baseline at y = 100 from x = 20.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/commands/doc_command_ids.h"
#include "document/zud_doc.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/fat_values.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/engine/stroke/path_fixture.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_menu_rules.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/view/zud_view.h"

namespace text_layer_drawing_test {

using namespace path_test;
using appuitest::pumpUntil;

constexpr QRgb kPicture = qRgb(40, 80, 160);

// A document rectangle, edges included.
struct Box {
    int x0, y0, x1, y1;
    bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class TextLayerDrawing : public appuitest::ProgramTest {
  protected:
    CZudView* startOnPicture() {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(kPicture);
        const std::filesystem::path path = files() / "blue.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        installBookPages();
        if (!startProgram({path.string()})) return nullptr;
        CMDIFrameWnd& main = *app->m_pMainWnd;
        auto* view = main.MDIGetActive()
                         ? dynamic_cast<CZudView*>(main.MDIGetActive()->GetActiveView())
                         : nullptr;
        if (!view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        return view;
    }

    static UZudEleLayer* layerBook() {
        CpBookBox* box = CpBookBox::instance();
        return box ? dynamic_cast<UZudEleLayer*>(box->page(kLayerBookTab)) : nullptr;
    }

    // The one layer of the document with a path.
    static JQ::FBitmap* textLayerOf(CZudDoc& doc) {
        JQ::FBitmap* found = nullptr;
        std::function<void(JQ::FBitmap&)> walk = [&](JQ::FBitmap& node) {
            if (node.path && node.parent && !found) found = &node;
            for (JQ::FBitmap* child : node.children())
                if (child) walk(*child);
        };
        walk(*doc.state.root);
        return found;
    }

    // What the view shows once every dirty tile is drawn, at 100 % from the document's corner.
    static QImage shown(CZudView& view) {
        view.setZoomKeepCentre(1.0);
        view.grab();
        for (int i = 0; i < 1000 && view.drawProgressive(1000, false) > 0; ++i) {
        }
        return view.grab().toImage();
    }

    static QPoint deviceOf(const CZudView& view, int x, int y) {
        const ViewPoint o = view.centringOffset();
        const ViewPoint s = view.scrollOrigin();
        return {x - o.x - s.x, y - o.y - s.y};
    }

    // The layer's covered dark pixels (opacity above a quarter), read as the tree reads them:
    // the text along the path drawn first.
    static std::vector<QPoint> inked(JQ::FBitmap& layer, int width, int height) {
        layer.syncStroke();
        std::vector<QPoint> out;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                JQ::PixVec v;
                layer.getColor({x, y}, v);
                const uint16_t cover =
                    layer.opequePlane ? layer.opequePlane->getPixel({x, y}) : uint16_t{0xFFFF};
                if (cover > 0x4000 && v.get(0) < 0x4000 && v.get(2) < 0x4000)
                    out.emplace_back(x, y);
            }
        }
        return out;
    }

    // How many dark pixels (the black text over the blue picture) the view shows in the box.
    static int darkShown(const CZudView& view, const QImage& image, const Box& box) {
        int n = 0;
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x) {
                const QPoint p = deviceOf(view, x, y);
                if (!image.rect().contains(p)) continue;
                const QRgb c = image.pixel(p);
                if (qRed(c) < 30 && qGreen(c) < 30 && qBlue(c) < 60) ++n;
            }
        return n;
    }
};

TEST_F(TextLayerDrawing, ANewTextLayerDrawsItsTextAndDrawsItAgainTurned) {
    CZudView* view = startOnPicture();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    UZudEleLayer* book = layerBook();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->runCommand(layermenu::kNewText), 1);
    JQ::FBitmap* layer = book->rows().currentLayer();
    ASSERT_TRUE(layer && layer->path);

    // The text as the path-text tool attaches it: "ok" at 24 pixels on a straight segment.
    auto* text = new AttrStringBody;
    text->append(std::make_unique<FatFontSize>(24));
    text->append(std::make_unique<FatString>(std::vector<uint16_t>{'o', 'k'}));
    UnitBez* segment = addLine(*layer->path, {20, 100}, {200, 100});
    segment->setAttr(text, 0);
    layer->path->insert(text);

    // Glyphs of 24 pixels on the baseline: above it by at most the size, from x = 20 by at most
    // two sizes; a pixel of smoothing around.
    const Box text_area{18, 100 - 24 - 2, 20 + 2 * 24 + 2, 100 + 2};
    // The body of the glyphs, clear of the path's own line on the baseline.
    const QImage before = shown(*view);
    EXPECT_GT(darkShown(*view, before, {20, 80, 66, 97}), 20) << "the view shows the text";
    const std::vector<QPoint> drawn = inked(*layer, 300, 200);
    ASSERT_FALSE(drawn.empty()) << "the layer holds the text's pixels";
    for (const QPoint& p : drawn)
        EXPECT_TRUE(text_area.holds(p.x(), p.y())) << p.x() << "," << p.y();

    CMDIFrameWnd& frame = *app->m_pMainWnd;
    ASSERT_TRUE(frame.queryCommand(kCmdRotateRight90).enabled());
    ASSERT_TRUE(frame.routeCommand(kCmdRotateRight90));
    ASSERT_EQ(doc->state.getWidth(), 200);
    JQ::FBitmap* turned = textLayerOf(*doc);
    ASSERT_TRUE(turned);
    // A point (x, y) of the 300 x 200 picture goes to (200 - y, x).
    const Box turned_area{200 - text_area.y1, text_area.x0, 200 - text_area.y0, text_area.x1};
    const QImage after = shown(*view);
    EXPECT_GT(darkShown(*view, after, {103, 20, 120, 66}), 20) << "the view shows it turned";
    EXPECT_EQ(darkShown(*view, after, {20, 80, 66, 97}), 0) << "and not where it was";
    const std::vector<QPoint> again = inked(*turned, 200, 300);
    ASSERT_FALSE(again.empty()) << "the turned layer draws its text again";
    for (const QPoint& p : again)
        EXPECT_TRUE(turned_area.holds(p.x(), p.y())) << p.x() << "," << p.y();
}

}  // namespace text_layer_drawing_test
