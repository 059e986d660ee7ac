#include "ui/view/filter/plugin_filter_command.h"

#include <QApplication>
#include <QWidget>

#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "engine/filter/plugin/filter_ps_plugin.h"
#include "engine/pinsel/compose_filter.h"
#include "engine/pinsel/paint.h"
#include "platform/host/window_system_flush.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/filter/one_shot_filters.h"
#include "ui/view/filter/plugin_escape.h"
#include "ui/view/zud_view.h"

namespace {

PluginEntryLookup& pluginEntryLookup() {
    static PluginEntryLookup lookup;
    return lookup;
}

std::optional<PluginEntry> pluginEntryOfCommand(int32_t commandId) {
    if (commandId < kPluginFilterFirstCommand || commandId > kPluginFilterLastCommand)
        return std::nullopt;
    const PluginEntryLookup& lookup = pluginEntryLookup();
    if (!lookup) return std::nullopt;
    return lookup(commandId - kPluginFilterFirstCommand);
}

// A plain paint of a drawing colour: no pattern.
JQ::Pinsel::Paint pluginPaintOf(const JQ::FColor16& colour) {
    JQ::Pinsel::Paint paint;
    paint.color[0] = colour.red;
    paint.color[1] = colour.green;
    paint.color[2] = colour.blue;
    paint.color[3] = 0xFFFF;
    return paint;
}

// Sets the document's busy flag for the run and clears it however the run ends.
struct PluginBusyScope {
    CZudView& view;
    explicit PluginBusyScope(CZudView& v) : view(v) { view.setBusy(1); }
    ~PluginBusyScope() { view.setBusy(0); }
    PluginBusyScope(const PluginBusyScope&) = delete;
    PluginBusyScope& operator=(const PluginBusyScope&) = delete;
};

// The wait cursor for the run, taken back however the run ends.
struct PluginWaitCursorScope {
    PluginWaitCursorScope() {
        if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~PluginWaitCursorScope() {
        if (qApp) QApplication::restoreOverrideCursor();
    }
    PluginWaitCursorScope(const PluginWaitCursorScope&) = delete;
    PluginWaitCursorScope& operator=(const PluginWaitCursorScope&) = delete;
};

}  // namespace

void installPluginEntryLookup(PluginEntryLookup lookup) {
    pluginEntryLookup() = std::move(lookup);
}

bool pluginEntryLookupInstalled() {
    return static_cast<bool>(pluginEntryLookup());
}

bool pluginFilterApplies(CZudView& view, int32_t commandId) {
    // A busy document (a handed-over run, accelerators meanwhile) runs nothing.
    return view.getDocState() && !viewDocumentBusy(view) && view.getPinsel().target &&
           pluginEntryOfCommand(commandId).has_value();
}

bool runPluginFilter(CZudView& view, int32_t commandId) {
    if (!pluginFilterApplies(view, commandId)) return false;
    // The GUI thread is held while the plug-in runs: the menu that chose it leaves the screen,
    // and what it covered is drawn again, first (no input is read meanwhile).
    syncWindowSystem();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (QWidget* w = view.window()) w->repaint();
    if (!pluginFilterApplies(view, commandId)) return false;
    const std::optional<PluginEntry> entry = pluginEntryOfCommand(commandId);
    UZudPinsel& engine = view.getPinsel();
    const JQ::DataColorParaBase& colours = getCommandPanel().colour();
    JQ::FColor16 fore, back;
    colours.color1As16(fore);
    colours.color2As16(back);
    engine.setPaint(pluginPaintOf(fore));
    engine.setSubPaint(pluginPaintOf(back));

    // The platform window handed to the plug-in: the main window's, when it has one already.
    const QWidget* top = view.window();
    const uint64_t window = top ? static_cast<uint64_t>(top->effectiveWinId()) : 0;
    JQ::Pinsel::FilterPSPlugin plugin(entry->path, window, entry->index);
    // A plug-in runs only when it has an entry and says it is ready for this one.
    if (!plugin.loaded || !plugin.isReady(entry->index)) return false;
    plugin.resolution = view.getDocState()->resolution;
    JQ::Pinsel::ComposeFilter compose;
    compose.filter = &plugin;
    {
        PluginBusyScope busy(view);
        // Esc while the plug-in runs: the engine asks for it as it waits on the runner.
        PluginEscapeScope escape(view.window());
        PluginWaitCursorScope wait;
        engine.runCompose(view.getDocState(), &compose, nullptr);
    }
    view.update();
    return true;
}
