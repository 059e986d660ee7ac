// The main frame's redraw timer reaches image views through the installed links.
#include <gtest/gtest.h>

#include "tests/ui/view/view_test_support.h"
#include "ui/frame/frame_links.h"
#include "ui/view/view_links.h"

namespace {

TEST(ViewFrameLinks, TheRedrawTimerDrawsImageViewsAndSkipsOtherViews) {
    // Has to come before the links are used below, as it connects them to the image view's
    // functions.
    installViewLinks();
    FrameLinks& links = frameLinks();
    JQ::testing::ViewDocument doc(130, 70, [](int32_t, int32_t) {
        return JQ::testing::ViewRgba{0, 0, 0, 0xFFFF};
    });
    viewtest::ShownView shown(doc, 300, 200);
    shown.view->grab();
    ASSERT_TRUE(links.isImageView(*shown.view));
    // The result counts tiles drawn, with partly filled ones at the edges included.
    EXPECT_EQ(links.drawProgressive(*shown.view, 1000), 3 * 2) << "130 x 70 is 3 x 2 tiles";
    // Tiles already drawn are not drawn again, so a repeated timer tick costs no drawing.
    EXPECT_EQ(links.drawProgressive(*shown.view, 1000), 0) << "nothing left";
    EXPECT_EQ(links.viewZoom(*shown.view), 1.0);
    EXPECT_FALSE(links.isPreparingPrint(*shown.view));
    // A plain CView must be turned away without being treated as an image view.
    CView other;
    EXPECT_FALSE(links.isImageView(other));
    EXPECT_EQ(links.drawProgressive(other, 1000), 0);
}

}  // namespace
