// The view's input: mouse, pen and keys to the painting engine through the display cache, the
// hand and eyedropper lent to the right button, auto-scroll while a drag leaves the window,
// cursors, and the filter worker's messages.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTimerEvent>
#include <algorithm>

#include "app/env/app_environment.h"
#include "app/prefs/zud_regist.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/book_shell.h"
#include "books/shell/doc_image_state.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/display/cache/view_input.h"
#include "engine/pinsel/actions/tools/cmd_char_pen.h"
#include "engine/pinsel/aid.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/drafter.h"
#include "engine/stroke/drafter/drafter.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/message_event.h"
#include "platform/host/virtual_keys.h"
#include "tools/params/path/data_cmd_para_helpers.h"
#include "ui/frame/zud_child_frame.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/view_cursors.h"
#include "ui/view/view_layer_part_offer.h"
#include "ui/view/zud_view.h"

namespace {

// The tools the right button borrows, and those that take it for themselves.
constexpr int32_t kViewToolEyedropper = 2613, kViewToolLoupe = 2614, kViewToolHand = 2615,
                  kViewToolAutoMask = 2659;

// The hand's "ｸﾘｯｸした位置を中心に移動": a click centres the clicked point.
bool handMovesToClick(const JQ::DataCmdParaBase& tool) {
    // A record of another type, or one with the option off, answers false, and a click without a
    // drag then scrolls nothing.
    const auto* hand = dynamic_cast<const JQ::DataCmdParaHand*>(&tool);
    return hand && hand->values.moveToClick != 0;
}

// The engine as the display cache forwards input to it: the cache lends its grid for the call.
class ViewEngineInput : public JQ::PaintInput {
  public:
    // Made on the stack for a single event: it keeps a reference to the engine and a plain pointer
    // to the document state, and owns neither.
    ViewEngineInput(UZudPinsel& engine, DocImageState* doc) : engine_(engine), doc_(doc) {}
    void setGrid(float x, float y, bool snap) override {
        engine_.gridX = x;
        engine_.gridY = y;
        // Snapping divides by the spacing: without a spacing of at least 1 it stays off.
        const bool on = snap && x >= 1.0f && y >= 1.0f;
        // The spacing is stored even when it is too small, and only the switch changes: a grid of
        // 0.5 by 8 with snapping asked for leaves gridSnap at 0.
        engine_.gridSnap = on ? 1 : 0;
        // The path tools snap through their drafter, which keeps the grid of its own.
        if (engine_.drafter) engine_.drafter->setGrid(x, y, on);
    }
    // The path drafter measures its hit tolerances in screen pixels through the view's scale.
    void setDrafterOverlay(JQ::FStroke::View* overlay) override {
        // A drafter of another type, or none at all, is passed over, since only the path drafter
        // has a view to set.
        if (auto* drafter = dynamic_cast<JQ::FStroke::Drafter*>(engine_.drafter.get()))
            drafter->view = overlay;
    }
    // The leading button number stops here, as the engine's own call has no place for it. The
    // point is already in document coordinates, and the document state is added on the way.
    void buttonDown(int32_t, TmpPoint p, int32_t pressure, int32_t eraser, int32_t hit) override {
        engine_.buttonDown(doc_, p.x, p.y, pressure, eraser, hit);
    }
    void buttonUp(int32_t, TmpPoint p, int32_t pressure, int32_t eraser, int32_t hit) override {
        engine_.buttonUp(doc_, p.x, p.y, pressure, eraser, hit);
    }
    void mouseMove(int32_t, TmpPoint p, int32_t pressure, int32_t eraser, int32_t hit) override {
        engine_.mouseMove(doc_, p.x, p.y, pressure, eraser, hit);
    }
    void keyDown(int32_t key, int32_t repeat, int32_t) override {
        engine_.keyDown(doc_, key, repeat);
    }
    void keyUp(int32_t key, int32_t repeat, int32_t) override { engine_.keyUp(doc_, key, repeat); }

