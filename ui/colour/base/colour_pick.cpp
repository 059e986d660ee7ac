/*
 * Finds the colour under a screen point. pickColourAt() asks the installed source first and falls
 * back to the active view, so an installed source replaces the view completely, even when it
 * returns none.
 */
#include "ui/colour/base/colour_pick.h"

#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "ui/app/zud_app.h"
#include "ui/view/zud_view.h"

namespace {

ColourPickSource& installedPickSource() {
    static ColourPickSource source;
    return source;
}

std::optional<PickedColour> pickFromActiveView(QPoint screen) {
    CZudApp* app = zudApp();
    // Without a program object, a main window or an active CZudView the answer is none, not black.
    CView* active = app && app->m_pMainWnd ? app->m_pMainWnd->GetActiveView() : nullptr;
    const auto* view = dynamic_cast<CZudView*>(active);
    if (!view) return std::nullopt;
    PickedColour picked;
    picked.shown = view->colourAtScreenPoint(screen);
    // The document colour follows the kind the view reports: four values for CMYK, three for RGB,
    // and RGB black for anything else.
    ViewSampledColour sample;
    view->averageColourAtScreenPoint(screen, sample, 1, 1);
    if (sample.kind == ViewSampledColour::kCmyk)
        picked.document.setCMYK(sample.value[0], sample.value[1], sample.value[2], sample.value[3]);
    else if (sample.kind == ViewSampledColour::kRgb)
        picked.document.setRGB(sample.value[0], sample.value[1], sample.value[2]);
    else
        picked.document.setRGB(0, 0, 0);
    return picked;
}

}  // namespace

void setColourPickSource(ColourPickSource source) {
    installedPickSource() = std::move(source);
}

std::optional<PickedColour> pickColourAt(QPoint screen) {
    if (installedPickSource()) return installedPickSource()(screen);
    return pickFromActiveView(screen);
}
