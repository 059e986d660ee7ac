// The caption's layer kinds, tested in their order, and an image dropped on a view becoming
// the document's float at the window's centre in one undo step, or a new document when dropped
// on the grey area.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/ui/view/view_test_support.h"

namespace {

TEST(ZudViewCaptionKinds, FirstTraitThatHoldsNamesTheKind) {
    struct Row {
        ViewLayerTraits traits;
        const char* text;
    };
    const Row rows[] = {
        {{true, true, true, true}, ",ｸﾞﾙｰﾌﾟ,"},    {{false, true, true, true}, ",ｱｼﾞｬｽﾄ,"},
        {{false, false, true, true}, ",文字,"},    {{false, false, false, true}, ",透明,"},
        {{false, false, false, false}, ",背景,"},  {{true, false, false, false}, ",ｸﾞﾙｰﾌﾟ,"},
        {{false, true, false, false}, ",ｱｼﾞｬｽﾄ,"}, {{false, false, true, false}, ",文字,"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CZudView::captionKindText(r.traits), QString::fromUtf8(r.text)) << r.text;
    }
}

TEST(ZudViewCaptionKinds, TraitsOfRealLayers) {
    JQ::installTreeServices();
    JQ::FBitmapGroup group(8, 8, 0);
    JQ::FBitmapRGB plain(8, 8, 0, 16, true);
    JQ::FBitmapRGB withOpacity(8, 8, 0, 16, true);
    withOpacity.setOpeque(JQ::FBitmap::createPlane(8, 8, 0, 16, nullptr), false);
    EXPECT_EQ(CZudView::captionKindText(CZudView::layerTraits(group)), QStringLiteral(",ｸﾞﾙｰﾌﾟ,"));
    EXPECT_EQ(CZudView::captionKindText(CZudView::layerTraits(plain)), QStringLiteral(",背景,"));
    EXPECT_EQ(CZudView::captionKindText(CZudView::layerTraits(withOpacity)),
              QStringLiteral(",透明,"));
}

// A 100 x 60 document whose one layer sits directly under the root, as floats need.
struct FloatDocument {
    FloatDocument() : root(100, 60) {
        JQ::installTreeServices();
        root.initDefaults();
        layer = new JQ::FBitmapRGB(100, 60, 0, 16, true);
        root.appendChild(layer, false);
    }
    JQ::FBitmapRoot root;
    JQ::FBitmap* layer = nullptr;
};

TEST(ZudViewDrop, FloatPlacedAtTheWindowCentreInOneUndoStep) {
    FloatDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 300, 200);
    const int32_t before = shown.state.undo.undoCount();
    auto image = std::make_unique<JQ::FBitmapRGB>(21, 11, 0, 16, true);
    JQ::FBitmap* placed = image.get();
    shown.view->placeFloatAtCentre(std::move(image));
    // The image is centred in the window, so the window's centre is the image's (50, 30); the
    // float's centre goes there with integer halves: 50 - 21 / 2, 30 - 11 / 2.
    ASSERT_EQ(doc.layer->childCount(), 1);
    EXPECT_EQ(doc.layer->child(0), placed);
    EXPECT_EQ(placed->offset.x, 40);
    EXPECT_EQ(placed->offset.y, 25);
    ASSERT_EQ(doc.root.editList.count, 1);
    EXPECT_EQ(doc.root.editList[0], placed);
    EXPECT_EQ(shown.state.undo.undoCount(), before + 1);
}

// A 6 x 4 picture of 16-bit samples: red x * 1000, green y * 1000, blue 7; its right column
// transparent, the rest opaque.
std::unique_ptr<JQ::FBitmap> droppedPicture() {
    auto image = std::make_unique<JQ::FBitmapRGB>(6, 4, 0, 16, true);
    JQ::FBitmap* opacity = JQ::FBitmap::createPlane(6, 4, 0, 16, nullptr);
    for (int32_t y = 0; y < 4; ++y) {
        std::vector<uint16_t> r(6), g(6), b(6, 7), a(6, 0xFFFF);
        for (int32_t x = 0; x < 6; ++x) {
            r[size_t(x)] = uint16_t(x * 1000);
            g[size_t(x)] = uint16_t(y * 1000);
        }
        a[5] = 0;
        uint16_t* colour[3] = {r.data(), g.data(), b.data()};
        image->putRow({0, y}, 6, colour, false);
        uint16_t* cover[1] = {a.data()};
        opacity->putRow({0, y}, 6, cover, false);
    }
    image->setOpeque(opacity, false);
    image->offset = {3, 2};
    return image;
}

