/*
 * Connects the colour windows to the places that open them: the filter window registry, the colour
 * chooser, the layer book and the view's dialog runners. installColourWindows() opens nothing
 * itself; it hands over functions that open a window when called, so it has to run before the
 * first of these commands is used.
 */
#include "ui/colour/colour_windows.h"

#include <QApplication>

#include "engine/pinsel/actions/aid_selection.h"
#include "filters/hue/uzud_color_change_hue_all_dlg.h"
#include "filters/hue/uzud_color_change_hue_dlg.h"
#include "filters/hue/uzud_color_change_hue_one_dlg.h"
#include "filters/hue/uzud_color_specified_dlg.h"
#include "filters/run/filter_window.h"
#include "ui/books/book_page_host.h"
#include "ui/colour/adjust/edit_adjustment_layer.h"
#include "ui/colour/choice/color_choice.h"
#include "ui/colour/hue/color_change_hue_all_dlg.h"
#include "ui/colour/hue/color_change_hue_dlg.h"
#include "ui/colour/hue/color_change_hue_one_dlg.h"
#include "ui/colour/hue/color_specified_dlg.h"
#include "ui/colour/range/color_area_to_selection_dlg.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/commands/select_color_range.h"
#include "ui/view/zud_view.h"

namespace {

// The runner of one window class over its command class.
template <class Command, bool (*run)(Command&, QWidget*)>
int runColourWindow(CFilterBase& command) {
    // A command of another class is answered with cancel, without opening a window.
    auto* own = dynamic_cast<Command*>(&command);
    if (!own) return kFilterWindowCancel;
    // The active window is looked up at the time of the call and becomes the parent.
    return run(*own, QApplication::activeWindow()) ? kFilterWindowOk : kFilterWindowCancel;
}

}  // namespace

void installColourWindows() {
    // The template number must belong to the same command class, or the cast in the runner fails
    // and the command counts as cancelled.
    registerFilterWindow(ColorChangeHueDlg::kTemplate,
                         runColourWindow<UZudColorChangeHueDlg, runColorChangeHueDlg>);
    registerFilterWindow(ColorChangeHueOneDlg::kTemplate,
                         runColourWindow<UZudColorChangeHueOneDlg, runColorChangeHueOneDlg>);
    registerFilterWindow(ColorChangeHueAllDlg::kTemplate,
                         runColourWindow<UZudColorChangeHueAllDlg, runColorChangeHueAllDlg>);
    registerFilterWindow(ColorSpecifiedDlg::kTemplate,
                         runColourWindow<UZudColorSpecifiedDlg, runColorSpecifiedDlg>);
    setColorChooser(chooseColourWithDialog);
    bookPageHost().editAdjustmentLayer = [](ZudDocImageState& document, JQ::FBitmap& layer) {
        editDocumentAdjustmentLayer(document, layer, QApplication::activeWindow());
    };
    setViewDialogRunner(
        ColorAreaToSelectionDlg::kTemplate, [](CZudView& view, DialogParams& params) {
            auto* range = dynamic_cast<ColorAreaToSelectionParams*>(&params);
            if (!range) return false;
            // The callback captures the view by reference, so the view has to stay alive until
            // DoModal() returns.
            ColorAreaToSelectionDlg dialog(
                *range,
                [&view](const ColorAreaToSelectionParams& record) {
                    // release() gives up ownership of the new aid, so runCommandAid() receives a
                    // plain pointer.
                    runCommandAid(view, makeColorRangeAid(view.getDocState(), record).release());
                },
                view.window());
            return dialog.DoModal() == CZudDialog::kIdOk;
        });
}
