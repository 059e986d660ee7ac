/*
 * Carries out preference changes: display settings go straight to the display engine, view
 * settings to each view widget, and the rest through hooks that other parts of the program
 * install. An unset hook makes its call do nothing.
 */
#include "ui/dialogs/setup/program_regist_targets.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "engine/color/display/display_registry.h"
#include "engine/display/display_settings.h"
#include "ui/view/zud_view.h"

// The one shared set, created empty at the first call; installers and callers must both go through
// this function.
RegistHooks& registHooks() {
    static RegistHooks hooks;
    return hooks;
}

// Without a primary screen the depth is taken as 24 bits.
int32_t ProgramRegistTargets::screenDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

void ProgramRegistTargets::setDisplayDither(int32_t on) {
    JQ::setDisplayDither(on != 0);
}

void ProgramRegistTargets::setDisplayAltConversion(int32_t on) {
    JQ::setDisplayAltConversion(on != 0);
}

void ProgramRegistTargets::applyToViews(int32_t correctEnlarge, int32_t correctReduce,
                                        const ColorSpec& cmykWarning) {
    // The application's widget list holds every kind of widget, hidden ones too, so the cast picks
    // out the views.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* view = dynamic_cast<CZudView*>(w);
        if (!view) continue;
        view->setEnlargeCorrection(correctEnlarge != 0);
        view->setReduceCorrection(correctReduce != 0);
        view->setWarningColor(cmykWarning);
        // Shown rulers count in the unit just chosen, without waiting for a scroll.
        view->updateRulers();
    }
    // Every view drops its stored tiles and redraws with the new dither and corrections.
    JQ::notifyDisplayViews();
}

void ProgramRegistTargets::setMoveMode(int32_t selectionOnly) {
    if (registHooks().setMoveMode) registHooks().setMoveMode(selectionOnly);
}

// Unlike the drawing cache, this size needs no hook.
void ProgramRegistTargets::setDisplayCacheSize(int32_t size) {
    JQ::setDisplayCacheSize(size);
}

void ProgramRegistTargets::setDrawCacheSize(int32_t size) {
    if (registHooks().setDrawCacheSize) registHooks().setDrawCacheSize(size);
}

void ProgramRegistTargets::applyBoxOrder(const std::vector<int32_t>& boxes) {
    if (registHooks().applyBoxOrder) registHooks().applyBoxOrder(boxes);
}

void ProgramRegistTargets::setPenOptions(bool showSize, bool alwaysShow) {
    if (registHooks().setPenOptions) registHooks().setPenOptions(showSize, alwaysShow);
}
