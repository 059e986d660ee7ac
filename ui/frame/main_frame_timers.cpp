// The main frame's timers: progressive redraw (1), animation (2), idle packing (3, 4).
#include <QApplication>

#include "app/env/app_environment.h"
#include "app/prefs/zud_regist.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/view.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/zud_main_frame.h"

namespace {

// Every fifth redraw tick is left out.
constexpr int32_t kRedrawSkipEvery = 5;
// pressTime 0 still waits this long.
constexpr int kPackShortestDelayMs = 100;

// No document counts as not busy, so packing also runs with nothing open. The same holds when the
// link is not installed.
bool timerDocumentBusy(CDocument* document) {
    return document && frameLinks().documentBusy && frameLinks().documentBusy(*document);
}

// An installed link replaces the library's own idle step. Pass true to begin a round of packing
// and false to go on with it; the result tells whether work is left.
bool timerPackStep(bool restart) {
    if (frameLinks().packIdleTiles) return frameLinks().packIdleTiles(restart);
    return JQ::JQGlobal::idle(restart);
}

}  // namespace

// True when the view drew something. Without the isImageView link every view is tried.
bool CZudMainFrame::drawIn(CView& view, int32_t budget) {
    const FrameLinks& links = frameLinks();
    if (!links.drawProgressive || (links.isImageView && !links.isImageView(view))) return false;
    return links.drawProgressive(view, budget) > 0;
}

// Draws in at most one view per tick and returns at once when that succeeds. The order is the
// active view, the other views of its document, then the views of the template's other documents,
// so the later ones wait until the earlier ones have nothing to draw.
bool CZudMainFrame::redrawTick() {
    if (memoryWarningShown()) return false;
    CDocument* document = GetActiveDocument();
    if (!document || timerDocumentBusy(document)) return false;
    try {
        CView* active = GetActiveView();
        if (active) {
            // Counting from 0, four ticks draw and the fifth returns true without drawing, then
            // the count starts again. Ticks without an active view do not count.
            if (++redrawSkip_ == kRedrawSkipEvery) {
                redrawSkip_ = 0;
                return true;
            }
            if (drawIn(*active, kActiveViewBudgetMs)) return true;
            for (CView* view : document->views())
                if (view != active && drawIn(*view, kOtherViewBudgetMs)) return true;
        }
        CDocTemplate* docTemplate = document->GetDocTemplate();
        if (!docTemplate) return false;
        // The pointers are gathered first, so documents() is no longer being walked when drawing
        // starts.
        std::vector<CDocument*> others;
        for (const auto& other : docTemplate->documents())
            if (other.get() != document) others.push_back(other.get());
        for (CDocument* other : others)
            for (CView* view : other->views())
                if (drawIn(*view, kOtherViewBudgetMs)) return true;
    } catch (const JQ::Err&) {
        // A library error ends the tick; the next event brings the timer back.
    }
    return false;
}

bool CZudMainFrame::thumbnailTick() {
    if (memoryWarningShown() || !frameLinks().thumbnailStep) return false;
    try {
        return frameLinks().thumbnailStep();
    } catch (...) {
        // As in idle time: a failed thumbnail waits for the next event.
        return false;
    }
}

bool CZudMainFrame::animationTick() {
    if (memoryWarningShown()) return false;
    CDocument* document = GetActiveDocument();
    if (!document || timerDocumentBusy(document)) return false;
    try {
        return frameLinks().animateDocument && frameLinks().animateDocument(*document);
    } catch (const JQ::Err&) {
        return false;
    }
}

// The first stage of idle packing: the long wait is over, and the short repeat timer takes its
// place if the first step leaves work. A busy document or a memory warning returns before
// KillTimer, so the wait stays armed.
void CZudMainFrame::packTick() {
    if (memoryWarningShown() || timerDocumentBusy(GetActiveDocument())) return;
    KillTimer(kPackTimer);
    packTimerArmed_ = 0;
    try {
        if (timerPackStep(true)) {
            SetTimer(kPackRepeatTimer, kPackRepeatMs);
            packRepeatArmed_ = 1;
        }
    } catch (const JQ::Err&) {
    }
}

void CZudMainFrame::packRepeatTick() {
    if (memoryWarningShown() || timerDocumentBusy(GetActiveDocument())) return;
    try {
        // False means nothing is left to pack; clearing the flag lets setPackTimer arm a new wait.
        if (!timerPackStep(false)) {
            KillTimer(kPackRepeatTimer);
            packRepeatArmed_ = 0;
        }
    } catch (const JQ::Err&) {
    }
}

// Arming while either stage is active changes nothing, so repeated calls do not put the packing
// off. Disarming stops both stages.
void CZudMainFrame::setPackTimer(bool arm) {
    if (arm && (packTimerArmed_ || packRepeatArmed_)) return;
    if (packTimerArmed_) {
        KillTimer(kPackTimer);
        packTimerArmed_ = 0;
    }
    if (packRepeatArmed_) {
        KillTimer(kPackRepeatTimer);
        packRepeatArmed_ = 0;
    }
    if (!arm) return;
    const int32_t pressTime = getRegist().pressTime;
    // A negative pressTime turns idle packing off.
    if (pressTime < 0) return;
    // Seconds; a huge value waits as long as a timer can.
    const int64_t delay = pressTime == 0 ? kPackShortestDelayMs : int64_t{pressTime} * 1000;
    // The product is formed in 64 bits and then cut to the int range: 30 gives 30000 ms, while
    // 3000000 would give 3000000000 and is held at 2147483647.
    SetTimer(kPackTimer, static_cast<int>(std::min<int64_t>(delay, INT32_MAX)));
    packTimerArmed_ = 1;
}
