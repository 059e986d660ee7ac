/*
 * Fills the frame's table of view functions, and the view's zoom hook, with lambdas that test for
 * an image view on each call from the frame. Any other view gets a neutral answer: 0, a zoom of
 * 1.0, false or no action. The assignments replace whatever the entries held before.
 */
#include "ui/view/view_frame_links.h"

#include "ui/frame/frame_links.h"
#include "ui/frame/main_tool_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/view/zud_view.h"

namespace {

CZudView* imageViewOf(CView& view) {
    return dynamic_cast<CZudView*>(&view);
}

CcMainToolBar* toolBarOf(QWidget& view) {
    // window() is the top-level widget, so a view outside a main frame gives null and the callers
    // skip the tool bar.
    auto* frame = dynamic_cast<CZudMainFrame*>(view.window());
    return frame ? &frame->mainToolBar() : nullptr;
}

}  // namespace

void installViewFrameLinks() {
    FrameLinks& links = frameLinks();
    links.isImageView = [](CView& view) { return imageViewOf(view) != nullptr; };
    links.drawProgressive = [](CView& view, int32_t budget) {
        CZudView* image = imageViewOf(view);
        return image ? image->drawProgressive(budget, false) : 0;
    };
    links.viewZoom = [](CView& view) {
        CZudView* image = imageViewOf(view);
        return image ? image->zoomFactor() : 1.0;
    };
    links.isPreparingPrint = [](CView& view) {
        CZudView* image = imageViewOf(view);
        return image && image->preparingPrint();
    };
    links.applyZoomBoxText = [](CView& view) {
        CZudView* image = imageViewOf(view);
        CcMainToolBar* bar = image ? toolBarOf(*image) : nullptr;
        if (bar) image->applyZoomBoxText(bar->zoomBoxText());
    };
    links.updateRulers = [](CView& view) {
        if (CZudView* image = imageViewOf(view)) image->updateRulers();
    };
    CZudView::zoomShown = [](CZudView& view, double zoom) {
        if (CcMainToolBar* bar = toolBarOf(view)) bar->setZoomText(&view, zoom);
    };
}
