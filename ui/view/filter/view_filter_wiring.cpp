/*
 * Fills three start-up hooks: the window for the tone curve template, the lookup from an index to
 * a plug-in entry, and the player of recorded filters. The application, its plug-in list and the
 * active view are looked up on each call, so none of them is needed yet when the hooks are set.
 */
#include "ui/view/filter/view_filter_wiring.h"

#include <QApplication>

#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_window.h"
#include "filters/tone_curve/uzud_tone_curve_dlg.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "ui/app/zud_app.h"
#include "ui/dialogs/tone_curve/tone_curve_dlg.h"
#include "ui/view/filter/plugin_filter_command.h"
#include "ui/view/filter/view_macro_filter_runner.h"
#include "ui/view/zud_view.h"

namespace {

int runToneCurveWindow(CFilterBase& command) {
    auto* toneCurve = dynamic_cast<UZudToneCurveDlg*>(&command);
    if (!toneCurve) return kFilterWindowCancel;
    return runToneCurveDialog(*toneCurve, QApplication::activeWindow()) ? kFilterWindowOk
                                                                        : kFilterWindowCancel;
}

CZudView* wiringActiveView() {
    CZudApp* app = zudApp();
    CView* active = app && app->m_pMainWnd ? app->m_pMainWnd->GetActiveView() : nullptr;
    return dynamic_cast<CZudView*>(active);
}

}  // namespace

void installViewFilterSeams() {
    registerFilterWindow(CFilterDialog::kToneCurveTemplate, runToneCurveWindow);
    installPluginEntryLookup([](int32_t index) -> std::optional<PluginEntry> {
        CZudApp* app = zudApp();
        // The sign is tested before the cast, as -1 would become a huge size_t. With 3 entries, 0
        // to 2 answer.
        if (!app || index < 0 || static_cast<size_t>(index) >= app->plugins().size())
            return std::nullopt;
        return app->plugins()[static_cast<size_t>(index)];
    });
    // Static, since the recorder is handed a bare pointer that must outlive this call.
    static ViewMacroFilterRunner runner(wiringActiveView);
    installMacroFilterRunner(&runner);
}
