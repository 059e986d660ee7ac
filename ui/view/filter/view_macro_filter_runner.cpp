#include "ui/view/filter/view_macro_filter_runner.h"

#include <QCoreApplication>
#include <string>

#include "document/doc_host.h"
#include "filters/filter_factory.h"
#include "filters/run/filter_runner.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/commands/view_commands.h"
#include "ui/view/filter/one_shot_filters.h"
#include "ui/view/zud_view.h"

bool ViewMacroFilterRunner::hasActiveView() {
    CZudView* v = view();
    return v && v->getDocState();
}

void ViewMacroFilterRunner::showMessage(std::string_view utf8Text) {
    if (auto* stop = docHost().showStop) stop(std::string(utf8Text), "");
}

std::unique_ptr<CFilterBase> ViewMacroFilterRunner::createFilter(int32_t commandId) {
    filterCommandIds().current = commandId;
    return ::createFilter(commandId);
}

void ViewMacroFilterRunner::prepareFilter(CFilterBase& filter, std::span<const uint8_t> params) {
    CZudView* v = view();
    const JQ::DataColorParaBase& record = getCommandPanel().colour();
    JQ::FColor16 colours[3];
    record.color1As16(colours[0]);
    record.color2As16(colours[1]);
    record.color3As16(colours[2]);
    filter.setColors(colours[0], colours[1], colours[2]);
    if (v) filter.setTarget(&v->getPinsel());
    // A block the command refuses leaves its current record in force.
    if (!params.empty()) filter.loadParams(params.data(), static_cast<int32_t>(params.size()));
}

int ViewMacroFilterRunner::runFilterFromMacro(CFilterBase& filter, bool showDialog, bool writeBack,
                                              std::vector<uint8_t>& params) {
    CZudView* v = view();
    if (!v) return kMacroPlayNotApplicable;
    runView_ = v;
    return v->runFilterFromMacro(filter, showDialog, writeBack, params);
}

void ViewMacroFilterRunner::setLastFilter(int32_t commandId) {
    filterCommandIds().last = commandId;
}

void ViewMacroFilterRunner::waitWhileDocumentBusy() {
    // The worker's messages reach the view through the event loop; its end clears the flag. The
    // user may bring another window forward meanwhile: the wait is for the run's own view, or
    // the next step would start on that window while this run still goes.
    const QPointer<CZudView> running = runView_ ? runView_ : QPointer<CZudView>(view());
    runView_ = nullptr;
    // The run's end arrives as an event: sleep until one comes rather than spin on the flag.
    while (running && viewDocumentBusy(*running))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void ViewMacroFilterRunner::runOneShotFilter(OneShotFilter filter) {
    if (CZudView* v = view()) playViewMacroStep(*v, oneShotFilterCode(filter), ViewWorkerCall{});
}

int32_t oneShotFilterCode(OneShotFilter filter) {
    switch (filter) {
        case OneShotFilter::invert:
            return 501;
        case OneShotFilter::autoLevels:
            return 504;
        case OneShotFilter::gray:
            return 511;
        case OneShotFilter::sharp:
            return 516;
        case OneShotFilter::removeNoise:
            return 557;
        case OneShotFilter::whiteToTransparent:
            return 588;
    }
    return 0;
}
