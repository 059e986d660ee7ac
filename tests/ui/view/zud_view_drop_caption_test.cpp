// The caption's layer kinds, tested in their order, and an image dropped on a view becoming
// the document's float at the window's centre in one undo step.
#include <gtest/gtest.h>

#include "books/pinsel/uzud_pinsel.h"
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

TEST(ZudViewDrop, DropOnTheViewTakesTheImageElsewhereNot) {
    FloatDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 300, 200);
    auto image = std::make_unique<JQ::FBitmapRGB>(10, 10, 0, 16, true);
    image->offset = {7, 9};
    JQ::FBitmap* placed = image.get();
    const QPoint inside = shown.view->mapToGlobal(QPoint(20, 20));
    ASSERT_TRUE(CZudView::dropImageAtPoint(inside, std::move(image)));
    ASSERT_EQ(doc.layer->childCount(), 1);
    EXPECT_EQ(placed->offset.x, 45) << "centred, whatever offset it came with";
    EXPECT_EQ(placed->offset.y, 25);
    const QPoint outside = shown.view->mapToGlobal(QPoint(-4000, -4000));
    EXPECT_FALSE(
        CZudView::dropImageAtPoint(outside, std::make_unique<JQ::FBitmapRGB>(4, 4, 0, 16, true)));
    EXPECT_EQ(doc.layer->childCount(), 1);
}

}  // namespace