  private:
    UZudPinsel& engine_;
    DocImageState* doc_;
};

// Pen pressure and the second-cursor flag of one pointer event.
struct ViewPenState {
    int32_t pressure = TabletInput::kFullPressure;
    int32_t eraser = 0;
};

// Both values are set before the call, so whatever readPressure leaves unwritten counts as full
// pressure from the first cursor. A plain mouse can then go through the same path as a pen.
ViewPenState readPen(TabletInput& tablet) {
    uint16_t pressure = TabletInput::kFullPressure;
    bool second = false;
    tablet.readPressure(&pressure, &second);
    return {pressure, second ? 1 : 0};
}

// Qt gives the position as a fraction and toPoint rounds it to the nearest pixel, so 10.6 becomes
// 11. Press and release both come through here, which lets the hand tool compare their points for
// equality.
ViewPoint devicePointOf(const QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    return {p.x(), p.y()};
}

// Only Shift and Ctrl are translated; Alt and the other modifiers do not reach the engine through
// these bits.
uint8_t engineModifiers(Qt::KeyboardModifiers mods) {
    uint8_t bits = 0;
    if (mods & Qt::ShiftModifier) bits |= JQ::Pinsel::modShift;
    if (mods & Qt::ControlModifier) bits |= JQ::Pinsel::modControl;
    return bits;
}

// Shift and Ctrl as the event has them, for the engine and its path drafter alike: a key let go
// while another window had the keyboard must not stay held for either.
void takeHeldKeys(UZudPinsel& engine, Qt::KeyboardModifiers mods, bool keepTab) {
    // Qt's modifier set has no Tab, so the engine's own bit is the sole record of it. Key presses
    // keep that bit, while the mouse handlers pass false and so clear it.
    const uint8_t tab = keepTab ? uint8_t(engine.modifiers & JQ::Pinsel::modTab) : uint8_t{0};
    engine.modifiers = uint8_t(tab | engineModifiers(mods));
    // The path drafter has bit constants and a modifiers field of its own, so the keys are
    // translated a second time instead of copying the engine's byte.
    auto* paths = dynamic_cast<JQ::FStroke::Drafter*>(engine.drafter.get());
    if (!paths) return;
    uint8_t bits = 0;
    if (mods & Qt::ShiftModifier) bits |= JQ::FStroke::Drafter::modShift;
    if (mods & Qt::ControlModifier) bits |= JQ::FStroke::Drafter::modControl;
    paths->modifiers = bits;
}

}  // namespace

// A document without a usable resolution counts as 72: both 0 and -1 give 72, while 1 and 300 come
// back unchanged.
int32_t CZudView::textResolution(int32_t documentResolution) {
    return documentResolution < 1 ? 72 : documentResolution;
}

// The key is translated twice, from Qt to a virtual key and from there to the library's code, so
// that the engine sees no Qt value.
int32_t CZudView::engineKeyCode(int qtKey) {
    return JQ::libraryKeyFromVirtual(JQ::virtualKeyFromQt(qtKey));
}

// Points the shared engine at this view's document. It has to run before work that reads the
// engine's target or roots, since another view may have bound the engine in the meantime.
void CZudView::bindEngine() {
    UZudPinsel& engine = getPinsel();
    engine.documentRoot = dynamic_cast<JQ::FBitmapRoot*>(link_.image);
    // Without a layer of the view's own, target and displayRoot stay as they were; only
    // documentRoot has been changed by then, to null if the image is not an FBitmapRoot.
    if (!link_.targetLayer) return;
    engine.target = link_.targetLayer;
    // A mask shown in place of the image stays what the engine shows.
    engine.displayRoot = cache.alternateTree() ? cache.alternateTree() : link_.image;
}

// Gives the engine its idle call while the pointer is away from this view, and answers true only
// if that call was made. A running filter, a busy document or a missing state rules it out.
bool CZudView::idleEngineOutside(QPoint globalCursor) {
    if (runningFilter_ || busy() || !link_.state) return false;
    if (rect().contains(mapFromGlobal(globalCursor))) return false;
    UZudPinsel& engine = getPinsel();
    // Both the pending action and the current command must be at rest. The check stands before
    // bindEngine, so that a gesture still going on does not have its target changed under it.
    JQ::Pinsel::Aid* pending = engine.pendingAid();
    if ((pending && pending->isBusy()) || (engine.command && engine.command->isBusy()))
        return false;
    bindEngine();
    engine.idle(link_.state);
    return true;
}

