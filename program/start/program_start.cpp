#include "program/start/program_start.h"

#include <QApplication>

#include "filters/filter_makers.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/host/drop_down_lists.h"
#include "ui/app/qt_translations.h"
#include "ui/app/stereo_pattern_source.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/colour/colour_windows.h"
#include "ui/colour/icc/icc_settings_command.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/tool_dialogs/gradation/gradation_dialogs_install.h"
#include "ui/view/filter/view_filter_wiring.h"

void installProgram(CZudApp& app) {
    if (auto* qt = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Without Qt's translations installed its own dialogs stay English; the program still
        // runs.
        installQtTranslations(*qt);
        installDropDownLists(*qt);
    }
    // The Filter menu's command objects come from the makers each filter family registers.
    registerFilterCommandMakers();
    // Filters with a parameter dialog open it from their menu items instead.
    registerFilterDialogMakers();
    // The windows commands reach through their template's seam, the plug-in items and the
    // recorder's filter steps on the active view.
    installViewFilterSeams();
    // The hue and colour-blur windows, and the colour-choice dialog behind the colour seam.
    installColourWindows();
    installStereoPatternLoader();
    // The book box's pages come from the books that are built; the other tabs stay empty.
    installBookPages();
    // The Tools menu's gradation commands run these dialogs.
    installGradationDialogs();
    installProgramSources();
    // File > ICC settings: the dialog over the main window; it rebuilds the colour matching
    // itself.
    app.setIccDialog([&app] { return runIccSettings(app.m_pMainWnd); });
}
