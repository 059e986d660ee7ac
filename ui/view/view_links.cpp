/*
 * Connects the image views with the document side and the main frame by filling the DocHost and
 * FrameLinks tables and two static hooks of CZudView. Document events come in as a DocViewEvent
 * and fan out to the image views of that document, which are updated from its present state. Frame
 * requests go through one given view or the active one, and get a neutral answer when that is not
 * an image view. The links hold functions and no views, so views, tools and tool bars are looked
 * up at the time of the call.
 */
#include "ui/view/view_links.h"

#include <QCursor>
#include <span>

#include "app/native/doc_file_info.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "platform/docview/document.h"
#include "tools/params/data_color_para_base.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/options/eyedropper_sample.h"
#include "ui/panel/program/program_panel.h"

#include "ui/app/zud_app.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/main_tool_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/view/zud_view.h"

namespace {

// The pointer form of the cast answers null for another kind of view, where a reference cast would
// throw.
CZudView* imageViewOf(CView& view) {
    return dynamic_cast<CZudView*>(&view);
}

CcMainToolBar* toolBarOf(QWidget& view) {
    auto* frame = dynamic_cast<CZudMainFrame*>(view.window());
    return frame ? &frame->mainToolBar() : nullptr;
}

// Every image view of the document's state.
template <typename Visit>
void forEachImageView(ZudDocImageState& state, const Visit& visit) {
    if (!state.document) return;
    // The loop walks its own copy of the list, so a visit may change the document's list without
    // breaking the iteration. The copy does not keep the views alive.
    const std::vector<CView*> views = state.document->views();
    for (CView* v : views)
        if (CZudView* image = imageViewOf(*v)) visit(*image);
}

// The engine's readouts in the status bar of the frame the view lives in; a view outside a main
// frame has no status bar to show them.
void showViewReadouts(CZudView& view) {
    auto* frame = dynamic_cast<CZudMainFrame*>(view.window());
    if (!frame) return;
    const JQ::Array<JQ::Pinsel::Info*>& readouts = view.getPinsel().readouts;
    const auto* state = dynamic_cast<const ZudDocImageState*>(view.getDocState());
    // Only a known 16-bit document turns this off; a missing state or one of another class counts
    // as eight bits.
    const bool eightBit = !state || state->info.bitsPerChannel != 16;
    // The span borrows the engine's array and copies nothing, so it holds only while that array is
    // unchanged.
    frame->showReadouts(
        std::span<JQ::Pinsel::Info* const>(readouts.begin(), size_t(readouts.count)), eightBit);
}

// The current layer's mask while the document shows it in place of the image, else null.
JQ::FBitmap* maskOverlayTree(const ZudDocImageState& state) {
    if (!state.maskOverlay || !state.folder) return nullptr;
    const int32_t index = state.currentLayer;
    if (index < 0 || index >= state.folder->childCount()) return nullptr;
    return state.folder->child(index)->mask;
}

// The current layer when it carries a path of its own (a text layer), else null.
JQ::FBitmap* currentLayerWithPath(const ZudDocImageState& state) {
    if (!state.folder || state.currentLayer < 0 || state.currentLayer >= state.folder->childCount())
        return nullptr;
    JQ::FBitmap* layer = state.folder->child(state.currentLayer);
    return layer && layer->path ? layer : nullptr;
}

void tellImageViews(ZudDocImageState& state, DocViewEvent event) {
    forEachImageView(state, [&](CZudView& view) {
        switch (event) {
            case DocViewEvent::detachCaches:
                view.setCacheDetached(true);
                break;
            case DocViewEvent::attachCaches:
                view.setCacheDetached(false);
                break;
            case DocViewEvent::imageChanged:
                view.refreshAfterImageChange();
                break;
            case DocViewEvent::nameChanged:
                view.updateTitle();
                break;
            case DocViewEvent::maskOverlay:
                // Null is passed on as well, when the overlay is off or the current layer has no
                // mask, so one event serves both showing and ending the overlay.
                view.showAlternateTree(maskOverlayTree(state));
                break;
            case DocViewEvent::linkFirstPath:
                view.linkPath(state.root && state.root->paths.count > 0 ? state.root->paths[0]
                                                                        : nullptr);
                break;
            case DocViewEvent::followPaths:
                // Both calls are made whatever the layer holds: a layer without a path sends null
                // in place of the former one.
                view.cache.setStrokeView(currentLayerWithPath(state));
                view.linkPath(state.bookPath());
                break;
        }
    });
    // Outside the loop, so the box is told once however many views there are, and even when there
    // are none.
    if (event == DocViewEvent::nameChanged)
        if (CpBookBox* books = CpBookBox::instance()) books->documentRenamed();
}

}  // namespace