void CZudView::captureMouse() {
    grabMouse();
}

void CZudView::updateCursor() {
    ViewCursorQuery q;
    q.busy = busy();
    q.active = isActive;
    // The engine is asked for its cursor only when the view is active and not busy; otherwise the
    // query keeps its default engine state and the other fields decide.
    if (!q.busy && q.active) q.engineState = getPinsel().currentCursor();
    const JQ::DataCmdParaBase* tool = getCommandPanel().currentRecord();
    q.toolId = tool ? tool->toolId : 0;
    q.brushCursorPlain = getRegist().mouseBrushType != 0;
    q.selectionCursorPlain = getRegist().mouseSelectType != 0;
    // The hose's first press after a change only builds its patterns; its own cursor says the
    // next one stamps.
    if (auto* hose = dynamic_cast<JQ::Pinsel::CmdCharPen*>(getPinsel().command))
        q.hosePatternsReady = !hose->buildPattern(nullptr, true) && !hose->patterns.empty();
    setCursor(viewCursorOf(viewCursorNumber(q)));
}

// Keeps the pointer and scroll bar positions of the press. The hand tool works out each later
// position from this fixed pair and not from the last move, so rounding does not add up during a
// drag.
void CZudView::pressCommon(ViewPoint device, bool) {
    pressPoint_ = device;
    pressScroll_ = {hBar_->value(), vBar_->value()};
}

void CZudView::takeInput() {
    getPinsel().takeInput(*this);
}

void CZudView::takeInput(const TmpPoint& at) {
    getPinsel().takeInput(*this, at);
}

void CZudView::refreshReadouts() {
    if (readoutsChanged) readoutsChanged(*this);
}

