// The zoom rows and workers.
#include "ui/view/commands/zoom_commands.h"

#include <QString>
#include <array>
#include <cmath>

#include "app/dialog_params/zoom_custom_dlg_params.h"
#include "document/commands/command_answer.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/zud_view.h"

namespace {

// Writes the percent into the main tool bar's zoom box and applies it as if typed there.
void applyZoomPercent(CZudView& view, int32_t percent) {
    // The divisor is a double on purpose: 50 becomes 0.5, where integer division would give 0. The
    // hook may be unset, and the zoom is applied all the same.
    if (CZudView::zoomShown) CZudView::zoomShown(view, percent / 100.0);
    view.applyZoomBoxText(QString::asprintf("%d", percent));
}

// Cuts off the fraction instead of rounding, so a factor of one third gives 33.33 and then 33, the
// value of the fixed 33 item.
int32_t truncatedPercent(double zoom) {
    return static_cast<int32_t>(std::trunc(zoom * 100.0));
}

// One zoom step about the document point under the window's centre.
int zoomStepAtCentre(CZudView& view, bool up) {
    const ViewPoint o = view.centringOffset();
    // The window's rectangle is shifted by the centring offset before it is converted, so that its
    // middle is the point the user sees in the centre. A document range from 100 to 500 gives 300.
    const ViewRect doc =
        view.clientRectToDoc({o.x, o.y, o.x + view.clientWidth(), o.y + view.clientHeight()}, true);
    view.zoomStepAt({(doc.left + doc.right) / 2, (doc.top + doc.bottom) / 2}, up);
    return kCommandDone;
}

// zoomToRect twice: the first pass may show or hide a scroll bar, which changes the room the
// second pass fits into.
int fitZoom(CZudView& view, bool width) {
    // The side that should not count is given a length of 1, leaving the full width or height to
    // decide the factor.
    const ViewRect r =
        width ? ViewRect{0, 0, view.imageWidth(), 1} : ViewRect{0, 0, 1, view.imageHeight()};
    view.zoomToRect(r);
    view.zoomToRect(r);
    return kCommandDone;
}

// Ignores the call's flags and block, so playback opens the dialog as the menu does. Cancelling
// answers kCommandCancelled, which playback does not report, while a missing dialog or an invalid
// entry answers not applicable.
int customZoom(CZudView& view, const ViewWorkerCall&) {
    if (!hasViewDialogRunner(kZoomCustomDialogId)) return kCommandNotApplicable;
    CZoomCustomDlgParams params;
    // The dialog opens on the current zoom. The clamp keeps a negative value from turning into a
    // huge unsigned one.
    params.percent = static_cast<uint32_t>(std::max(0, truncatedPercent(view.zoomFactor())));
    if (!showViewDialog(view, kZoomCustomDialogId, params)) return kCommandCancelled;
    if (!params.valid()) return kCommandNotApplicable;
    applyZoomPercent(view, static_cast<int32_t>(params.percent));
    return kCommandDone;
}

int previousZoom(CZudView& view, const ViewWorkerCall&) {
    const double previous = view.cache.previousZoom();
    // With no earlier zoom nothing happens, yet the answer is done, so a played step does not stop
    // the playback.
    if (previous > 0) applyZoomPercent(view, truncatedPercent(previous));
    return kCommandDone;
}

// A factor the view already shows would change nothing: its item is greyed then.
template <int32_t Percent>
bool zoomBoxItemChanges(CZudView& view) {
    // Compares whole percents as the box shows them: at a factor of 0.335 the 33 item counts as
    // already shown.
    return truncatedPercent(view.zoomFactor()) != Percent;
}

template <int32_t Percent>
int zoomBoxItem(CZudView& view, const ViewWorkerCall&) {
    applyZoomPercent(view, Percent);
    return kCommandDone;
}

const std::array<ViewCommandRow, 13>& zoomRows() {
    // Rows give id, recorder code, update test, tick and worker. handlerRecords is left at its
    // default true, so the menu handler records these commands, by id alone. The array's size must
    // follow when a row is added.
    static const std::array<ViewCommandRow, 13> rows = {{
        {33213, 302, [](CZudView& v) { return v.zoomFactor() < CZudView::kMaxZoom; }, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             // The limit is checked again because playback reaches the worker without the update
             // test; the same goes for zooming out below.
             if (v.zoomFactor() >= CZudView::kMaxZoom) return kCommandNotApplicable;
             return zoomStepAtCentre(v, true);
         }},
        {33214, 303, [](CZudView& v) { return v.cache.getZoomDiv() < 16; }, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             if (v.cache.getZoomDiv() > 15) return kCommandNotApplicable;
             return zoomStepAtCentre(v, false);
         }},
        {33211, 304, nullptr, nullptr,
         [](CZudView& v, const ViewWorkerCall&) { return fitZoom(v, true); }},
        {33212, 305, nullptr, nullptr,
         [](CZudView& v, const ViewWorkerCall&) { return fitZoom(v, false); }},
        {33203, 320, zoomBoxItemChanges<1600>, nullptr, zoomBoxItem<1600>},
        {33204, 321, zoomBoxItemChanges<800>, nullptr, zoomBoxItem<800>},
        {33205, 322, zoomBoxItemChanges<400>, nullptr, zoomBoxItem<400>},
        {35143, 323, zoomBoxItemChanges<200>, nullptr, zoomBoxItem<200>},
        {33206, 324, zoomBoxItemChanges<100>, nullptr, zoomBoxItem<100>},
        {33207, 325, zoomBoxItemChanges<50>, nullptr, zoomBoxItem<50>},
        {33208, 326, zoomBoxItemChanges<33>, nullptr, zoomBoxItem<33>},
        {33209, 327, [](CZudView&) { return hasViewDialogRunner(kZoomCustomDialogId); }, nullptr,
         customZoom},
        {33210, 328, [](CZudView& v) { return v.cache.previousZoom() > 0; }, nullptr, previousZoom},
    }};
    return rows;
}

}  // namespace

// The span refers to the static array in zoomRows, so it stays valid for the whole run of the
// program.
std::span<const ViewCommandRow> zoomCommandRows() {
    return zoomRows();
}