void installViewLinks() {
    DocHost& host = docHost();
    host.engine = []() -> JQ::Pinsel::Engine* { return &getPinsel(); };
    host.bookViewOf = [](CView* view) -> BookView* { return view ? imageViewOf(*view) : nullptr; };
    host.tellViews = tellImageViews;
    host.endWorkerRuns = [](CZudDoc& doc) {
        forEachImageView(doc.state, [](CZudView& view) { view.cancelFilterRun(); });
    };

    FrameLinks& links = frameLinks();
    links.currentToolId = []() -> int32_t {
        const JQ::DataCmdParaBase* tool = getCommandPanel().currentRecord();
        // 0 stands for no current tool, as in ViewCursorQuery.
        return tool ? tool->toolId : 0;
    };
    links.eyedropperSampleSize = [](int32_t& width, int32_t& height) {
        return eyedropperSampleSize(getCommandPanel().currentRecord(), width, height);
    };
    // A sample wider than a pixel averages the active view's area under the cursor.
    links.sampleActiveView = [](int32_t width, int32_t height) -> std::optional<ColorSpec> {
        CZudApp* app = zudApp();
        CView* active = app && app->m_pMainWnd ? app->m_pMainWnd->GetActiveView() : nullptr;
        CZudView* view = active ? imageViewOf(*active) : nullptr;
        ViewSampledColour sampled;
        // The view is tested first, so the sampling call is not made on null. What it leaves in
        // sampled is read only after it answers true.
        if (!view || !view->averageColourAtScreenPoint(QCursor::pos(), sampled, width, height))
            return std::nullopt;
        ColorSpec colour;
        // CMYK uses four values; any other kind is read as three: red, green, blue.
        if (sampled.kind == ViewSampledColour::kCmyk) {
            colour.model = JQ::ColorSpec::modelCmyk;
            colour.cyan = sampled.value[0];
            colour.magenta = sampled.value[1];
            colour.yellow = sampled.value[2];
            colour.black = sampled.value[3];
            return colour;
        }
        return ColorSpec::rgb(sampled.value[0], sampled.value[1], sampled.value[2]);
    };
    // The picked colour goes through the colour box, as a colour the user sets there does.
    links.setDrawingColor = [](const ColorSpec& color) {
        JQ::ColorSpec picked;
        if (color.model == JQ::ColorSpec::modelCmyk)
            picked.setCMYK(color.cyan, color.magenta, color.yellow, color.black);
        else
            picked.setRGB(color.red, color.green, color.blue);
        setPanelDrawingColour(picked);
    };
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
        // The text goes from the bar into the view here; zoomShown below carries the zoom the
        // other way, from the view to the bar.
        if (bar) image->applyZoomBoxText(bar->zoomBoxText());
    };
    links.updateRulers = [](CView& view) {
        if (CZudView* image = imageViewOf(view)) image->updateRulers();
    };
    CZudView::zoomShown = [](CZudView& view, double zoom) {
        if (CcMainToolBar* bar = toolBarOf(view)) bar->setZoomText(&view, zoom);
    };
    // A static member shared by all views, which is why the function is given the view as its
    // argument.
    CZudView::readoutsChanged = showViewReadouts;
}