// A left press goes to the engine, the hand or the picking tool by the current record's viewMode.
// A right press either belongs to the gesture in progress or lends a tool until the button comes
// up; mouseReleaseEvent has to mirror each of these choices.
void CZudView::mousePressEvent(QMouseEvent* e) {
    const ViewPoint device = devicePointOf(*e);
    UZudPinsel& engine = getPinsel();
    JQ::CCommandPanel& panel = getCommandPanel();
    takeHeldKeys(engine, e->modifiers(), false);
    if (e->button() == Qt::LeftButton) {
        // A left press is dropped while activationPending_ stands. timerEvent clears that flag, so
        // a click that comes too soon after activation does not draw.
        if (memoryWarningShown() || !isActive || busy() || activationPending_) return;
        // The offer comes before the press is recorded or the engine is told of it. When it
        // answers true the press ends here, with no gesture begun.
        if (JQ::DataCmdParaBase* wanting = panel.currentRecord();
            wanting &&
            offerMissingLayerPart(wanting->toolId, dynamic_cast<ZudDocImageState*>(link_.state)))
            return;
        pressCommon(device, false);
        pushPanelColourHistory();
        const TmpPoint p = clientToDocF(deviceToLogical(device));
        const ViewPenState pen = readPen(tablet);
        // The engine learns which view and point the input comes from before the press itself is
        // forwarded.
        takeInput(p);
        JQ::DataCmdParaBase* tool = panel.currentRecord();
        if (tool) tool->setSnapOff(!cache.snap());
        ViewEngineInput input(engine, link_.state);
        // A pending action takes the press whatever the tool's mode is, even with no current tool.
        // Moves and left releases test it in the same way, so it receives the whole gesture.
        if ((tool && tool->viewMode == JQ::viewModeEngine) || engine.pendingAid()) {
            bookShell().stopIdleTimers();
            if (cache.current()) cache.current()->buttonDown(input, 1, p, pen.pressure, pen.eraser);
        } else if (tool && tool->viewMode == JQ::viewModePan) {
            // The flag lets mouseMoveEvent scroll and tells the release that there is a grab to
            // give back. The grab keeps the moves coming once the pointer has left the window.
            handDragging_ = true;
            grabMouse();
        } else if (tool && tool->viewMode == JQ::viewModePick) {
            grabMouse();
            if (cache.current()) cache.current()->buttonDown(input, 1, p, pen.pressure, pen.eraser);
        }
        refreshReadouts();
        return;
    }
    if (e->button() != Qt::RightButton) return;
    if (!isActive || busy()) return;
    pressCommon(device, true);
    // Right-button points are whole document pixels, whereas the left button uses the fractional
    // position from clientToDocF.
    const ViewPoint docPoint = clientToDoc(deviceToLogical(device));
    const TmpPoint p{float(docPoint.x), float(docPoint.y)};
    const ViewPenState pen = readPen(tablet);
    takeInput(p);
    JQ::DataCmdParaBase* tool = panel.currentRecord();
    // Without a current tool the right button has nothing to lend or forward.
    if (!tool) return;
    // Gestures of several clicks (the polygon, the arc chain) take the right button back from
    // the borrowed tools: it takes their last corner or arc back.
    const bool gestureTakesRight =
        tool->viewMode == JQ::viewModeEngine && engine.command && engine.command->clickQuery();
    if (gestureTakesRight || tool->toolId == kViewToolLoupe || tool->toolId == kViewToolAutoMask ||
        engine.pendingAid()) {
        // The right button goes straight to the engine and not through the display cache, which
        // the left button's presses pass through.
        engine.rightButtonDown(link_.state, p.x, p.y, pen.pressure, pen.eraser, -1);
        refreshReadouts();
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    ViewEngineInput input(engine, link_.state);
    // Shift alone lends the hand, Ctrl with or without Shift lends the loupe, and no key lends the
    // eyedropper. The choice is kept in temporaryTool_, so keys let go during the drag do not
    // change what the release undoes.
    if (shift && !ctrl) {
        temporaryTool_ = kViewToolHand;
        panel.switchToolTemporarily(kViewToolHand);
        handDragging_ = true;
        grabMouse();
    } else if (ctrl) {
        temporaryTool_ = kViewToolLoupe;
        panel.switchToolTemporarily(kViewToolLoupe);
        if (cache.current()) cache.current()->buttonDown(input, 1, p, pen.pressure, pen.eraser);
    } else {
        temporaryTool_ = kViewToolEyedropper;
        panel.switchToolTemporarily(kViewToolEyedropper);
        grabMouse();
        if (cache.current()) {
            cache.current()->buttonDown(input, 1, p, pen.pressure, pen.eraser);
            // A move at the same point follows the press at once, so the eyedropper has a position
            // to work on before the pointer stirs.
            cache.current()->mouseMove(input, 1, p, pen.pressure, pen.eraser);
        }
    }
    refreshReadouts();
    updateCursor();
}

void CZudView::mouseMoveEvent(QMouseEvent* e) {
    if (memoryWarningShown()) return;
    // The cursor is set before the checks below, so that a busy or inactive view shows the right
    // one too.
    updateCursor();
    if (!isActive || busy()) return;
    const ViewPoint device = devicePointOf(*e);
    UZudPinsel& engine = getPinsel();
    takeHeldKeys(engine, e->modifiers(), false);
    JQ::DataCmdParaBase* tool = getCommandPanel().currentRecord();
    // The right and bottom edges are exclusive: in a client area 800 wide, x = 799 is inside and x
    // = 800 is outside.
    const bool outside =
        device.x < 0 || device.y < 0 || device.x >= clientWidth() || device.y >= clientHeight();
    // The timer starts only while this view holds the mouse grab, and only once, as
    // autoScrollArmed_ blocks a second start. The pan mode is left out because the hand already
    // scrolls by its own movement.
    if ((!tool || tool->viewMode != JQ::viewModePan) && mouseGrabber() == this && outside &&
        !autoScrollArmed_) {
        autoScrollTimer_ = startTimer(100);
        autoScrollArmed_ = true;
    }
    const TmpPoint p = clientToDocF(deviceToLogical(device));
    const ViewPenState pen = readPen(tablet);
    takeInput(p);
    if (auto* frame = dynamic_cast<CZudChildFrame*>(GetParentFrame())) frame->updateRulerMarks();
    ViewEngineInput input(engine, link_.state);
    if ((tool && (tool->viewMode == JQ::viewModeEngine || tool->viewMode == JQ::viewModePick)) ||
        engine.pendingAid()) {
        if (cache.current()) cache.current()->mouseMove(input, 0, p, pen.pressure, pen.eraser);
    } else if (tool && tool->viewMode == JQ::viewModePan && handDragging_) {
        // The point under the pointer at the press stays under it: press plus scroll times step is
        // its place in the zoomed image, and taking off the present position gives the new scroll.
        // With press 300, scroll 10, step 16 and the pointer now at 220, (300 + 160 - 220) / 16 is
        // 15. An axis that fits the window goes to 0.
        const auto axis = [&](int32_t press, int32_t scroll, int32_t step, int32_t now,
                              int64_t zoomed, int32_t client, int32_t limit) {
            if (zoomed <= client) return 0;
            return std::clamp((press + scroll * step - now) / step, 0, limit);
        };
        scrollToPosition(axis(pressPoint_.x, pressScroll_.x, scrollStep_.x, device.x, zoomedWidth(),
                              clientWidth(), horizontalLimit()),
                         axis(pressPoint_.y, pressScroll_.y, scrollStep_.y, device.y,
                              zoomedHeight(), clientHeight(), verticalLimit()));
        updateRulers();
    }
    refreshReadouts();
}

// Ends what mousePressEvent began, by the current tool's mode for the left button and by
// temporaryTool_ for a borrowed one. Grabs, the auto-scroll timer and the lent tool are given back
// here, so a new press mode needs its counterpart in this method.
void CZudView::mouseReleaseEvent(QMouseEvent* e) {
    const ViewPoint device = devicePointOf(*e);
    UZudPinsel& engine = getPinsel();
    JQ::CCommandPanel& panel = getCommandPanel();
    takeHeldKeys(engine, e->modifiers(), false);
    ViewEngineInput input(engine, link_.state);
    if (e->button() == Qt::LeftButton) {
        if (memoryWarningShown() || !isActive || busy()) return;
        // The timer stops before the release is forwarded, so that no later tick scrolls the view
        // once the drag is over.
        if (autoScrollArmed_) {
            killTimer(autoScrollTimer_);
            autoScrollTimer_ = 0;
            autoScrollArmed_ = false;
        }
        const TmpPoint p = clientToDocF(deviceToLogical(device));
        const ViewPenState pen = readPen(tablet);
        takeInput(p);
        JQ::DataCmdParaBase* tool = panel.currentRecord();
        if ((tool && tool->viewMode == JQ::viewModeEngine) || engine.pendingAid()) {
            if (cache.current()) cache.current()->buttonUp(input, 1, p, pen.pressure, pen.eraser);
            refreshReadouts();
        } else if (tool && tool->viewMode == JQ::viewModePan) {
            // The grab is given back only if a hand drag took it; a release without such a press
            // finds the flag false.
            if (handDragging_) releaseMouse();
            handDragging_ = false;
            // Only a release on the very pixel of the press counts as a click; one pixel of
            // movement makes it a drag, which mouseMoveEvent has already scrolled.
            if (handMovesToClick(*tool) && device == pressPoint_) {
                // The clicked point moves to the middle of the window, reckoned from the scroll at
                // the press. With press 500, client 800, scroll 10 and step 16, (500 - 400 + 160)
                // / 16 gives 16, and the remainder is dropped. The clamp keeps clicks near the
                // image's edge within the scroll range.
                const auto axis = [&](int32_t press, int32_t client, int32_t scroll, int32_t step,
                                      int64_t zoomed, int32_t limit) {
                    if (zoomed <= client) return 0;
                    return std::clamp((press - client / 2 + scroll * step) / step, 0, limit);
                };
                scrollToPosition(axis(pressPoint_.x, clientWidth(), pressScroll_.x, scrollStep_.x,
                                      zoomedWidth(), horizontalLimit()),
                                 axis(pressPoint_.y, clientHeight(), pressScroll_.y, scrollStep_.y,
                                      zoomedHeight(), verticalLimit()));
                updateRulers();
            }
        } else if (tool && tool->viewMode == JQ::viewModePick) {
            // The readouts while the capture still holds: the eyedropper's live pick needs it.
            if (cache.current()) cache.current()->buttonUp(input, 1, p, pen.pressure, pen.eraser);
            refreshReadouts();
            releaseMouse();
        }
        // What the press did may change the cursor (the image hose's press builds its
        // patterns) before the pointer moves again.
        updateCursor();
        return;
    }
    if (e->button() != Qt::RightButton) return;
    if (!isActive || busy()) return;
    const ViewPoint docPoint = clientToDoc(deviceToLogical(device));
    const TmpPoint p{float(docPoint.x), float(docPoint.y)};
    const ViewPenState pen = readPen(tablet);
    takeInput(p);
    // The tool stored at the press decides, not the keys held now: the eyedropper and loupe get
    // their buttonUp, while the hand only ends its drag.
    if (temporaryTool_ != 0) {
        if (temporaryTool_ == kViewToolEyedropper) {
            if (cache.current()) cache.current()->buttonUp(input, 1, p, pen.pressure, pen.eraser);
            refreshReadouts();
            releaseMouse();
        } else if (temporaryTool_ == kViewToolLoupe) {
            if (cache.current()) cache.current()->buttonUp(input, 1, p, pen.pressure, pen.eraser);
            refreshReadouts();
        } else if (temporaryTool_ == kViewToolHand) {
            if (handDragging_) releaseMouse();
            handDragging_ = false;
        }
        // The user's own tool comes back only after the borrowed one has had its buttonUp, so that
        // the release is still handled with the tool that took the press.
        panel.restoreSwitchedTool();
        temporaryTool_ = 0;
        updateCursor();
        return;
    }
    const JQ::DataCmdParaBase* tool = panel.currentRecord();
    if (tool && tool->viewMode == JQ::viewModeEngine) {
        engine.rightButtonUp(link_.state, p.x, p.y, pen.pressure, pen.eraser, -1);
        refreshReadouts();
    }
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so the engine
// gets doubleClick in place of another buttonDown. The release that follows still arrives in
// mouseReleaseEvent.
void CZudView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !isActive || busy()) return;
    const ViewPoint docPoint = clientToDoc(deviceToLogical(devicePointOf(*e)));
    const ViewPenState pen = readPen(tablet);
    takeInput({float(docPoint.x), float(docPoint.y)});
    const JQ::DataCmdParaBase* tool = getCommandPanel().currentRecord();
    if (tool && tool->viewMode == JQ::viewModeEngine) {
        getPinsel().doubleClick(link_.state, float(docPoint.x), float(docPoint.y), pen.pressure,
                                pen.eraser, -1);
        refreshReadouts();
    }
}

