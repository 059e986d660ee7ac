/*
 * Runs six filters that need no dialog, each with fixed settings, on the engine's current target.
 * A table row's worker is an instance of oneShotWorker, which passes its kind and command id to
 * runOneShot. That function tests whether the command applies, builds the filter, wraps it in a
 * ComposeFilter and has the engine run it under a wait cursor. The command id is noted as current
 * before the run and as last after it. viewDocumentBusy and isOneShotFilterCommand let other code
 * ask about a running filter and about these ids.
 */
#include "ui/view/filter/one_shot_filters.h"

#include <QApplication>
#include <algorithm>
#include <array>
#include <memory>

#include "books/pinsel/uzud_pinsel.h"
#include "document/commands/command_answer.h"
#include "engine/filter/buffered/filter_median.h"
#include "engine/filter/convolution/filter_sharp.h"
#include "engine/filter/point/point_filters.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/pinsel/compose_filter.h"
#include "filters/run/filter_runner.h"
#include "ui/view/zud_view.h"

namespace JP = JQ::Pinsel;

namespace {

enum class OneShotKind { invert, autoLevels, gray, sharp, removeNoise, whiteToTransparent };

// The wait cursor for the length of a run, taken back however the run ends.
struct OneShotWaitCursor {
    // Qt stacks override cursors, so each one set must be restored exactly once. Both ends make
    // the same qApp test, and copying is deleted because a copy would restore a second time.
    OneShotWaitCursor() {
        if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~OneShotWaitCursor() {
        if (qApp) QApplication::restoreOverrideCursor();
    }
    OneShotWaitCursor(const OneShotWaitCursor&) = delete;
    OneShotWaitCursor& operator=(const OneShotWaitCursor&) = delete;
};

// Returns a filter ready to run; the caller owns it. The engine is needed for autoLevels, which
// sets up the tone curve from it before the run.
std::unique_ptr<JP::Filter> makeOneShotFilter(OneShotKind kind, JP::Engine& engine) {
    switch (kind) {
        case OneShotKind::invert:
            return std::make_unique<JP::FilterNega>();
        case OneShotKind::autoLevels: {
            auto f = std::make_unique<JP::FilterToneCurve>();
            f->autoLevels(engine);
            return f;
        }
        case OneShotKind::gray:
            return std::make_unique<JP::FilterMono>();  // white tint
        case OneShotKind::sharp: {
            // Two kernels are set in turn, centre 23 and then 21: the second is in force.
            auto f = std::make_unique<JP::FilterSharp>();
            f->setStrength(0);
            f->setStrength(1);
            return f;
        }
        case OneShotKind::removeNoise: {
            auto f = std::make_unique<JP::FilterMedian>();
            f->fixedWindow = 1;
            // The two values belong together: a window 3 wide covers 3 * 3 = 9 pixels, so a change
            // to one needs the other changed as well.
            f->window = 3;
            f->windowArea = 9;
            return f;
        }
        case OneShotKind::whiteToTransparent:
            return std::make_unique<JP::FilterWhiteToTrns>();
    }
    return nullptr;
}

// Needs a document state, no busy flag and a target. whiteToTransparentApplies builds on it and
// relies on the target being non-null when it reads opequePlane.
bool oneShotApplies(CZudView& view) {
    return view.documentLink().state && !viewDocumentBusy(view) && view.getPinsel().target;
}

// White to transparent needs a layer with transparency; elsewhere the filter would refuse, so
// the command is greyed.
bool whiteToTransparentApplies(CZudView& view) {
    if (!oneShotApplies(view)) return false;
    const JQ::FBitmap* target = view.getPinsel().target;
    return target->opequePlane != nullptr;
}

int runOneShot(CZudView& view, OneShotKind kind, int32_t id) {
    // A document whose filter run was handed over to the worker runs nothing (accelerators
    // still reach the view while the menu is greyed).
    const bool applies = kind == OneShotKind::whiteToTransparent ? whiteToTransparentApplies(view)
                                                                 : oneShotApplies(view);
    if (!applies) return kCommandNotApplicable;
    // Set before the run so that code called during it can see which command is at work; last
    // follows once runCompose has returned.
    filterCommandIds().current = id;
    UZudPinsel& engine = view.getPinsel();
    std::unique_ptr<JP::Filter> filter = makeOneShotFilter(kind, engine);
    JP::ComposeFilter compose;
    // compose holds a plain pointer, and filter keeps the ownership. As filter is declared first
    // it is destroyed last, so the pointer stays good throughout.
    compose.filter = filter.get();
    // No pending paint may run while the filter writes the picture.
    if (QWidget* top = view.window()) top->repaint();
    {
        // The inner block ends the wait cursor as soon as the run is over, before the view is
        // asked to redraw.
        OneShotWaitCursor wait;
        engine.runCompose(view.getDocState(), &compose, nullptr);
    }
    filterCommandIds().last = id;
    view.update();
    return kCommandDone;
}

// Kind and id are template arguments, so each instance is a plain function that fits the row's
// worker. The call is ignored: there is no dialog to show and no block to read.
template <OneShotKind Kind, int32_t Id>
int oneShotWorker(CZudView& view, const ViewWorkerCall&) {
    return runOneShot(view, Kind, Id);
}

const std::array<ViewCommandRow, 6>& oneShotTable() {
    // Each id stands twice, in the row and in the worker's template argument, and both must agree:
    // the menu binds the first, while filterCommandIds gets the second.
    static const std::array<ViewCommandRow, 6> rows = {
        ViewCommandRow{33402, 501, oneShotApplies, nullptr,
                       oneShotWorker<OneShotKind::invert, 33402>, true},
        ViewCommandRow{33405, 504, oneShotApplies, nullptr,
                       oneShotWorker<OneShotKind::autoLevels, 33405>, true},
        ViewCommandRow{33412, 511, oneShotApplies, nullptr, oneShotWorker<OneShotKind::gray, 33412>,
                       true},
        ViewCommandRow{33417, 516, oneShotApplies, nullptr,
                       oneShotWorker<OneShotKind::sharp, 33417>, true},
        ViewCommandRow{33447, 557, oneShotApplies, nullptr,
                       oneShotWorker<OneShotKind::removeNoise, 33447>, true},
        ViewCommandRow{35164, 588, whiteToTransparentApplies, nullptr,
                       oneShotWorker<OneShotKind::whiteToTransparent, 35164>, true},
    };
    return rows;
}

}  // namespace

std::span<const ViewCommandRow> oneShotFilterRows() {
    return oneShotTable();
}

bool viewDocumentBusy(const CZudView& view) {
    const ViewDocumentLink& link = view.documentLink();
    // A link without a busy flag counts as not busy.
    return link.busy && *link.busy;
}

// Looks the id up in the table itself, so a new row is recognised here without further change.
bool isOneShotFilterCommand(int32_t id) {
    return std::ranges::any_of(oneShotTable(), [id](const ViewCommandRow& row) {
        return static_cast<int32_t>(row.id) == id;
    });
}