// What the application makes of the pending tree: its size, resolution and "Data" layers.
struct PendingDocuments {
    PendingDocuments() {
        made().clear();
        docHost().openPendingDocument = [] {
            NewDocumentRequest& request = newDocumentRequest();
            if (!request.pendingTree) return false;
            made().push_back({std::move(request.pendingTree), request.pendingResolution});
            return true;
        };
    }
    ~PendingDocuments() {
        docHost().openPendingDocument = nullptr;
        made().clear();
    }
    struct Made {
        std::unique_ptr<JQ::FBitmapRoot> tree;
        int32_t resolution = 0;
    };
    static std::vector<Made>& made() {
        static std::vector<Made> documents;
        return documents;
    }
};

TEST(ZudViewDrop, TheViewTakesItAsFloatTheGreyAreaAsNewDocumentElsewhereNothing) {
    FloatDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 300, 200);
    shown.view->move(0, 0);
    PendingDocuments pending;
    std::vector<PendingDocuments::Made>& made = PendingDocuments::made();
    QMdiArea area;
    area.setGeometry(700, 100, 400, 300);
    area.show();
    QMdiSubWindow* child = area.addSubWindow(new QWidget);
    child->setGeometry(200, 150, 150, 100);
    child->show();
    QApplication::processEvents();

    auto image = std::make_unique<JQ::FBitmapRGB>(10, 10, 0, 16, true);
    image->offset = {7, 9};
    JQ::FBitmap* placed = image.get();
    const QPoint inside = shown.view->mapToGlobal(QPoint(20, 20));
    ASSERT_EQ(CZudView::dropImageAtPoint(inside, std::move(image)), ImageDropTarget::view);
    ASSERT_EQ(doc.layer->childCount(), 1);
    EXPECT_EQ(placed->offset.x, 45) << "centred, whatever offset it came with";
    EXPECT_EQ(placed->offset.y, 25);

    // The grey area: a document of the picture's size at 72 dpi whose only layer holds it.
    const QPoint grey = area.viewport()->mapToGlobal(QPoint(20, 20));
    ASSERT_EQ(CZudView::dropImageAtPoint(grey, droppedPicture()), ImageDropTarget::mdiClient);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].resolution, 72);
    JQ::FBitmapRoot& tree = *made[0].tree;
    EXPECT_EQ(tree.width, 6);
    EXPECT_EQ(tree.height, 4);
    JQ::FBitmap* data = dataGroupOf(tree);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->childCount(), 1);
    JQ::FBitmap& layer = *data->child(0);
    EXPECT_EQ(layer.name.c_str(), std::string("新規ﾚｲﾔ"));
    EXPECT_EQ(layer.kind(), JQ::kindRGB);
    ASSERT_NE(layer.opequePlane, nullptr);
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 3}, {2, 1}}) {
        EXPECT_EQ(layer.plane(0)->getPixel({x, y}), x * 1000) << x << "," << y;
        EXPECT_EQ(layer.plane(1)->getPixel({x, y}), y * 1000) << x << "," << y;
        EXPECT_EQ(layer.plane(2)->getPixel({x, y}), 7) << x << "," << y;
        EXPECT_EQ(layer.opequePlane->getPixel({x, y}), 0xFFFF) << x << "," << y;
    }
    EXPECT_EQ(layer.opequePlane->getPixel({5, 2}), 0) << "the transparent column stays so";

    // A child frame's caption, and a point outside every window, take nothing.
    const QPoint caption = child->mapToGlobal(QPoint(child->width() / 2, 4));
    EXPECT_EQ(CZudView::dropImageAtPoint(caption, droppedPicture()), ImageDropTarget::nowhere);
    const QPoint outside = shown.view->mapToGlobal(QPoint(-4000, -4000));
    EXPECT_EQ(CZudView::dropImageAtPoint(outside, droppedPicture()), ImageDropTarget::nowhere);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(doc.layer->childCount(), 1);
}

}  // namespace