void CZudView::keyPressEvent(QKeyEvent* e) {
    takeInput();
    // Shift and Ctrl as the key comes: their release may have gone to another program, and the
    // engine would otherwise step the arrow keys as if they were still held.
    UZudPinsel& engine = getPinsel();
    takeHeldKeys(engine, e->modifiers(), true);
    ViewEngineInput input(engine, link_.state);
    if (cache.current())
        cache.current()->keyDown(input, engineKeyCode(e->key()), e->isAutoRepeat() ? 2 : 1, 0);
}

void CZudView::keyReleaseEvent(QKeyEvent* e) {
    takeInput();
    ViewEngineInput input(getPinsel(), link_.state);
    if (cache.current())
        cache.current()->keyUp(input, engineKeyCode(e->key()), e->isAutoRepeat() ? 2 : 1, 0);
}

void CZudView::tabletEvent(QTabletEvent* e) {
    tabletSource.feed(*e);
    // Ignored, so Qt delivers the same motion as mouse events, which read the fed pressure.
    e->ignore();
}

// Scrolls by as many scroll positions as the pointer is pixels beyond the edge, so a pointer
// further out scrolls faster. The cursor is in this view's client coordinates.
void CZudView::autoScrollTick(ViewPoint cursor) {
    const int32_t cw = clientWidth(), ch = clientHeight();
    // With the pointer back inside, the timer ends and the flag is cleared, so that mouseMoveEvent
    // can arm it again on the next exit.
    if (cursor.x >= 0 && cursor.y >= 0 && cursor.x < cw && cursor.y < ch) {
        if (autoScrollTimer_) killTimer(autoScrollTimer_);
        autoScrollTimer_ = 0;
        autoScrollArmed_ = false;
        return;
    }
    // In a window 800 wide, a cursor at x = 812 gives 12 and takes a bar from 30 to 42, within its
    // limit; x = -5 gives -5. At x = 800 itself the distance is 0, so the timer runs on but
    // nothing moves.
    const int32_t dx = cursor.x < 0 ? cursor.x : (cursor.x >= cw ? cursor.x - cw : 0);
    const int32_t dy = cursor.y < 0 ? cursor.y : (cursor.y >= ch ? cursor.y - ch : 0);
    const auto axis = [](int32_t now, int32_t d, int64_t zoomed, int32_t client, int32_t limit) {
        if (zoomed <= client) return 0;
        return std::clamp(now + d, 0, limit);
    };
    scrollToPosition(axis(hBar_->value(), dx, zoomedWidth(), cw, horizontalLimit()),
                     axis(vBar_->value(), dy, zoomedHeight(), ch, verticalLimit()));
}

