// Images dropped on a view become its document's float, centred in the window; dropped on the
// MDI client's grey area they become a new document of their own.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "document/doc_host.h"
#include "document/pending_document.h"
#include "document/zud_doc.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/document.h"
#include "platform/docview/win_app.h"
#include "platform/docview/window_under_point.h"
#include "ui/view/zud_view.h"

// The middle of the client area is turned into document coordinates first, so the float lands in
// the middle of what the user sees at any scroll and zoom. engine.target is only read here, so a
// caller runs bindEngine beforehand, as both callers do.
void CZudView::placeFloatAtCentre(std::unique_ptr<JQ::FBitmap> bitmap) {
    // A document a command still works on takes no float: the drop goes.
    const CDocument* document = GetDocument();
    if (!bitmap || busy() || (document && document->isBusy())) return;
    const ViewPoint centre = clientToDoc(deviceToLogical({clientWidth() / 2, clientHeight() / 2}));
    // Half the size comes off in whole pixels: with the centre at document (400, 300), a 200 by
    // 101 bitmap gets the offset (300, 250).
    bitmap->offset = {centre.x - bitmap->width / 2, centre.y - bitmap->height / 2};
    UZudPinsel& engine = getPinsel();
    // The action owns the bitmap from here, and deletes it when the target cannot take a float.
    engine.runAid(new JQ::Pinsel::AidSetFloat(link_.state, engine.target, bitmap.release(), 0), 0);
}

void CZudView::acceptDroppedImage(std::unique_ptr<JQ::FBitmap> image) {
    if (!image) return;
    image->offset = {0, 0};
    if (link_.state) link_.state->activate();
    // Binding comes after activate(): without a layer of the view's own, bindEngine keeps the
    // target the engine already has, which is the one the document set on becoming active.
    bindEngine();
    placeFloatAtCentre(std::move(image));
    // The nearest MDI subwindow above the view becomes the active one, and the walk stops there
    // even when it sits in no area.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        auto* frame = qobject_cast<QMdiSubWindow*>(w);
        if (!frame) continue;
        if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
        break;
    }
}

void CZudView::dropFloat(std::unique_ptr<JQ::FBitmap> bitmap) {
    // The engine works on this document while the float is placed.
    bindEngine();
    placeFloatAtCentre(std::move(bitmap));
}

ImageDropTarget CZudView::dropTargetAt(QPoint global) {
    CWinApp* app = AfxGetApp();
    const WindowUnderPoint under = windowUnderPoint(global, app ? app->m_pMainWnd : nullptr);
    if (under.kind == WindowUnderPoint::Kind::view)
        if (auto* view = dynamic_cast<CZudView*>(under.view)) return {ImageDropTarget::view, view};
    if (under.kind == WindowUnderPoint::Kind::mdiClient)
        return {ImageDropTarget::mdiClient, nullptr};
    return {};
}

// The pixels are composed into a fresh RGB layer of a new tree; the dropped bitmap itself is not
// put into it. Size and host are checked before anything is built, and on false the image is gone
// as well, since this method owns it.
bool CZudView::openDocumentOfImage(std::unique_ptr<JQ::FBitmap> image) {
    const DocHost& host = docHost();
    if (!image || !host.openPendingDocument || image->width < 1 || image->height < 1 ||
        image->width > JQ::kMaxLayerSide || image->height > JQ::kMaxLayerSide)
        return false;
    std::unique_ptr<JQ::FBitmapRoot> tree;
    try {
        const int32_t bits = treeBitDepth(*image) == 16 ? 16 : 8;
        tree = createRootTree(image->width, image->height);
        std::unique_ptr<JQ::FBitmap> layer =
            createRgbLayer(image->width, image->height, true, false, bits);
        JQ::FBitmap* data = tree ? dataGroupOf(*tree) : nullptr;
        if (!layer || !data) return false;
        image->offset = {0, 0};
        JQ::composeFrom(*layer, JQ::kBlendNormal, *image, true);
        // The source pixels are freed before the document opens, so that both copies are not held
        // through it.
        image.reset();
        layer->setName(JQ::String(kNewLayerName));
        data->appendChild(layer.release(), false);
    } catch (const JQ::Err&) {
        return false;
    }
    return openTreeAsNewDocument(std::move(tree), 72);
}

// The answer tells where the image went: mdiClient only when a document was opened for it, nowhere
// when that failed.
ImageDropTarget::Kind CZudView::dropImageAtPoint(QPoint global,
                                                 std::unique_ptr<JQ::FBitmap> image) {
    const ImageDropTarget target = dropTargetAt(global);
    switch (target.kind) {
        case ImageDropTarget::view:
            target.taker->acceptDroppedImage(std::move(image));
            return ImageDropTarget::view;
        case ImageDropTarget::mdiClient:
            return openDocumentOfImage(std::move(image)) ? ImageDropTarget::mdiClient
                                                         : ImageDropTarget::nowhere;
        case ImageDropTarget::nowhere:
            break;
    }
    return ImageDropTarget::nowhere;
}
