// The view's side of its document: what it reads of the document and how it sizes its frame
// when it first shows.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "app/prefs/zud_regist.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "document/zud_doc.h"
#include "engine/pinsel/drafter.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/host/cp932_text.h"
#include "tools/params/cmd/data_cmd_para_base.h"
#include "ui/controls/gauge.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/zud_child_frame.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/tool_overlays.h"
#include "ui/view/zud_view.h"

namespace {

// The path tool's group id: with it current the path book's path is the one edited.
constexpr int32_t kViewPathTool = 2616;

JQ::FBitmap* viewDocCurrentLayer(const ZudDocImageState& state) {
    JQ::FBitmap* folder = state.folder;
    if (!folder || folder->childCount() == 0) return nullptr;
    const int32_t index = std::min(state.currentLayer, folder->childCount() - 1);
    return index >= 0 ? folder->child(index) : nullptr;
}

QString viewDocLayerName(const JQ::FBitmap& layer) {
    const char* bytes = layer.name.c_str();
    if (JQ::isUtf8(bytes)) return QString::fromUtf8(bytes);
    return QString::fromStdString(JQ::utf8FromCp932(bytes));
}

}  // namespace

ViewDocumentLink CZudView::linkOf(CZudDoc& doc) {
    ViewDocumentLink link;
    ZudDocImageState& state = doc.state;
    link.state = &state;
    link.image = state.root.get();
    // The document points the engine at its current layer itself when it becomes active.
    link.busy = &doc.busy;
    CZudDoc* owner = &doc;
    link.name = [owner] {
        const std::string name = owner->baseName();
        return name.empty() ? QStringLiteral("名称未設定1") : QString::fromStdString(name);
    };
    link.layer = [owner] {
        ViewCaptionLayer out;
        const JQ::FBitmap* layer = viewDocCurrentLayer(owner->state);
        if (!layer) return out;
        out.exists = true;
        out.name = viewDocLayerName(*layer);
        out.kindText = captionKindText(layerTraits(*layer));
        out.cmyk = owner->state.info.colorMode == 1;
        out.bits8 = owner->state.info.bitsPerChannel != 16;
        return out;
    };
    return link;
}

void CZudView::OnInitialUpdate() {
    CZudViewBase::OnInitialUpdate();
    if (auto* doc = dynamic_cast<CZudDoc*>(GetDocument())) {
        ViewDocumentLink link = linkOf(*doc);
        CDocument* framework = GetDocument();
        link.setTitle = [framework](const QString& caption) {
            framework->SetTitle(caption.toStdString());
        };
        setDocumentLink(link);
    }
    CMDIChildWnd* frame = GetParentFrame();
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    const QSize client = area ? area->viewport()->size() : QSize();
    initialUpdate(client.width(), client.height());
    // Attaching reset the overlays; a view opened with a path tool current shows the paths.
    if (auto* tool = frameLinks().currentToolId) showToolOverlays(*this, tool());
    // The caption names the current layer, zoom and mode from the start, active or not.
    updateTitle();
    if (!frame || !area) return;
    // The frame fits the zoomed image plus 4 pixels, moved left or up when it would pass the
    // client area's right or bottom edge.
    // The frame's title bar and borders from its margins: it has not laid out its view yet.
    const QMargins decoration = frame->contentsMargins();
    const QSize extra(decoration.left() + decoration.right(),
                      decoration.top() + decoration.bottom());
    const int32_t w = int32_t(std::min<int64_t>(zoomedWidth() + 4 + extra.width(), 1 << 20));
    const int32_t h = int32_t(std::min<int64_t>(zoomedHeight() + 4 + extra.height(), 1 << 20));
    const auto place = [](int32_t at, int32_t size, int32_t room, int32_t& outAt,
                          int32_t& outSize) {
        outAt = at;
        outSize = size;
        if (at + size <= room) return;
        outAt = room - size;
        if (outAt < 0) {
            outAt = 0;
            outSize = room;
        }
    };
    int32_t x, y, fw, fh;
    place(frame->x(), w, client.width(), x, fw);
    place(frame->y(), h, client.height(), y, fh);
    frame->setGeometry(x, y, fw, fh);
}

void CZudView::OnActivateView(bool activate) {
    setActive(activate);
    CZudViewBase::OnActivateView(activate);
}

void CZudView::updateRulers() {
    auto* frame = dynamic_cast<CZudChildFrame*>(GetParentFrame());
    if (!frame || !frame->rulersShown()) return;
    const TmpPoint corner = clientToDocF(deviceToLogical({0, 0}));
    const int32_t unit = getRegist().unit != 0 ? 1 : 0;
    const int32_t dpi = link_.state ? link_.state->resolution : 72;
    const auto zoom = float(zoomFactor());
    if (CGaugeH* h = frame->horizontalRuler()) h->setScale(unit, corner.x, zoom, dpi);
    if (CGaugeV* v = frame->verticalRuler()) v->setScale(unit, corner.y, zoom, dpi);
}

void CZudView::setCacheDetached(bool detached) {
    if (detached) {
        cache.build(nullptr, false);
        return;
    }
    if (auto* doc = dynamic_cast<CZudDoc*>(GetDocument())) link_.image = doc->state.root.get();
    cache.build(link_.image, false);
    refreshAfterImageChange();
}

void CZudView::showAlternateTree(JQ::FBitmap* tree) {
    if (tree == cache.alternateTree()) return;
    cache.setAlternateTree(tree);
    invalidateAll();
}

void CZudView::refreshAfterImageChange() {
    updateScrollBars();
    scrollToDocPoint(0, 0);
}

void CZudView::setActivePath(JQ::FStroke::Basis* path) {
    linkPath(path);
    const JQ::DataCmdParaBase* tool = getCommandPanel().currentRecord();
    JQ::Pinsel::Drafter* drafter = getPinsel().drafter.get();
    if (drafter && tool && tool->toolId == kViewPathTool) drafter->setActivePath(path);
}

void CZudView::setPathOverlay(bool on) {
    if (!isPreparingPrint) cache.setPathOverlay(on);
}

void CZudView::setStrokeOverlay(bool on) {
    if (!isPreparingPrint) cache.setStrokeOverlay(on);
}