void CZudView::timerEvent(QTimerEvent* e) {
    // A stopped timer's id is kept as 0, hence the second test: an id of 0 means that no such
    // timer is running.
    if (e->timerId() == autoScrollTimer_ && autoScrollTimer_ != 0) {
        const QPoint c = mapFromGlobal(QCursor::pos());
        autoScrollTick({c.x(), c.y()});
        return;
    }
    if (e->timerId() == activationTimer_ && activationTimer_ != 0) {
        // The activation timer serves once. It is killed on its first tick, and left presses are
        // accepted from then on.
        killTimer(activationTimer_);
        activationTimer_ = 0;
        activationPending_ = false;
        lastActivatedView = this;
        return;
    }
    CZudViewBase::timerEvent(e);
}

// Messages posted to the view arrive as MessageEvent objects and are sorted by number here; other
// events and unknown numbers go to the base class.
bool CZudView::event(QEvent* e) {
    const auto* message = dynamic_cast<const MessageEvent*>(e);
    if (!message) return CZudViewBase::event(e);
    switch (message->message()) {
        case kMsgProgress:
            // The runner hears about Esc before the acknowledgement below, so a wish to cancel is
            // known by the time the worker goes on.
            onFilterProgressMessage();
            // A preview's redraw; every message ends acknowledged so that the worker goes on.
            if (!memoryWarningShown() && !runningFilter_) {
                ViewRect doc;
                ensureBackBuffer();
                if (deviceRectToDocBounds(backBuffer_.rect(), 1, doc)) drawTiles(doc, 1000);
            }
            if (!memoryWarningShown())
                bookShell().showProgress(int32_t(message->wParam()), int32_t(message->lParam()));
            if (acknowledgeProgress) acknowledgeProgress();
            return true;
        case kMsgBusy:
            // The message carries the new busy value itself, written to the flag that link_ points
            // to if there is one.
            if (link_.busy) *link_.busy = int32_t(message->lParam());
            bookShell().showProgress(0, 0);
            return true;
        case kMsgDone:
            // The runner finishes first and the flags are cleared after it, whether or not it
            // still had a run. The worker's command is not deleted within this call, because the
            // worker waits until the message has been handled.
            onFilterEndMessage();
            if (link_.busy) *link_.busy = 0;
            runningFilter_ = false;
            bookShell().showProgress(0, 0);
            return true;
        case kMsgNewFromFloat:
            if (newDocumentFromPending) newDocumentFromPending();
            return true;
        default:
            return CZudViewBase::event(e);
    }
}
