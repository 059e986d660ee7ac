// Images dropped on a view become its document's float, centred in the window.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "platform/docview/document.h"
#include "ui/view/zud_view.h"

void CZudView::placeFloatAtCentre(std::unique_ptr<JQ::FBitmap> bitmap) {
    // A document a command still works on takes no float: the drop goes.
    const CDocument* document = GetDocument();
    if (!bitmap || busy() || (document && document->isBusy())) return;
    const ViewPoint centre = clientToDoc(deviceToLogical({clientWidth() / 2, clientHeight() / 2}));
    bitmap->offset = {centre.x - bitmap->width / 2, centre.y - bitmap->height / 2};
    UZudPinsel& engine = getPinsel();
    // The action owns the bitmap from here, and deletes it when the target cannot take a float.
    engine.runAid(new JQ::Pinsel::AidSetFloat(link_.state, engine.target, bitmap.release(), 0), 0);
}

void CZudView::acceptDroppedImage(std::unique_ptr<JQ::FBitmap> image) {
    if (!image) return;
    image->offset = {0, 0};
    if (link_.state) link_.state->activate();
    bindEngine();
    placeFloatAtCentre(std::move(image));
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

bool CZudView::dropImageAtPoint(QPoint global, std::unique_ptr<JQ::FBitmap> image) {
    for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
        if (auto* view = dynamic_cast<CZudView*>(w)) {
            view->acceptDroppedImage(std::move(image));
            return true;
        }
    }
    return false;
}
