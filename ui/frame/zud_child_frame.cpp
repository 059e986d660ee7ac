/*
 * Puts two rulers around a view and turns a press on the frame's edge into applying the typed
 * zoom. OnCreate makes the rulers and registers their commands, so it must run before the ruler
 * methods, which use the pointers untested. rulersShown_ is the joint state that onRulers flips
 * and updateRulerMarks tests, while each ruler's own toggle works on that widget's visibility
 * alone. The zoom, the print state and the ruler update come from frameLinks(), whose entries are
 * tested before each call.
 */
#include "ui/frame/zud_child_frame.h"

#include <QMouseEvent>

#include "platform/docview/view.h"
#include "platform/docview/win_app.h"
#include "ui/controls/gauge.h"
#include "ui/frame/document_icon.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/main_tool_bar.h"
#include "ui/frame/zud_main_frame.h"

bool zoomBoxTextDiffers(const QString& text, double currentZoom) {
    // The factor is a float constant widened to double, as the caption click computes it.
    constexpr float kPercent = 0.01f;
    // Text that is no number converts to 0 and so differs from every zoom but 0. The widened
    // constant is about 0.0099999998, so "100" gives about 0.99999998, not 1.
    return text.toDouble() * static_cast<double>(kPercent) != currentZoom;
}

CZudChildFrame::CZudChildFrame() = default;
CZudChildFrame::~CZudChildFrame() = default;

int CZudChildFrame::OnCreate() {
    setWindowIcon(documentIcon());
    verticalRuler_ = new CGaugeV(this);
    horizontalRuler_ = new CGaugeH(this);
    addControlBar(verticalRuler_, BarEdge::left);
    addControlBar(horizontalRuler_, BarEdge::top);
    rulersShown_ = 0;

    onCommand(kRulerCommand, [this](uint32_t) { onRulers(); });
    onUpdate(kRulerCommand, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(rulersShown_ ? 1 : 0);
    });
    // The bar toggles of each ruler.
    for (QWidget* ruler :
         {static_cast<QWidget*>(verticalRuler_), static_cast<QWidget*>(horizontalRuler_)}) {
        const uint32_t id = ruler == verticalRuler_ ? kVerticalRulerId : kHorizontalRulerId;
        // isVisibleTo asks whether the ruler would show once the frame does, so the toggle also
        // works while the frame itself is hidden.
        onCommand(id,
                  [this, ruler](uint32_t) { ShowControlBar(ruler, !ruler->isVisibleTo(this)); });
        onUpdate(id, [this, ruler](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetCheck(ruler->isVisibleTo(this) ? 1 : 0);
        });
    }
    return 0;
}

void CZudChildFrame::onRulers() {
    rulersShown_ = !rulersShown_;
    ShowControlBar(horizontalRuler_, rulersShown_ != 0);
    ShowControlBar(verticalRuler_, rulersShown_ != 0);
    // Only rulers being switched on are brought up to date, and only when a view is active.
    if (rulersShown_ && frameLinks().updateRulers)
        if (CView* view = GetActiveView()) frameLinks().updateRulers(*view);
    updateRulerMarks();
}

void CZudChildFrame::updateRulerMarks() {
    if (!rulersShown_) return;
    horizontalRuler_->trackCursor();
    verticalRuler_->trackCursor();
}

int32_t CZudChildFrame::runMacroCommand(int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 1;
}

void CZudChildFrame::onCaptionPress() {
    CWinApp* app = AfxGetApp();
    auto* main = app ? dynamic_cast<CZudMainFrame*>(app->m_pMainWnd) : nullptr;
    CView* view = GetActiveView();
    // The box holds the zoom text of one view; without this test, a press on another frame would
    // apply that text to the wrong view.
    if (!main || !view || main->mainToolBar().zoomBoxView() != view) return;
    const FrameLinks& links = frameLinks();
    if (links.isPreparingPrint && links.isPreparingPrint(*view)) return;
    if (!links.viewZoom || !links.applyZoomBoxText) return;
    if (zoomBoxTextDiffers(main->mainToolBar().zoomBoxText(), links.viewZoom(*view)))
        links.applyZoomBoxText(*view);
}

void CZudChildFrame::mousePressEvent(QMouseEvent* event) {
    // Presses inside the client area go to the view; the rest are the caption and borders.
    if (event->button() == Qt::LeftButton && widget() &&
        !widget()->geometry().contains(event->position().toPoint()))
        onCaptionPress();
    // The base class gets every press, and gets it last, so the zoom is compared before its own
    // handling can change which child is active.
    CMDIChildWnd::mousePressEvent(event);
}
